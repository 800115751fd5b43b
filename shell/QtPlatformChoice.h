// Which Qt platform the show asks for. A Wayland client cannot place its own window, and the
// show's window opens at a fixed place, so on a Wayland session that also offers an X
// server (XWayland) the show runs as an X11 client; a platform the user chose is kept.
#pragma once

#include <optional>
#include <string>

struct SessionVariables {
    std::optional<std::string> WaylandDisplay;  // WAYLAND_DISPLAY
    std::optional<std::string> Display;         // DISPLAY
    std::optional<std::string> QtPlatform;      // QT_QPA_PLATFORM
};

SessionVariables SessionVariablesFromEnvironment();

// The platform name to set in QT_QPA_PLATFORM, or nothing to leave Qt its own choice.
std::optional<std::string> ChosenQtPlatform(const SessionVariables& Session);

// Sets QT_QPA_PLATFORM before the Qt application is made, when the session calls for it.
void ChooseQtPlatform();
