// Session end: SIGTERM and the session manager's end request, which end the program the way
// a log-off does, without its close handler.
#pragma once

#include <functional>

// Calls Handler once, through Dispatch, on the GUI thread, when the process receives SIGTERM
// or the session manager asks the application to end. Needs the application object.
// Installing again replaces the handler and arms it anew.
void InstallSessionEndHandler(std::function<void()> Handler);
