// Asks a window to close the way a window manager's close button does: a
// WM_DELETE_WINDOW client message. (xdotool's windowclose destroys the window
// outright, which no player can do, so it does not test the close request.)
//
//   wm_close WINDOW-ID
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// True when the window lists WM_DELETE_WINDOW among the protocols it takes part in.
bool takesDeleteWindow(Display* dpy, Window win, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(dpy, win, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm_close WINDOW-ID\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "wm_close: cannot open the display\n");
        return 2;
    }
    const Window win = std::strtoul(argv[1], nullptr, 0);
    const Atom protocolsAtom = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    if (!takesDeleteWindow(dpy, win, deleteWindow)) {
        std::fprintf(stderr, "wm_close: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
        XCloseDisplay(dpy);
        return 1;
    }
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = protocolsAtom;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(deleteWindow);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return 0;
}
