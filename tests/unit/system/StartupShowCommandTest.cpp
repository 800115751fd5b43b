/*
 * Checks that the startup show command is SW_SHOWDEFAULT until one is injected.
 */
#include "platform/system/StartupShowCommand.h"

#include <gtest/gtest.h>

TEST(StartupShowCommand, DefaultsUnlessATestInjectsOne)
{
    EXPECT_EQ(StartupShowCommand(), SW_SHOWDEFAULT);
    for (int command : {SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE}) {
        InjectStartupShowCommand(command);
        EXPECT_EQ(StartupShowCommand(), command);
    }
    // Injecting nullopt removes the override, which would otherwise outlast this test.
    InjectStartupShowCommand(std::nullopt);
    EXPECT_EQ(StartupShowCommand(), SW_SHOWDEFAULT);
}
