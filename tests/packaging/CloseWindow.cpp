// Asks an X11 window to close the way a window manager does when the user clicks the
// close button of its title bar: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
//   CloseWindow WINDOW-ID        (the id as xwininfo prints it, 0x...; the display from DISPLAY)
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: CloseWindow WINDOW-ID\n");
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long windowId = std::strtoul(argv[1], &end, 0);
    if (errno != 0 || end == argv[1] || *end != '\0' || windowId == 0) {
        std::fprintf(stderr, "CloseWindow: '%s' is no window id\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "CloseWindow: cannot open the display\n");
        return 1;
    }
    const Window window = static_cast<Window>(windowId);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (sent == 0) {
        std::fprintf(stderr, "CloseWindow: the message could not be sent\n");
        return 1;
    }
    return 0;
}
