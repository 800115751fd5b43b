/*
 * Decides from a snapshot of three environment variables, and writes one back only when a platform
 * was chosen.
 */
#include "shell/QtPlatformChoice.h"

#include <cstdlib>

namespace {

std::optional<std::string> Variable(const char* Name)
{
    const char* value = std::getenv(Name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

// Qt reads an empty variable as an unset one; so do we.
bool IsSet(const std::optional<std::string>& Value)
{
    return Value && !Value->empty();
}

} // namespace

SessionVariables SessionVariablesFromEnvironment()
{
    return {Variable("WAYLAND_DISPLAY"), Variable("DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

std::optional<std::string> ChosenQtPlatform(const SessionVariables& Session)
{
    // With WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0 the answer is xcb; without either one nothing
    // is chosen.
    if (IsSet(Session.QtPlatform) || !IsSet(Session.WaylandDisplay) || !IsSet(Session.Display))
        return std::nullopt;
    return "xcb";
}

void ChooseQtPlatform()
{
    // Overwriting matters when the variable is present but empty, which counted as unset above.
    if (const auto platform = ChosenQtPlatform(SessionVariablesFromEnvironment()))
        ::setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}
