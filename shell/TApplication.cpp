#include "shell/TApplication.h"

#include "platform/classes/Cp1252.h"
#include "platform/system/ApplicationTitle.h"
#include "platform/system/Dispatch.h"
#include "platform/system/MessageBoxes.h"
#include "platform/system/SessionEnd.h"
#include "platform/system/StartupShowCommand.h"

#include <QApplication>
#include <QWidget>

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr), FTitle(ApplicationTitle())
{
    SetDispatchExceptionHandler([this](std::exception_ptr error) { HandleException(error); });
    InstallSessionEndHandler([this] { SessionEnded(); });
}

TApplication::~TApplication()
{
    SetDispatchExceptionHandler({});
    DestroyComponents();
}

void TApplication::Run()
{
    if (!FMainForm || FTerminated)
        return;
    switch (StartupShowCommand()) {
    case SW_SHOWMAXIMIZED: FMainForm->SetWindowState(wsMaximized); break;
    case SW_SHOWMINNOACTIVE: FMainForm->SetWindowState(wsMinimized); break;
    default: break;
    }
    FMainForm->Show();
    if (!FTerminated)
        QApplication::exec();
}

void TApplication::Terminate()
{
    QMetaObject::invokeMethod(qApp, [this] {
        FTerminated = true;
        QCoreApplication::exit(0);
    }, Qt::QueuedConnection);
}

void TApplication::SessionEnded()
{
    // As when the system logs off: the loop ends, and the close handler never runs.
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::HandleException(std::exception_ptr Error)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    try {
        std::rethrow_exception(Error);
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        ShowException(error);
    } catch (const std::bad_alloc&) {
        ShowException(Exception("Out of memory"));
    } catch (...) {
        ShowException(Exception(""));
    }
}

std::string ExceptionDisplayText(const std::string& Message)
{
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        return Message + ".";
    return Message;
}

void TApplication::ShowException(const Exception& Error)
{
    const std::string text = ExceptionDisplayText(Error.Message());
    // One box per message at a time: a show left alone with a missing file would otherwise
    // stack a box, and a nested loop, every cycle until the stack runs out.
    if (IsMessageBoxOpen(FTitle, text))
        return;
    MessageBoxA(nullptr, text, FTitle, MB_ICONHAND);
}
