// A window manager that never answers: it takes the screen's redirection, so every
// window's map request comes to it, and lets each one go unanswered. Prints "ready"
// once it holds the screen, then runs until killed.
//
//   silent_wm
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "silent_wm: cannot open the display\n");
        return 1;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureRedirectMask);
    XSync(dpy, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (XEvent event;;) XNextEvent(dpy, &event);
}
