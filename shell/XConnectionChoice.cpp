#include "shell/XConnectionChoice.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <sys/socket.h>

#include <cstdlib>

void ChooseXPixelTransfer()
{
    setenv("QT_XCB_NO_MITSHM", "1", 0);
}

void WidenXConnection(QGuiApplication& Application)
{
    const auto* x11 = Application.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // The system caps the request (net.core.wmem_max); whatever it grants is kept.
    const int bytes = 1 << 20;
    setsockopt(xcb_get_file_descriptor(x11->connection()), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}
