#include "platform/sdl_platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/argb_rows.h"
#include "screen/key_queue.h"
#include "screen/program_end.h"
#include "screen/raster.h"

namespace {
constexpr const char* windowTitle = "SOLVARiMEX: the TWIN PARADOX";

constexpr int bellFrequencyHz = 800;
constexpr int bellSampleRate = 22050;
constexpr std::int16_t bellAmplitude = 4000;

// One line naming the problem, whatever SDL put into its message.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Silences stderr while SDL probes its drivers: libraries it tries and drops
// (Wayland without a session, ALSA without a sound card) print their failures
// there, and what matters of them reaches the user as SDL's one-line error.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Drivers that open no window anyone can see; SDL falls back to them when nothing else works.
bool invisibleVideoDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// The whole-number scale that fits, or a fraction below 1 when even the unscaled raster does not.
SDL_Rect imagePlacement(int outputWidth, int outputHeight) {
    const int scale = std::min(outputWidth / Raster::width, outputHeight / Raster::height);
    int width = Raster::width * scale;
    int height = Raster::height * scale;
    if (scale < 1) {
        const double fraction = std::min(static_cast<double>(outputWidth) / Raster::width,
                                         static_cast<double>(outputHeight) / Raster::height);
        width = std::max(1, static_cast<int>(Raster::width * fraction));
        height = std::max(1, static_cast<int>(Raster::height * fraction));
    }
    return SDL_Rect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The PC scan code of a cursor or function key, or 0 for a key that has none.
int scanCode(SDL_Scancode scancode, Uint16 modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // With Num Lock off the keypad acts as the cursor block; with it on, its digits come as text.
    const bool keypadCursor = (modifiers & KMOD_NUM) == 0;
    switch (scancode) {
        case SDL_SCANCODE_HOME: return ctrl ? 119 : 71;
        case SDL_SCANCODE_UP: return 72;
        case SDL_SCANCODE_PAGEUP: return ctrl ? 132 : 73;
        case SDL_SCANCODE_LEFT: return ctrl ? 115 : 75;
        case SDL_SCANCODE_RIGHT: return ctrl ? 116 : 77;
        case SDL_SCANCODE_END: return ctrl ? 117 : 79;
        case SDL_SCANCODE_DOWN: return 80;
        case SDL_SCANCODE_PAGEDOWN: return ctrl ? 118 : 81;
        case SDL_SCANCODE_INSERT: return 82;
        case SDL_SCANCODE_DELETE: return 83;
        case SDL_SCANCODE_KP_7: return keypadCursor ? (ctrl ? 119 : 71) : 0;
        case SDL_SCANCODE_KP_8: return keypadCursor ? 72 : 0;
        case SDL_SCANCODE_KP_9: return keypadCursor ? (ctrl ? 132 : 73) : 0;
        case SDL_SCANCODE_KP_4: return keypadCursor ? (ctrl ? 115 : 75) : 0;
        case SDL_SCANCODE_KP_6: return keypadCursor ? (ctrl ? 116 : 77) : 0;
        case SDL_SCANCODE_KP_1: return keypadCursor ? (ctrl ? 117 : 79) : 0;
        case SDL_SCANCODE_KP_2: return keypadCursor ? 80 : 0;
        case SDL_SCANCODE_KP_3: return keypadCursor ? (ctrl ? 118 : 81) : 0;
        case SDL_SCANCODE_KP_0: return keypadCursor ? 82 : 0;
        case SDL_SCANCODE_KP_PERIOD: return keypadCursor ? 83 : 0;
        case SDL_SCANCODE_F11: return 133;
        case SDL_SCANCODE_F12: return 134;
        default: break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) return 59 + (scancode - SDL_SCANCODE_F1);
    return 0;
}

// The key text a key-down queues by itself, or empty text when its character
// (if any) arrives as text input instead.
std::string keyText(const SDL_Keysym& key) {
    const Uint16 modifiers = key.mod;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // AltGr reaches some systems as Ctrl+Alt; its characters come as text input.
    const bool alt = (modifiers & KMOD_ALT) != 0;
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return keys::enter;
        case SDL_SCANCODE_BACKSPACE: return keys::backspace;
        case SDL_SCANCODE_TAB: return keys::tab;
        case SDL_SCANCODE_ESCAPE: return keys::escape;
        case SDL_SCANCODE_PAUSE: return ctrl ? keys::ctrlBreak : std::string{};
        default: break;
    }
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return std::string(1, static_cast<char>(key.sym - SDLK_a + 1));
    if (const int code = scanCode(key.scancode, modifiers); code != 0) return keys::extended(code);
    return {};
}
}  // namespace

struct SdlPlatform::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
    bool audioTried = false;
    int audioSampleRate = bellSampleRate;
    bool fullScreen = true;
    bool restored = false;
    // The raster as the texture holds it: only rows that change are sent, and a lost texture can be rebuilt.
    TextureCopy shown;
    // Set when a key-down already queued the key, so its text input (if any) is not queued twice.
    bool textTakenByKeyDown = false;

    bool createTexture(std::string& problem) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // The words are 0xFFRRGGBB, right for both; the window's own format spares
        // the software renderer a conversion of every pixel it scales.
        const Uint32 format = SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                         : SDL_PIXELFORMAT_ARGB8888;
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, Raster::width, Raster::height);
        if (!texture) {
            problem = "cannot create the screen texture: " + oneLine(SDL_GetError());
            return false;
        }
        sendRows(0, Raster::height);
        return true;
    }

    // Converts rows of the copy straight into the texture's memory.
    void sendRows(int firstRow, int rowCount) {
        if (!texture) return;
        const SDL_Rect rows{0, firstRow, Raster::width, rowCount};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, &rows, &pixels, &pitch) != 0) return;
        shown.writeRows(firstRow, rowCount, pixels, pitch);
        SDL_UnlockTexture(texture);
    }

    void render() {
        int outputWidth = 0;
        int outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return;
        const SDL_Rect target = imagePlacement(outputWidth, outputHeight);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
    }

    // A lost renderer loses its textures: build the texture again from the kept pixels.
    void rebuildTexture() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        std::string ignored;
        if (createTexture(ignored)) render();
    }

    struct Frame {
        int top = 0, left = 0, bottom = 0, right = 0;
    };

    // The window manager frames the window only once it has left full screen,
    // and says how thick the frame is a moment later; wait a little for it.
    Frame frame() const {
        Frame f;
        for (int tries = 0; tries < 20; ++tries) {
            if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
                f.top + f.left + f.bottom + f.right > 0)
                break;
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        return f;
    }

    // Opens the window at the largest whole-number scale whose window, frame
    // included, fits the usable desktop, centred on it.
    void placeWindow() {
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_Rect usable{0, 0, Raster::width, Raster::height};
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
        const Frame f = frame();
        const int roomWidth = usable.w - f.left - f.right;
        const int roomHeight = usable.h - f.top - f.bottom;
        const int scale = std::max(1, std::min(roomWidth / Raster::width, roomHeight / Raster::height));
        const int width = Raster::width * scale;
        const int height = Raster::height * scale;
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, usable.x + f.left + std::max(0, (roomWidth - width) / 2),
                              usable.y + f.top + std::max(0, (roomHeight - height) / 2));
    }

    void toggleFullScreen() {
        if (fullScreen) {
            if (SDL_SetWindowFullscreen(window, 0) != 0) return;
            fullScreen = false;
            SDL_SetWindowResizable(window, SDL_TRUE);
            placeWindow();
            SDL_ShowCursor(SDL_ENABLE);
        } else {
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
            fullScreen = true;
            SDL_ShowCursor(SDL_DISABLE);
        }
        render();
    }

    void openAudio() {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec wanted{};
        wanted.freq = bellSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        SDL_AudioSpec obtained{};
        audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        audioSampleRate = obtained.freq;
        SDL_PauseAudioDevice(audio, 0);
    }
};

std::unique_ptr<SdlPlatform> SdlPlatform::open(const Options& options, std::string& problem) {
    int videoStatus = 0;
    {
        QuietStderr quiet;
        videoStatus = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (videoStatus != 0) {
        problem = "no display available: " + oneLine(SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && invisibleVideoDriver(driver) && !(requested && *requested)) {
        const char* display = SDL_getenv("DISPLAY");
        const std::string why = display && *display ? std::string("cannot open the display \"") + display + "\""
                                                    : std::string("DISPLAY is not set");
        problem = "no display available (" + why + "; SDL found only its invisible \"" + driver + "\" video driver)";
        SDL_Quit();
        return nullptr;
    }

    std::unique_ptr<SdlPlatform> platform(new SdlPlatform);
    platform->state_ = std::make_unique<State>();
    State& s = *platform->state_;

    // Leaving the window (to show slides, say) should not minimise the picture.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A 640 x 480 picture needs no GPU: SDL's software renderer into the
    // window's plain framebuffer keeps GL out of the process, which starts
    // faster and uses far less memory (and, where GL is itself software, far
    // less CPU). SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
    // environment still choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    s.fullScreen = !options.window;
    const Uint32 startMode = s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    s.window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Raster::width,
                                Raster::height, startMode | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        problem = "cannot open a window: " + oneLine(SDL_GetError());
        platform->restoreDisplay();
        return nullptr;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        problem = "cannot draw into the window: " + oneLine(SDL_GetError());
        platform->restoreDisplay();
        return nullptr;
    }
    if (!s.createTexture(problem)) {
        platform->restoreDisplay();
        return nullptr;
    }
    if (s.fullScreen)
        SDL_ShowCursor(SDL_DISABLE);
    else
        s.placeWindow();
    // Nothing reads the mouse or key releases; their events would only wake the waits.
    for (Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL})
        SDL_EventState(type, SDL_IGNORE);
    SDL_StartTextInput();
    // A program started from a terminal should take the keyboard at once.
    SDL_RaiseWindow(s.window);
    s.render();
    return platform;
}

SdlPlatform::~SdlPlatform() { restoreDisplay(); }

void SdlPlatform::present(const Raster& raster) {
    State& s = *state_;
    if (s.restored) return;
    s.shown.update(raster, [&](int firstRow, int rowCount) { s.sendRows(firstRow, rowCount); });
    if (s.texture) s.render();
}

void SdlPlatform::pumpEvents(KeyQueue& keys) {
    State& s = *state_;
    if (s.restored) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: throw ProgramEnd{0};
            case SDL_KEYDOWN: {
                keys.keyDown();
                const SDL_Keysym& key = event.key.keysym;
                s.textTakenByKeyDown = false;
                if (key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT) != 0) {
                    if (!event.key.repeat) s.toggleFullScreen();
                    break;
                }
                std::string text = keyText(key);
                if (!text.empty()) {
                    s.textTakenByKeyDown = true;
                    keys.push(std::move(text));
                }
                break;
            }
            case SDL_TEXTINPUT:
                if (!s.textTakenByKeyDown) {
                    for (const char* c = event.text.text; *c; ++c)
                        if (*c >= 32 && *c <= 126) keys.push(std::string(1, *c));
                }
                s.textTakenByKeyDown = false;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (s.texture) s.render();
                        break;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
                if (s.texture) s.render();
                break;
            case SDL_RENDER_DEVICE_RESET: s.rebuildTexture(); break;
            default: break;
        }
    }
}

Ticks SdlPlatform::now() {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
}

void SdlPlatform::waitUntil(Ticks deadline) {
    if (state_->restored) return;
    if (deadline == forever) {
        SDL_WaitEventTimeout(nullptr, -1);
        return;
    }
    const Ticks left = deadline - now();
    if (left <= Ticks::zero()) return;
    // SDL waits for events in whole milliseconds; the rest is slept, so that a
    // frame ends on its deadline and not up to a millisecond after it.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(left).count();
    if (milliseconds > 0 &&
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, INT_MAX))) != 0)
        return;
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline)));
}

void SdlPlatform::bell() {
    State& s = *state_;
    if (s.restored) return;
    // Opened at the first bell: most runs never refuse a key, and an open
    // device keeps a thread feeding it silence.
    if (!s.audioTried) {
        s.audioTried = true;
        s.openAudio();
    }
    if (s.audio == 0) return;
    const int samples = s.audioSampleRate / 10;
    // Refusals typed in a burst should not pile up into a long buzz.
    if (SDL_GetQueuedAudioSize(s.audio) > static_cast<Uint32>(samples) * sizeof(std::int16_t)) return;
    std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
    const int halfPeriod = std::max(1, s.audioSampleRate / (2 * bellFrequencyHz));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = (static_cast<int>(i) / halfPeriod) % 2 == 0 ? bellAmplitude : static_cast<std::int16_t>(-bellAmplitude);
    SDL_QueueAudio(s.audio, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}

void SdlPlatform::restoreDisplay() {
    if (!state_ || state_->restored) return;
    State& s = *state_;
    s.restored = true;
    if (s.audio != 0) SDL_CloseAudioDevice(s.audio);
    s.audio = 0;
    if (s.window && s.fullScreen) SDL_SetWindowFullscreen(s.window, 0);
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    SDL_Quit();
}
