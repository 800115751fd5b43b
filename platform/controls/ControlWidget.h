// ControlWidget: the Qt widget of a TWinControl; it hands its paint events to the control.
#pragma once

#include <QWidget>

class TWinControl;

class ControlWidget : public QWidget {
    Q_OBJECT

public:
    explicit ControlWidget(TWinControl& Control, QWidget* Parent = nullptr);

    void Detach() { FControl = nullptr; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;

signals:
    void moved();

private:
    TWinControl* FControl;
};
