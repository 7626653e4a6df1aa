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

#include "platform/sdl_present.h"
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
    std::unique_ptr<SdlPresenter> presenter;
    SDL_AudioDeviceID audio = 0;
    bool audioTried = false;
    int audioSampleRate = bellSampleRate;
    bool fullScreen = true;
    bool restored = false;
    // Set when a key-down already queued the key, so its text input (if any) is not queued twice.
    bool textTakenByKeyDown = false;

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
        presenter->resized();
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
    // A 640 x 480 picture needs no GPU: drawn into the window's plain
    // framebuffer (not one that SDL backs with a GL texture, which under a
    // software GL costs sixty times as much), and, where the picture goes
    // through a renderer after all, SDL's software one. Both keep GL out of the
    // process, which starts faster and uses far less memory.
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment
    // still choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    s.fullScreen = !options.window;
    // Full screen, opened as large as the screen: where no window manager
    // grants full screen (a kiosk, a bare X session) the window still covers
    // it, and SDL, which takes the request as granted, scales for the size the
    // window has.
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Raster::width, Raster::height};
    if (s.fullScreen && SDL_GetDisplayBounds(0, &place) != 0)
        place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Raster::width, Raster::height};
    const Uint32 startMode = s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    s.window = SDL_CreateWindow(windowTitle, place.x, place.y, place.w, place.h, startMode | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        problem = "cannot open a window: " + oneLine(SDL_GetError());
        platform->restoreDisplay();
        return nullptr;
    }
    s.presenter = SdlPresenter::open(s.window, options.scale, problem);
    if (!s.presenter) {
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
    s.presenter->redraw();
    return platform;
}

SdlPlatform::~SdlPlatform() { restoreDisplay(); }

void SdlPlatform::present(const Raster& raster) {
    State& s = *state_;
    if (s.restored) return;
    s.presenter->present(raster);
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
                    case SDL_WINDOWEVENT_EXPOSED: s.presenter->redraw(); break;
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: s.presenter->resized(); break;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET: s.presenter->redraw(); break;
            case SDL_RENDER_DEVICE_RESET: s.presenter->devicesReset(); break;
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

void SdlPlatform::showOverlay(Overlay* overlay) {
    if (state_ && state_->presenter) state_->presenter->showOverlay(overlay);
}

void SdlPlatform::restoreDisplay() {
    if (!state_ || state_->restored) return;
    State& s = *state_;
    s.restored = true;
    if (s.audio != 0) SDL_CloseAudioDevice(s.audio);
    s.audio = 0;
    if (s.window && s.fullScreen) SDL_SetWindowFullscreen(s.window, 0);
    s.presenter.reset();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_Quit();
}
