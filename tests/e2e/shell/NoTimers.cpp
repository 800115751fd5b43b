// Linked into a variant of the program for the end-to-end tests: the system refuses every
// timer from before main runs, as when it has none left, so the window cannot be created.
#include "platform/system/SystemTimer.h"

namespace {

const bool gTimersRefused = [] {
    SystemTimer::SetLimit(0);
    return true;
}();

} // namespace
