// What any client that shows a picture changing every 1/60 s costs, as a floor
// under the window's CPU figures: a bare Xlib program with a full-screen
// window that wakes every 1/60 s on its X connection, as the program's waits
// do, and sends a few small shared-memory image puts with one flush, as the
// program's frames do, or nothing. Prints its own CPU time and, given the X
// server's process id, the server's.
//   twin-paradox-floor-client [--puts N] [--seconds S] [--x-server-pid PID]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "measuring_platforms.h"

namespace {
// As long as the bare loop runs: observation 1.
constexpr double observationOneSeconds = 2002 / 60.0 + 18 / 18.2065;
constexpr auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
// About the program's changed areas of a frame in observation 1 at 1280 x 1024.
constexpr int putWidth = 40, putHeight = 35;

double inSeconds(Ticks t) { return std::chrono::duration<double>(t).count(); }

struct SharedImage {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
};

// On the heap: the image keeps the address of its segment's description.
std::unique_ptr<SharedImage> attachImage(Display* display, int width, int height) {
    auto owned = std::make_unique<SharedImage>();
    SharedImage& shared = *owned;
    const int screen = DefaultScreen(display);
    shared.image = XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                                   ZPixmap, nullptr, &shared.segment, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height));
    if (!shared.image) return nullptr;
    const auto bytes = static_cast<std::size_t>(shared.image->bytes_per_line) * static_cast<std::size_t>(height);
    shared.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shared.segment.shmid < 0) return nullptr;
    shared.segment.shmaddr = shared.image->data = static_cast<char*>(shmat(shared.segment.shmid, nullptr, 0));
    shared.segment.readOnly = False;
    const bool attached = XShmAttach(display, &shared.segment) != 0;
    XSync(display, False);
    // Removed once the server holds it, the segment goes when both sides let go.
    shmctl(shared.segment.shmid, IPC_RMID, nullptr);
    if (!attached) return nullptr;
    return owned;
}

void sleepOnConnection(Display* display, std::chrono::steady_clock::time_point deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    pollfd input{ConnectionNumber(display), POLLIN, 0};
    ::ppoll(&input, 1, &timeout, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    int puts = 7;
    double seconds = observationOneSeconds;
    long serverPid = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--puts" && i + 1 < argc) {
            puts = std::atoi(argv[++i]);
        } else if (argument == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (argument == "--x-server-pid" && i + 1 < argc) {
            serverPid = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: twin-paradox-floor-client [--puts N] [--seconds S] [--x-server-pid PID]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "twin-paradox-floor-client: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display, window, ExposureMask | KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    const std::unique_ptr<SharedImage> shared = attachImage(display, width, height);
    if (!shared) {
        std::fprintf(stderr, "twin-paradox-floor-client: no shared-memory image\n");
        return 1;
    }
    const GC gc = XCreateGC(display, window, 0, nullptr);

    const Ticks cpuStart = processCpuTime();
    const std::optional<Ticks> serverStart = serverPid ? otherProcessCpuTime(serverPid) : std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    auto deadline = start;
    int frames = 0;
    while (deadline < end) {
        XImage& image = *shared->image;
        // A changing picture: one row of the image is drawn anew each frame.
        std::memset(image.data + (frames % height) * image.bytes_per_line, frames & 0xFF,
                    static_cast<std::size_t>(image.bytes_per_line));
        for (int i = 0; i < puts; ++i) {
            // Spread over the screen's width, whatever it is.
            const int x = (100 + i * 150) % (width - putWidth), y = 300 + (frames % 7) * 3;
            XShmPutImage(display, window, gc, &image, x, y, x, y, putWidth, putHeight, False);
        }
        if (puts > 0) XFlush(display);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        ++frames;
        deadline += period;
        sleepOnConnection(display, deadline);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = inSeconds(processCpuTime() - cpuStart);
    std::printf("floor client, %d puts a frame: %d frames in %.3f s, CPU %.3f s, %.2f %% of one core\n", puts, frames,
                wall, cpu, cpu / wall * 100);
    if (serverStart) {
        if (const std::optional<Ticks> serverEnd = otherProcessCpuTime(serverPid))
            std::printf("  X server meanwhile: CPU %.3f s\n", inSeconds(*serverEnd - *serverStart));
    }
    XShmDetach(display, &shared->segment);
    XCloseDisplay(display);
    return 0;
}
