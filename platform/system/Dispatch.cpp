#include "platform/system/Dispatch.h"

#include "platform/system/SystemLog.h"

namespace {

DispatchExceptionHandler& InstalledHandler()
{
    static DispatchExceptionHandler handler;
    return handler;
}

void LogDropped(std::exception_ptr Error, const char* Why) noexcept
{
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& e) {
        qCWarning(lcSystem, "%s: %s", Why, e.what());
    } catch (...) {
        qCWarning(lcSystem, "%s: an exception of unknown type", Why);
    }
}

} // namespace

void Dispatch(const std::function<void()>& Work) noexcept
{
    std::exception_ptr error;
    try {
        Work();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        return;

    // The handler runs outside the catch block: it usually opens a modal box, and its nested
    // loop should not run while this frame still holds an exception in flight. It is a copy,
    // so that a handler which replaces itself does not destroy the one that is running.
    const DispatchExceptionHandler handler = InstalledHandler();
    if (!handler) {
        LogDropped(error, "no handler for an exception at a dispatch boundary");
        return;
    }
    try {
        handler(error);
    } catch (...) {
        LogDropped(std::current_exception(), "the exception handler threw");
    }
}

void SetDispatchExceptionHandler(DispatchExceptionHandler Handler)
{
    InstalledHandler() = std::move(Handler);
}
