/*
 * Runs a table of session variables through the platform choice and compares the result, where an
 * empty optional means that nothing is chosen.
 */
#include "shell/QtPlatformChoice.h"

#include <gtest/gtest.h>

TEST(QtPlatformChoice, X11OnAWaylandSessionWithXWaylandUnlessTheUserChose)
{
    using V = std::optional<std::string>;
    const V none;
    struct Case {
        const char* Name;
        SessionVariables Session;
        V Expected;
    };
    // The expected "xcb" needs both display variables to be non-empty and the platform variable to
    // be unset or empty; an empty display variable counts as an absent one.
    const Case cases[] = {
        {"Wayland with XWayland", {"wayland-0", ":0", none}, "xcb"},
        {"Wayland with XWayland, platform set empty", {"wayland-0", ":0", ""}, "xcb"},
        {"the user chose Wayland", {"wayland-0", ":0", "wayland"}, none},
        {"the user chose offscreen", {"wayland-0", ":0", "offscreen"}, none},
        {"Wayland without X", {"wayland-0", none, none}, none},
        {"Wayland, DISPLAY empty", {"wayland-0", "", none}, none},
        {"X11 session", {none, ":0", none}, none},
        {"X11 session, WAYLAND_DISPLAY empty", {"", ":0", none}, none},
        {"no display at all", {none, none, none}, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenQtPlatform(c.Session), c.Expected) << c.Name;
}
