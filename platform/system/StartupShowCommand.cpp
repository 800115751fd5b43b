#include "platform/system/StartupShowCommand.h"

namespace {

std::optional<int> gInjected;

} // namespace

int StartupShowCommand()
{
    // X11 gives a new client no show command of the launcher's; its window manager decides,
    // which is what SW_SHOWDEFAULT asks for.
    return gInjected.value_or(SW_SHOWDEFAULT);
}

void InjectStartupShowCommand(std::optional<int> Command)
{
    gInjected = Command;
}
