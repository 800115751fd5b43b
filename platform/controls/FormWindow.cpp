#include "platform/controls/FormWindow.h"

#include "platform/controls/TCustomForm.h"
#include "platform/system/Dispatch.h"

#include <QCloseEvent>

FormWindow::FormWindow(TCustomForm& Form) : FForm(Form) { }

void FormWindow::closeEvent(QCloseEvent* Event)
{
    // The form decides; the window stays as it is until the program ends or the form hides it.
    Event->ignore();
    Dispatch([this] { FForm.Close(); });
}

bool FormWindow::event(QEvent* Event)
{
    const bool handled = QWidget::event(Event);
    switch (Event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        Dispatch([this] { FForm.WindowMapped(); });
        break;
    default:
        break;
    }
    return handled;
}
