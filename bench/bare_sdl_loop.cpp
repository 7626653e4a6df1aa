// The yardstick for the window's CPU figures: a bare SDL program that opens a
// full-screen window and, every 1/60 s, presents one static 640 x 480 texture
// with SDL's software renderer, scaled by the same rule as the program (SDL's
// nearest-pixel scaling), for as long as observation 1 lasts. Prints its own
// CPU time and, given the X server's process id, the server's.
//   twin-paradox-bare-loop [--seconds S] [--x-server-pid PID]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "measuring_platforms.h"
#include "display/scale_rule.h"
#include "display/scaler.h"

namespace {
// Observation 1: 2002 frames of 1/60 s and the one-second wait of 18 ticks of 18.2065 Hz.
constexpr double observationOneSeconds = 2002 / 60.0 + 18 / 18.2065;
constexpr auto period = std::chrono::nanoseconds(1'000'000'000 / 60);

double inSeconds(Ticks t) { return std::chrono::duration<double>(t).count(); }
}  // namespace

int main(int argc, char** argv) {
    double seconds = observationOneSeconds;
    long serverPid = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (argument == "--x-server-pid" && i + 1 < argc) {
            serverPid = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: twin-paradox-bare-loop [--seconds S] [--x-server-pid PID]\n");
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "twin-paradox-bare-loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare SDL loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "twin-paradox-bare-loop: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<std::uint32_t> pixels(640 * 480);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = paletteRgb(static_cast<int>(i / 640 / 30));
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    // Let the window reach full screen before the count starts.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settle) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    const Ticks cpuStart = processCpuTime();
    const std::optional<Ticks> serverStart = serverPid ? otherProcessCpuTime(serverPid) : std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    auto deadline = start;
    const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    int frames = 0;
    while (deadline < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const PictureRect placed = picturePlacement(width, height, ScaleMode::automatic);
        const SDL_Rect to{placed.x, placed.y, placed.width, placed.height};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &to);
        SDL_RenderPresent(renderer);
        ++frames;
        deadline += period;
        std::this_thread::sleep_until(deadline);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = inSeconds(processCpuTime() - cpuStart);
    std::printf("bare SDL loop: %d presents in %.3f s, CPU %.3f s, %.2f %% of one core\n", frames, wall, cpu,
                cpu / wall * 100);
    if (serverStart) {
        if (const std::optional<Ticks> serverEnd = otherProcessCpuTime(serverPid))
            std::printf("  X server meanwhile: CPU %.3f s\n", inSeconds(*serverEnd - *serverStart));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
