// FormWindow: the top-level Qt window of a form. It turns the window system's close request
// into the form's Close and tells the form once the window manager has framed it.
#pragma once

#include <QWidget>

class TCustomForm;

class FormWindow : public QWidget {
    Q_OBJECT

public:
    explicit FormWindow(TCustomForm& Form);

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    TCustomForm& FForm;
};
