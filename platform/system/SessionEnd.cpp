/*
 * Turns SIGTERM and the session manager's end request into one call of the installed handler. The
 * signal handler only writes a byte to a pipe; the notifier on its read end then drains it in the
 * event loop and calls EndSession, which the session manager's request reaches directly. Whichever
 * comes first clears gArmed, so the other does nothing until the next install.
 */
#include "platform/system/SessionEnd.h"

#include "platform/system/Dispatch.h"
#include "platform/system/SystemLog.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};
std::function<void()> gHandler;
bool gArmed = false;
QPointer<QSocketNotifier> gNotifier;
QMetaObject::Connection gSessionConnection;

// Only async-signal-safe work here: the byte wakes the GUI thread's notifier.
void OnSigterm(int)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

void EndSession()
{
    if (!gArmed)
        return;
    // Disarmed before the call, so that a second request during a nested loop of the handler is
    // ignored.
    gArmed = false;
    const std::function<void()> handler = gHandler;
    if (handler)
        Dispatch(handler);
}

void DrainPipe()
{
    char bytes[64];
    while (read(gSignalPipe[0], bytes, sizeof bytes) > 0) { }
}

void InstallSignalPipe()
{
    if (gSignalPipe[0] >= 0)
        return;
    // Non-blocking at both ends: a full pipe must not hang the signal handler, and DrainPipe's
    // loop must end once the pipe is empty.
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("the session-end pipe cannot be made");

    struct sigaction action{};
    action.sa_handler = OnSigterm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0)
        throw std::runtime_error("the SIGTERM handler cannot be installed");
}

} // namespace

void InstallSessionEndHandler(std::function<void()> Handler)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw std::logic_error("InstallSessionEndHandler needs the application object");

    gHandler = std::move(Handler);
    gArmed = true;

    InstallSignalPipe();
    // The notifier is a child of app and dies with it; the QPointer is then null, and the next
    // install makes another on the same pipe.
    if (!gNotifier) {
        gNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, app);
        QObject::connect(gNotifier.data(), &QSocketNotifier::activated, [] {
            DrainPipe();
            EndSession();
        });
    }

#if QT_CONFIG(sessionmanager)
    if (!gSessionConnection) {
        if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
            // The end request comes before the session ends; the program keeps nothing to
            // save, so it lets the session go on and ends its loop, as it does on a log-off.
            gSessionConnection = QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                [](QSessionManager&) { EndSession(); }, Qt::DirectConnection);
        }
    }
#endif
    qCDebug(lcSystem, "session-end handler installed");
}
