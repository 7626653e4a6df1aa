#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "screen/key_event.h"
#include "screen/key_press.h"
#include "screen/key_queue.h"
#include "screen/platform.h"
#include "screen/raster.h"
#include "screen/stage.h"

// The world window: bounds and scales of the world-to-pixel mapping.
struct WorldWindow {
    bool active = false;  // before setWorldWindow, world coordinates are pixel coordinates, y down
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double sx = 1, sy = 1;
};

// The point the last drawing operation ended on, as a pixel and as world coordinates.
struct GraphicsPosition {
    std::int16_t px = 320, py = 240;
    float x = 320, y = 240;
};

struct TextState {
    int row = 1;     // 1..30
    int column = 1;  // 1..81; 81 means past the last column
    int colour = 15;
    int scrollCount = 0;  // how often the text rows have scrolled, so an echoed line can follow
    int clearCount = 0;   // how often the screen was cleared, so a watcher of its texts knows a new picture
};

// A text about to be printed at a place of the grid (row 1..30, column 1..81).
struct PrintedText {
    int row = 1;
    int column = 1;
    std::string_view text;
};

// What drawing leaves behind besides the pixels: one value, so that a copy of
// the screen's drawing (presenter mode's recording and its hand-over) holds every part.
struct DrawingState {
    WorldWindow window;
    GraphicsPosition position;
    TextState text;
};

// Everything the screen, keyboard and time services keep between calls.
class Screen : public DrawingState {
public:
    explicit Screen(Platform& backend) : platform(backend) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    DrawingState& drawing() { return *this; }
    const DrawingState& drawing() const { return *this; }

    Platform& platform;
    Raster raster;
    // Key events the platform handed in that are not yet key presses, oldest first.
    KeyEvents keyEvents;
    KeyPresses keyPresses;
    KeyQueue keys;
    // Deadline of the frame being held; empty when the previous frame pause
    // was not the last thing that waited.
    std::optional<Ticks> frameDeadline;
    // Called at every frame pause, after the frame is presented; lets tests and tools see each frame.
    std::function<void()> onFramePause;
    // Called just before the raster is presented; lets a picture shown beside it catch up with it.
    std::function<void()> onPresent;
    // Called with every world point mapped to a pixel; lets tests see the coordinates the program draws at.
    std::function<void(float x, float y)> onWorldPoint;
    // Called with every text as it begins to be printed; lets the layout check see where each one stands.
    std::function<void(const PrintedText&)> onTextPrinted;
    // Where the program waits for the user; set through StageScope.
    ProgramStage stage = ProgramStage::Running;
    // Called at every change of stage; lets a front end show the controls that act there.
    std::function<void(ProgramStage)> onStageChange;
};

// Shows the raster if anything changed since it was last shown.
void presentIfChanged(Screen& screen);
// Presents what has changed and takes in pending key events.
void serviceEvents(Screen& screen);
// Asks the platform for the key events that arrived since it was last asked.
void fetchKeyEvents(Screen& screen);
// Takes the oldest fetched key event as a key press: it may raise the signal and
// queue a key, which the queue drops when full. False when none was fetched.
bool takeKeyEvent(Screen& screen);
// Takes every fetched key event.
void takeKeyEvents(Screen& screen);

// Switches to the 640 x 480, 16-colour screen: all pixels 0, text cursor at
// row 1, column 1, text colour 15, no world window, graphics position at pixel (320, 240).
void setGraphicsMode(Screen& screen);

// Holds the frame on the screen for one fixed period of real time, measured
// from the previous frame's deadline on the platform's monotonic clock.
void holdFrame(Screen& screen);

inline constexpr Ticks framePeriod = Ticks(1'000'000'000 / 60);
