#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
// Xlib's Screen would clash with the program's own.
#define Screen X11Screen
#include <SDL_syswm.h>
#undef Screen
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_picture_output.h"
#include "screen/program_end.h"
#include "screen/program_title.h"
#include "screen/utf8.h"
#include "screen/raster.h"

namespace {

constexpr int bellFrequencyHz = 800;
constexpr int bellSampleRate = 22050;
constexpr std::int16_t bellAmplitude = 4000;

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

// The process's limit of open files and how many of them are free; empty
// when the limit is too high to matter. Opening the display takes a few, and
// SDL reports their lack only as a display it could not open.
struct Descriptors {
    int limit = 0, free = 0;
};
std::optional<Descriptors> fileDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > 1024) return std::nullopt;
    Descriptors descriptors{static_cast<int>(limit.rlim_cur), 0};
    for (int fd = 0; fd < descriptors.limit; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ++descriptors.free;
    return descriptors;
}

// What SDL needs free to open an X display and stderr to be quiet meanwhile.
constexpr int descriptorsToOpenDisplay = 3;

// Drivers that open no window anyone can see; SDL falls back to them when nothing else works.
bool invisibleVideoDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// The key SDL names, as the key table knows it. With Num Lock off the keypad
// is the cursor block; with it on, its digits come as text.
Key keyOf(const SDL_Keysym& key) {
    const bool keypadCursor = (key.mod & KMOD_NUM) == 0;
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_PAUSE: return Key::Pause;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_KP_7: return keypadCursor ? Key::Home : Key::Other;
        case SDL_SCANCODE_KP_1: return keypadCursor ? Key::End : Key::Other;
        case SDL_SCANCODE_KP_9: return keypadCursor ? Key::PageUp : Key::Other;
        case SDL_SCANCODE_KP_3: return keypadCursor ? Key::PageDown : Key::Other;
        case SDL_SCANCODE_KP_8: return keypadCursor ? Key::Up : Key::Other;
        case SDL_SCANCODE_KP_2: return keypadCursor ? Key::Down : Key::Other;
        case SDL_SCANCODE_KP_4: return keypadCursor ? Key::Left : Key::Other;
        case SDL_SCANCODE_KP_6: return keypadCursor ? Key::Right : Key::Other;
        case SDL_SCANCODE_KP_0: return keypadCursor ? Key::Insert : Key::Other;
        case SDL_SCANCODE_KP_PERIOD: return keypadCursor ? Key::Delete : Key::Other;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::Ctrl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Key::Alt;
        case SDL_SCANCODE_MODE: return Key::AltGraph;
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI: return Key::Meta;
        default: break;
    }
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return functionKey(key.scancode - SDL_SCANCODE_F1 + 1);
    // Letters as the layout has them: Ctrl+C is the key marked C.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return letterKey(static_cast<char32_t>(key.sym));
    return Key::Other;
}

Modifiers modifiersOf(Uint16 mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_MODE) != 0,
            (mod & KMOD_GUI) != 0};
}

// The window manager takes the keyboard for a shortcut of its own (openbox's
// Alt+Tab) by grabbing it. SDL does not report that as a focus loss, and the
// keys of the shortcut never reach the window, so it is read from X itself.
bool keyboardGrabbedAway(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message.subsystem == SDL_SYSWM_X11) {
        const XEvent& x = message.msg.x11.event;
        return x.type == FocusOut && x.xfocus.mode == NotifyGrab;
    }
#endif
    (void)message;
    return false;
}

// The window's X connection, to wait on directly; null on other video drivers.
struct XConnection {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
#endif
    int descriptor = -1;
};

XConnection xConnectionOf(SDL_Window* window) {
    XConnection connection;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        connection.display = info.info.x11.display;
        connection.descriptor = ConnectionNumber(connection.display);
    }
#else
    (void)window;
#endif
    return connection;
}

// Whether the X connection holds events or data not yet taken into SDL's queue.
bool xInputPending(const XConnection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    return connection.display && XPending(connection.display) > 0;
#else
    (void)connection;
    return false;
#endif
}

// Waits in SDL for an event in whole milliseconds, and sleeps the rest, so
// that a frame ends on its deadline and not up to a millisecond after it.
void waitInSdl(Ticks deadline, Ticks now) {
    if (deadline == forever) {
        SDL_WaitEvent(nullptr);
        return;
    }
    const Ticks left = deadline - now;
    if (left <= Ticks::zero()) return;
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(left).count();
    if (milliseconds > 0 &&
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, INT_MAX))) != 0)
        return;
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline)));
}

bool sdlEventsQueued() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; }

// Sleeps on the X connection until input arrives or the deadline passes, in
// one sleep to the nanosecond. True unless it slept to the deadline, or
// found it passed, with nothing arrived.
bool waitOnConnection(int descriptor, Ticks deadline, Ticks now) {
    pollfd input{descriptor, POLLIN, 0};
    if (deadline == forever) return ::poll(&input, 1, -1) != 0;
    const Ticks left = deadline - now;
    if (left <= Ticks::zero()) return false;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(seconds.count()), static_cast<long>((left - seconds).count())};
    return ::ppoll(&input, 1, &timeout, nullptr) != 0;
}

// With nothing arrived, SDL still gets a pump this often, for what it does
// by time alone: focus changes it holds back for a moment, and the quit it
// queues on SIGINT or SIGTERM.
constexpr auto quietPumpInterval = std::chrono::milliseconds(50);

// Where the X server offers a DirectColor visual SDL takes it and fills its
// colormap with levels a step off (on a 16-bit screen black shows as #080008);
// a TrueColor visual shows the palette exactly. SDL reads the switch from the
// environment when the display opens; a user's own setting is kept.
void preferTrueColour() { SDL_setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0); }
}  // namespace

struct SdlPlatform::State {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlPictureOutput> presenter;
    SDL_AudioDeviceID audio = 0;
    bool audioTried = false;
    int audioSampleRate = bellSampleRate;
    bool fullScreen = true;
    bool restored = false;
    SdlKeyEvents keyEvents;
    XConnection x;
    Ticks lastPump{};
    // The X connection was found holding nothing, and nothing has read from
    // it since: the look just before a wait, and a wait that ran to its end,
    // need not be followed by another look.
    bool connectionQuiet = false;

    // SDL's pump reads the X connection several times a call, and a frame
    // pumps twice: where SDL's queue and the connection hold nothing, one
    // look at the connection does instead.
    bool nothingToPump() {
        if (x.descriptor < 0 || SdlPlatform::clock() - lastPump >= quietPumpInterval || sdlEventsQueued()) return false;
        connectionQuiet = connectionQuiet || !xInputPending(x);
        return connectionQuiet;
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
    if (const std::optional<Descriptors> files = fileDescriptors(); files && files->free < descriptorsToOpenDisplay) {
        problem = "cannot open the display: " + std::string(std::strerror(EMFILE)) + " (" + std::to_string(files->free) +
                  " free of the limit of " + std::to_string(files->limit) + ", ulimit -n)";
        return nullptr;
    }
    preferTrueColour();
    int videoStatus = 0;
    {
        QuietStderr quiet;
        videoStatus = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (videoStatus != 0) {
        problem = "no display available: " + sdlErrorLine();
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
    s.window = SDL_CreateWindow(programTitle, place.x, place.y, place.w, place.h, startMode | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        problem = "cannot open a window: " + sdlErrorLine();
        platform->restoreDisplay();
        return nullptr;
    }
    s.presenter = SdlPictureOutput::open(s.window, options.scale, problem);
    if (!s.presenter) {
        platform->restoreDisplay();
        return nullptr;
    }
    if (s.fullScreen)
        SDL_ShowCursor(SDL_DISABLE);
    else
        s.placeWindow();
    // Nothing reads the mouse; its events would only wake the waits. Key
    // releases end a tap of Alt, and the window system's own events show
    // when it takes the keyboard for a shortcut.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL})
        SDL_EventState(type, SDL_IGNORE);
    SDL_EventState(SDL_KEYUP, SDL_ENABLE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    // A program started from a terminal should take the keyboard at once.
    SDL_RaiseWindow(s.window);
    s.x = xConnectionOf(s.window);
    s.presenter->redraw();
    return platform;
}

SdlPlatform::~SdlPlatform() { restoreDisplay(); }

void SdlPlatform::present(const Raster& raster) {
    State& s = *state_;
    if (s.restored) return;
    s.connectionQuiet = false;
    s.presenter->present(raster);
}

bool SdlKeyEvents::take(const SDL_Event& event, KeyEvents& events) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            events.push_back({down ? KeyEvent::Kind::Down : KeyEvent::Kind::Up, keyOf(event.key.keysym),
                              modifiersOf(event.key.keysym.mod), 0, event.key.repeat != 0});
            pairing_ = down;
            pairedSym_ = event.key.keysym.sym;
            pairedMod_ = event.key.keysym.mod;
            return true;
        }
        case SDL_TEXTINPUT:
            // The character a key-down typed follows it as text input; text of its own
            // (from an input method) is one key-down per character.
            for (char32_t c : decodeUtf8(event.text.text)) {
                if (pairing_ && !events.empty())
                    typedBy(events.back(), c);
                else
                    events.push_back({KeyEvent::Kind::Down, Key::Other, {}, c});
                pairing_ = false;
            }
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            events.push_back({KeyEvent::Kind::FocusLost, Key::Other, {}, 0});
            pairing_ = false;
            return true;
        case SDL_SYSWMEVENT:
            if (!event.syswm.msg || !keyboardGrabbedAway(*event.syswm.msg)) return false;
            events.push_back({KeyEvent::Kind::FocusLost, Key::Other, {}, 0});
            pairing_ = false;
            return true;
        default: return false;
    }
}

void SdlKeyEvents::typedBy(KeyEvent& down, char32_t character) const {
    down.character = character;
    // SDL reports AltGr as the right Alt key. A character other than the key's
    // own, typed with it, is AltGr at work (@ on a German Q), not an Alt chord.
    const auto own = static_cast<char32_t>(pairedSym_);
    const bool rightAltOnly = (pairedMod_ & KMOD_RALT) != 0 && (pairedMod_ & KMOD_LALT) == 0;
    if (rightAltOnly && character != own &&
        !(own >= 'a' && own <= 'z' && character == own - 'a' + 'A')) {
        down.modifiers.alt = false;
        down.modifiers.altGraph = true;
    }
}

void SdlPlatform::pumpEvents(KeyEvents& events) {
    State& s = *state_;
    if (s.restored || s.nothingToPump()) return;
    s.lastPump = clock();
    s.connectionQuiet = false;
    s.keyEvents.newBatch();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) throw ProgramEnd{0};
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
            (event.key.keysym.mod & KMOD_ALT) != 0 && !event.key.repeat)
            s.toggleFullScreen();
        if (s.keyEvents.take(event, events)) continue;
        switch (event.type) {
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

Ticks SdlPlatform::clock() {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
}

Ticks SdlPlatform::now() { return clock(); }

void SdlPlatform::setOverlay(const ScreenOverlay& overlay) {
    if (state_->restored) return;
    state_->connectionQuiet = false;
    state_->presenter->setOverlay(overlay);
}

void SdlPlatform::waitUntil(Ticks deadline) {
    if (state_->restored) return;
    const XConnection& x = state_->x;
    if (x.descriptor < 0) {
        waitInSdl(deadline, now());
        return;
    }
    // SDL's own wait pumps its events before and after it sleeps, and each
    // pump reads the X connection a few times: the waits of a frame cost more
    // than its drawing. Sleeping on the connection itself wakes for the same
    // input; the pump after the wait takes it in. Before a wait with no end,
    // SDL pumps once more: a quit it queued on a signal since its last pump
    // must not wait for a key.
    bool& quiet = state_->connectionQuiet;
    if (deadline == forever) {
        SDL_PumpEvents();
        quiet = false;
    }
    if (sdlEventsQueued() || (!quiet && xInputPending(x))) {
        quiet = false;
        return;
    }
    quiet = !waitOnConnection(x.descriptor, deadline, now());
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
    s.presenter.reset();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_Quit();
}
