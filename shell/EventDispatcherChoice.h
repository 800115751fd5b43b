// ChooseEventDispatcher: the show runs on Qt's own Unix event loop rather than glib's, which
// costs less per wake-up; a user who sets QT_NO_GLIB, to any value, keeps the choice.
#pragma once

// Call before the application object is made.
void ChooseEventDispatcher();
