// Helper of scripts/bench-live, on an X display without a window manager:
//   x11_probe close WINDOW            asks the window to close, as a window manager's close
//                                     button does (WM_DELETE_WINDOW)
//   x11_probe stalls WINDOW SECONDS   pings the window's client every 5 ms (_NET_WM_PING, which
//                                     Qt answers from its main thread, where it also paints) and
//                                     prints the longest time an answer took: the longest the
//                                     window could not repaint (at the end, or when stopped by
//                                     SIGINT or SIGTERM)
// Window ids are decimal or 0x hexadecimal, as xdotool prints them.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopped = 0;

void stop(int) {
    stopped = 1;
}

void sendProtocol(Display* display, Window window, Atom protocol, long serial) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(protocol);
    event.xclient.data.l[1] = serial;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

int stalls(Display* display, Window window, double seconds) {
    const Window root = DefaultRootWindow(display);
    // Qt answers a ping to the root window, for the window manager: with none running, this
    // client takes its place for these events.
    XSelectInput(display, root, SubstructureNotifyMask | SubstructureRedirectMask);
    XSync(display, False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::map<long, Clock::time_point> outstanding;
    long serial = 1;
    double longest = 0;
    long answered = 0;
    auto nextPing = start;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    while (!stopped && Clock::now() < end) {
        const auto now = Clock::now();
        if (now >= nextPing) {
            sendProtocol(display, window, ping, serial);
            outstanding[serial++] = now;
            nextPing = now + std::chrono::milliseconds(5);
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || Atom(event.xclient.data.l[0]) != ping)
                continue;
            const auto it = outstanding.find(event.xclient.data.l[1]);
            if (it == outstanding.end())
                continue;
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(Clock::now() - it->second).count());
            outstanding.erase(it);
            ++answered;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 1);
    }
    // A ping still unanswered at the end has waited at least this long.
    if (!outstanding.empty())
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        Clock::now() - outstanding.begin()->second)
                                        .count());
    std::printf("longest stall %.0f ms (%ld pings answered, %zu not)\n", longest, answered,
                outstanding.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_probe close WINDOW | stalls WINDOW SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_probe: no display\n");
        return 1;
    }
    const Window window = Window(std::strtoul(argv[2], nullptr, 0));
    int status = 2;
    if (std::strcmp(argv[1], "close") == 0) {
        sendProtocol(display, window, XInternAtom(display, "WM_DELETE_WINDOW", False), CurrentTime);
        status = 0;
    } else if (std::strcmp(argv[1], "stalls") == 0 && argc == 4) {
        status = stalls(display, window, std::atof(argv[3]));
    }
    XCloseDisplay(display);
    return status;
}
