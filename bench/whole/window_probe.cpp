// Watches a game's window from outside, through the X server, for bench/whole.sh.
//
//   window_probe start [--timeout S] -- PROGRAM [ARGS...]
//       Starts the program and prints one line once its first top-level window shows a frame:
//         pid=N window=0x.. map_ms=T first_frame_ms=T
//       map_ms: exec to the window mapped; first_frame_ms: exec to the first drawing after
//       which the window holds a picture (not one flat colour). The program keeps running.
//   window_probe redraws SECONDS
//       Counts drawing bursts on the whole screen (damage events closer than 1 ms are one)
//       for SECONDS and prints: redraws=N per_second=F
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double NowMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

struct Connection {
    Display* display = nullptr;
    int damageEvent = 0;
    Damage damage = 0;

    bool Open() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::fprintf(stderr, "window_probe: cannot open the display (DISPLAY unset?)\n");
            return false;
        }
        int error = 0;
        if (!XDamageQueryExtension(display, &damageEvent, &error)) {
            std::fprintf(stderr, "window_probe: the X server has no DAMAGE extension\n");
            return false;
        }
        const Window root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureNotifyMask);
        damage = XDamageCreate(display, root, XDamageReportNonEmpty);
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent stale;
            XNextEvent(display, &stale);
        }
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        return true;
    }
    ~Connection() {
        if (display == nullptr) return;
        if (damage != 0) XDamageDestroy(display, damage);
        XCloseDisplay(display);
    }
    /// Waits for the next event until `deadline` (ms on NowMs' clock); false at the deadline.
    bool Next(XEvent& event, double deadline) const {
        while (XPending(display) == 0) {
            const double left = deadline - NowMs();
            if (left <= 0.0) return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left) + 1);
        }
        XNextEvent(display, &event);
        return true;
    }
};

// Whether the window holds more than one colour.
bool HoldsAPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.width <= 0) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < attributes.height && !varied; y += 4) {
        for (int x = 0; x < attributes.width && !varied; x += 4)
            varied = XGetPixel(image, x, y) != first;
    }
    XDestroyImage(image);
    return varied;
}

int Start(int argc, char** argv) {
    double timeoutMs = 30000.0;
    int at = 0;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
        if (std::strcmp(argv[at], "--timeout") == 0 && at + 1 < argc)
            timeoutMs = std::atof(argv[++at]) * 1000.0;
    }
    if (at + 1 >= argc) {
        std::fprintf(stderr, "usage: window_probe start [--timeout S] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    Connection x;
    if (!x.Open()) return 2;
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(x.display));
        dup2(STDERR_FILENO, STDOUT_FILENO);  // our standard output is the result line alone
        execvp(argv[at + 1], argv + at + 1);
        std::perror("window_probe: exec");
        _exit(127);
    }
    const double deadline = start + timeoutMs;
    double mapped = -1.0;
    double frame = -1.0;
    Window window = 0;
    XEvent event;
    while (frame < 0.0 && x.Next(event, deadline)) {
        const double t = NowMs();
        if (event.type == MapNotify && mapped < 0.0 &&
            event.xmap.event == DefaultRootWindow(x.display)) {
            mapped = t;
            window = event.xmap.window;
        } else if (event.type == x.damageEvent + XDamageNotify) {
            XDamageSubtract(x.display, x.damage, None, None);
            if (mapped >= 0.0 && HoldsAPicture(x.display, window)) frame = t;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "window_probe: the program ended before its first frame\n");
            return 1;
        }
    }
    if (frame < 0.0) {
        std::fprintf(stderr, "window_probe: no frame within %.0f s\n", timeoutMs / 1000.0);
        return 1;
    }
    std::printf("pid=%d window=0x%lx map_ms=%.1f first_frame_ms=%.1f\n", static_cast<int>(pid),
                static_cast<unsigned long>(window), mapped - start, frame - start);
    return 0;
}

int Redraws(int argc, char** argv) {
    const double seconds = argc > 0 ? std::atof(argv[0]) : 0.0;
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "usage: window_probe redraws SECONDS\n");
        return 2;
    }
    Connection x;
    if (!x.Open()) return 2;
    const double end = NowMs() + seconds * 1000.0;
    constexpr double kBurstGapMs = 1.0;
    double last = -1e9;
    long redraws = 0;
    XEvent event;
    while (x.Next(event, end)) {
        if (event.type != x.damageEvent + XDamageNotify) continue;
        XDamageSubtract(x.display, x.damage, None, None);
        XFlush(x.display);
        const double t = NowMs();
        if (t - last > kBurstGapMs) ++redraws;
        last = t;
    }
    std::printf("redraws=%ld per_second=%.2f\n", redraws, static_cast<double>(redraws) / seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "start") == 0) return Start(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "redraws") == 0) return Redraws(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: window_probe start|redraws ...\n");
    return 2;
}
