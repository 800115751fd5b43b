#include "platform/controls/ControlWidget.h"

#include "platform/controls/TWinControl.h"

#include <QPaintEvent>
#include <QPainter>

ControlWidget::ControlWidget(TWinControl& Control, QWidget* Parent) : QWidget(Parent), FControl(&Control)
{
    // The control paints every pixel of its area itself: no separate erase, so no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ControlWidget::paintEvent(QPaintEvent* Event)
{
    if (!FControl)
        return;
    QPainter painter(this);
    FControl->PaintHandler(painter, Event->rect());
}

void ControlWidget::moveEvent(QMoveEvent* Event)
{
    QWidget::moveEvent(Event);
    emit moved();
}
