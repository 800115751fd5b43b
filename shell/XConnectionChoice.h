// How the show's window reaches an X display. Its pixels travel over the X connection rather
// than through a shared memory segment: with a shared segment Qt waits for the X server to
// finish reading before it paints an area it has just shown again, one round trip and one
// wake-up of the GUI thread for every frame of the top band.
#pragma once

class QGuiApplication;

// Before the application object is made. A user who sets QT_XCB_NO_MITSHM keeps the choice.
void ChooseXPixelTransfer();

// After: a send buffer that holds a frame of the lower band and one of the top band, so that
// writing them never has to wait for the X server. Nothing where the display is not X.
void WidenXConnection(QGuiApplication& Application);
