// Dispatch: the one boundary where Qt calls into the program. Whatever the work throws is
// handed to the application's handler, so that no exception ever unwinds through Qt.
#pragma once

#include <exception>
#include <functional>

using DispatchExceptionHandler = std::function<void(std::exception_ptr)>;

// Runs Work; an exception it throws goes to the installed handler. Without a handler, and
// when the handler itself throws, the exception is logged and dropped.
void Dispatch(const std::function<void()>& Work) noexcept;

// Replaces the handler; an empty function removes it.
void SetDispatchExceptionHandler(DispatchExceptionHandler Handler);
