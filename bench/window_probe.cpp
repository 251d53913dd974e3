// Watches a program's window from outside, through the X server, the same way
// for the game and for any other program it is compared with:
//
//   window_probe picture NAME [SETTLE]   waits for the window titled NAME to be
//       mapped, then takes its picture after every paint until nothing has
//       been painted for SETTLE seconds (default 1.5). Prints "mapped T",
//       "complete T" (the first paint after which the window showed the
//       picture it settled on), "paints N"; T on the monotonic clock.
//   window_probe paints NAME SECONDS     counts the paints of the window for
//       SECONDS: "paints N".
//   window_probe close NAME              asks the window to close, as a
//       window manager's close button does (WM_DELETE_WINDOW).
//
// A paint is one damage report of the window: the server reports the first
// change after the last report was taken in, so paints closer together than
// the probe can read them count once.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool Named(Display* display, Window window, const std::string& name) {
    char* title = nullptr;
    if (!XFetchName(display, window, &title) || !title) return false;
    const bool same = name == title;
    XFree(title);
    return same;
}

Window Find(Display* display, Window window, const std::string& name) {
    if (Named(display, window, name)) return window;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = Find(display, children[i], name);
    if (children) XFree(children);
    return found;
}

// Waits up to `seconds` for the next event; false when none came.
bool NextEvent(Display* display, XEvent& event, double seconds) {
    if (XPending(display) == 0) {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (poll(&fd, 1, int(seconds * 1000)) <= 0) return false;
    }
    XNextEvent(display, &event);
    return true;
}

std::uint64_t PictureHash(Display* display, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return 0;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return 0;
    std::uint64_t h = 1469598103934665603ull;
    const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(image->height);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ std::uint8_t(image->data[i])) * 1099511628211ull;
    XDestroyImage(image);
    return h;
}

struct Probe {
    Display* display = nullptr;
    int damageEvent = 0, damageError = 0;
};

int Picture(Probe& p, const std::string& name, double settle) {
    Window root = DefaultRootWindow(p.display);
    XSelectInput(p.display, root, SubstructureNotifyMask);
    XSync(p.display, False);
    Window window = Find(p.display, root, name);
    const double deadline = Now() + 60;
    XEvent e;
    while (!window && Now() < deadline) {
        if (!NextEvent(p.display, e, 0.5)) continue;
        if (e.type == MapNotify && Named(p.display, e.xmap.window, name)) window = e.xmap.window;
    }
    if (!window) {
        std::fprintf(stderr, "window_probe: no window named %s\n", name.c_str());
        return 1;
    }
    const double mapped = Now();
    Damage damage = XDamageCreate(p.display, window, XDamageReportNonEmpty);
    // Whatever it painted before the damage was being watched.
    std::vector<std::pair<double, std::uint64_t>> pictures{{mapped, PictureHash(p.display, window)}};
    double last = mapped;
    int paints = 0;
    while (Now() - last < settle && Now() < deadline) {
        if (!NextEvent(p.display, e, settle)) continue;
        if (e.type != p.damageEvent + XDamageNotify) continue;
        // Take in every report that is waiting, then the picture they made.
        XDamageSubtract(p.display, damage, None, None);
        while (XCheckTypedEvent(p.display, p.damageEvent + XDamageNotify, &e)) {
        }
        last = Now();
        ++paints;
        pictures.emplace_back(last, PictureHash(p.display, window));
    }
    const std::uint64_t settled = pictures.back().second;
    double complete = pictures.back().first;
    for (auto it = pictures.rbegin(); it != pictures.rend() && it->second == settled; ++it) complete = it->first;
    std::printf("mapped %.6f\ncomplete %.6f\npaints %d\n", mapped, complete, paints);
    return 0;
}

int Paints(Probe& p, const std::string& name, double seconds) {
    Window window = Find(p.display, DefaultRootWindow(p.display), name);
    if (!window) {
        std::fprintf(stderr, "window_probe: no window named %s\n", name.c_str());
        return 1;
    }
    Damage damage = XDamageCreate(p.display, window, XDamageReportNonEmpty);
    XSync(p.display, False);
    XDamageSubtract(p.display, damage, None, None);
    int paints = 0;
    const double end = Now() + seconds;
    XEvent e;
    while (Now() < end) {
        if (!NextEvent(p.display, e, end - Now())) continue;
        if (e.type != p.damageEvent + XDamageNotify) continue;
        XDamageSubtract(p.display, damage, None, None);
        ++paints;
    }
    std::printf("paints %d\n", paints);
    return 0;
}

int Close(Probe& p, const std::string& name) {
    Window window = Find(p.display, DefaultRootWindow(p.display), name);
    if (!window) {
        std::fprintf(stderr, "window_probe: no window named %s\n", name.c_str());
        return 1;
    }
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(p.display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(p.display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(p.display, window, False, NoEventMask, &e);
    XSync(p.display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_probe picture NAME [SETTLE] | paints NAME SECONDS | close NAME\n");
        return 2;
    }
    Probe p;
    // The server may still be taking its first clients in.
    for (int i = 0; i < 20 && !p.display; ++i) {
        p.display = XOpenDisplay(nullptr);
        if (!p.display) poll(nullptr, 0, 100);
    }
    if (!p.display || !XDamageQueryExtension(p.display, &p.damageEvent, &p.damageError)) {
        std::fprintf(stderr, "window_probe: no X display with the DAMAGE extension\n");
        return 1;
    }
    const std::string mode = argv[1], name = argv[2];
    if (mode == "picture") return Picture(p, name, argc > 3 ? std::atof(argv[3]) : 1.5);
    if (mode == "paints" && argc > 3) return Paints(p, name, std::atof(argv[3]));
    if (mode == "close") return Close(p, name);
    std::fprintf(stderr, "window_probe: unknown mode %s\n", mode.c_str());
    return 2;
}
