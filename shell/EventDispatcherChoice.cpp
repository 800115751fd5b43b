#include "shell/EventDispatcherChoice.h"

#include <cstdlib>

void ChooseEventDispatcher()
{
    // Qt reads the variable when the application object makes its event loop; an empty value
    // chooses glib's, so a variable that is present is left as it is.
    setenv("QT_NO_GLIB", "1", 0);
}
