// The start-up show command: how the launcher asked the program's first window to appear.
#pragma once

#include <optional>

inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWDEFAULT = 10;

// The value the launcher passed. An X11 launcher passes none, which reads as SW_SHOWDEFAULT.
int StartupShowCommand();

// Test seam: the value StartupShowCommand returns from now on; nullopt gives the
// launcher's value back.
void InjectStartupShowCommand(std::optional<int> Command);
