#include "presenter/playback.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/picture_saver.h"
#include "presenter/diagram_beside.h"
#include "presenter/controls.h"
#include "presenter/control_table.h"
#include "presenter/legend.h"
#include "presenter/recording.h"
#include "screen/overlay.h"
#include "screen/screen.h"
#include "screen/stage_scope.h"
#include "screen/translation.h"

namespace {
// How long the status stays where it covers the picture, after the last control while playing.
constexpr Ticks statusShownFor = std::chrono::seconds(2);
// At the start the status stays longer, and says where the keys are told.
constexpr Ticks hintShownFor = std::chrono::seconds(6);
// Translators: added to presenter mode's status at the start and while paused: H and L are the keys.
constexpr const char* keysHint = N_("   H: keys  L: legend");

// The panel over the picture: the help or the legend, when one is asked for.
std::vector<std::string> panelLines(const PlaybackState& play) {
    if (play.helpShown) return helpLines();
    if (play.legendShown) return legendLines();
    return {};
}
}  // namespace

class Presentation::Playback {
public:
    Playback(SceneState& state, Screen& screen, PictureSaver& saver, std::function<void()> showIntroduction,
             DiagramBeside* diagram)
        : state_(state), screen_(screen), saver_(saver), showIntroduction_(std::move(showIntroduction)),
          diagram_(diagram) {}

    void play() {
        const StageScope presenting(screen_, ProgramStage::Presenting);
        recording_ = recordObservations(state_, screen_);
        cursor_.emplace(recording_->pictures);
        const Ticks now = screen_.platform.now();
        hintUntil_ = now + hintShownFor;
        PlaybackState start;
        start.diagramShown = diagram_ && diagram_->shown;
        run(start, now + hintShownFor);
    }

    bool takeFinalPromptKey(const std::string& key) {
        const std::optional<Control> control = controlForKey(key);
        if (!control) return false;
        switch (*control) {
            case Control::PreviousPicture:
            case Control::EarlierPhase:
            case Control::ObservationStart: backInto(*control); break;
            case Control::ToggleHelp:
            case Control::ToggleLegend:
                play_ = applyControl(recording_->timeline, play_, *control);
                showPromptPanel();
                break;
            case Control::ToggleDiagram:
                play_ = applyControl(recording_->timeline, play_, *control);
                showDiagramOf(recording_->endState, recording_->diagramSources.back().moment);
                screen_.platform.present(screen_.raster);
                screen_.raster.clearDirty();
                break;
            case Control::ShowIntroduction:
                showIntroduction();
                handOver();
                showPromptPanel();
                break;
            default: break;
        }
        return true;
    }

    void leaveFinalPrompt() {
        play_.helpShown = play_.legendShown = false;
        screen_.platform.setOverlay(ScreenOverlay{});
    }

private:
    // From the final prompt back to observation 2's last picture, or where the control leads from there, paused.
    void backInto(Control control) {
        PlaybackState back = play_;
        back.finished = false;
        back.paused = true;
        back.picture = recording_->timeline.last();
        if (control != Control::PreviousPicture) back = applyControl(recording_->timeline, back, control);
        run(back, screen_.platform.now() + statusShownFor);
    }

    void run(const PlaybackState& from, Ticks statusUntil) {
        const StageScope presenting(screen_, ProgramStage::Presenting);
        const Timeline& timeline = recording_->timeline;
        play_ = from;
        statusUntil_ = statusUntil;
        show();
        Ticks shownUntil = screen_.platform.now() + shownFor(timeline[play_.picture].duration, play_.speed);
        while (!play_.finished) {
            // Playing, the status fades with the next picture; paused, it stays.
            screen_.platform.waitUntil(play_.paused ? forever : shownUntil);
            fetchControls();
            const Ticks now = screen_.platform.now();
            if (takeControls()) {
                shownUntil = now + shownFor(timeline[play_.picture].duration, play_.speed);
                show();
            } else if (!play_.paused && now >= shownUntil) {
                if (play_.picture == timeline.last()) break;
                ++play_.picture;
                const Ticks period = shownFor(timeline[play_.picture].duration, play_.speed);
                shownUntil += period;
                // As the frame pause does: a late picture still stays its whole time.
                if (shownUntil < now) shownUntil = now + period;
                show();
            }
        }
        handOver();
    }

    // Turns the key events that arrived into controls; every other key is dropped, so none reaches the final prompt.
    void fetchControls() {
        fetchKeyEvents(screen_);
        for (; !screen_.keyEvents.empty(); screen_.keyEvents.pop_front()) {
            const KeyEvent& event = screen_.keyEvents.front();
            // Taken as a press in any case, so the Alt rules see every event.
            screen_.keys.press(screen_.keyPresses.take(event));
            const std::string key = screen_.keys.poll();
            std::optional<Control> control = controlForShiftedArrow(event);
            if (!control) control = controlForKey(key);
            if (control && !heldSave(event, control)) controls_.push_back(*control);
        }
    }

    // Holding S asks for one picture, not one for each repeat of the key. A
    // repeat counts only right behind its own key: SDL takes a key pressed
    // again within 2 ms of its release, with another key in between, for one.
    bool heldSave(const KeyEvent& event, std::optional<Control> control) {
        if (event.kind != KeyEvent::Kind::Down) return false;
        const bool save = control == Control::SavePicture;
        const bool held = save && event.repeat && lastDownSaved_;
        lastDownSaved_ = save;
        return held;
    }

    // Applies the controls fetched since the last look; true when there was any.
    bool takeControls() {
        bool any = false;
        // A picture is saved at most once between two presents: an S queued
        // behind another for the same picture, held or typed during the save, adds nothing.
        std::vector<std::size_t> saved;
        // Grows while saving, by the keys that arrived meanwhile.
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const Control control = controls_[i];
            any = true;
            if (control == Control::SavePicture) {
                if (std::find(saved.begin(), saved.end(), play_.picture) != saved.end()) continue;
                saved.push_back(play_.picture);
                message_.clear();
                savePicture();
                fetchControls();
            } else if (control == Control::ShowIntroduction) {
                message_.clear();
                play_ = applyControl(recording_->timeline, play_, control);
                showIntroduction();
            } else {
                message_.clear();
                play_ = applyControl(recording_->timeline, play_, control);
            }
        }
        controls_.clear();
        screen_.keys.lowerSignal();
        if (any) statusUntil_ = std::max(statusUntil_, screen_.platform.now() + statusShownFor);
        return any;
    }

    // The picture is the recording's, by its index: the screen may still hold
    // the one before the controls applied in this look.
    void savePicture() {
        const TimelineEntry& entry = recording_->timeline[play_.picture];
        cursor_->seek(play_.picture);
        copyChangedRows(cursor_->picture(), *toSave_);
        showRecordedDiagram();
        const float beta = state_.beta;
        message_ = saver_.save(*toSave_, play_.diagramShown ? diagram_ : nullptr,
                               [&](int attempt) { return pictureFileName(beta, entry, attempt); });
    }

    // Shows the diagram beside the picture, or not, as the playback state says;
    // drawn from `state` at `moment` when shown.
    void showDiagramOf(const SceneState& state, DiagramMoment moment) {
        if (!diagram_) {
            play_.diagramShown = false;
            return;
        }
        if (play_.diagramShown) diagram_->diagram.showPicture(state, moment);
        if (diagram_->shown != play_.diagramShown || !sideSet_) {
            diagram_->shown = play_.diagramShown;
            sideSet_ = true;
            screen_.platform.setSidePicture(diagram_->shown ? diagram_ : nullptr);
        }
    }

    // The diagram of the picture the playback is at.
    void showRecordedDiagram() {
        const PresenterRecording::DiagramSource& source = recording_->diagramSources[play_.picture];
        showDiagramOf(source.state, source.moment);
    }

    // The introduction's pages over the picture, which the next show puts back.
    void showIntroduction() {
        screen_.platform.setOverlay(ScreenOverlay{});
        const DrawingState drawn = screen_.drawing();
        showIntroduction_();
        screen_.drawing() = drawn;
        fetchKeyEvents(screen_);
        takeKeyEvents(screen_);
        screen_.keys.clear();
    }

    void showPromptPanel() {
        ScreenOverlay overlay;
        overlay.help = panelLines(play_);
        screen_.platform.setOverlay(overlay);
    }

    void show() {
        cursor_->seek(play_.picture);
        cursor_->copyTo(screen_.raster);
        const Ticks now = screen_.platform.now();
        ScreenOverlay overlay;
        overlay.status = message_.empty() ? statusText(recording_->timeline, play_) : message_;
        if (message_.empty() && (play_.paused || now < hintUntil_)) overlay.status += tr(keysHint);
        // Paused, the teacher is explaining the picture: the status stays.
        overlay.statusFadesAt = play_.paused ? forever : statusUntil_;
        overlay.help = panelLines(play_);
        screen_.platform.setOverlay(overlay);
        showRecordedDiagram();
        screen_.platform.present(screen_.raster);
        screen_.raster.clearDirty();
    }

    // Leaves everything as the default mode's observation 2 leaves it.
    void handOver() {
        screen_.platform.setOverlay(ScreenOverlay{});
        copyChangedRows(recording_->endPicture, screen_.raster);
        showDiagramOf(recording_->endState, recording_->diagramSources.back().moment);
        screen_.drawing() = recording_->endDrawing;
        screen_.frameDeadline.reset();
        state_ = recording_->endState;
        fetchKeyEvents(screen_);
        takeKeyEvents(screen_);
        screen_.keys.clear();
    }

    SceneState& state_;
    Screen& screen_;
    PictureSaver& saver_;
    std::function<void()> showIntroduction_;
    DiagramBeside* diagram_;  // none: D does nothing
    bool sideSet_ = false;    // the platform was told whether the diagram is shown
    std::unique_ptr<PresenterRecording> recording_;
    std::optional<PictureStore::Cursor> cursor_;  // in the recording, once made
    PlaybackState play_;
    Ticks statusUntil_{0};  // while playing, the status fades then where it covers the picture
    Ticks hintUntil_{0};    // the status names the help's key until then, and while paused
    std::string message_;
    std::vector<Control> controls_;
    bool lastDownSaved_ = false;  // the last key pressed was S
    std::unique_ptr<Raster> toSave_ = std::make_unique<Raster>();  // a whole picture, kept off the stack
};

Presentation::Presentation(SceneState& state, Screen& screen, PictureSaver& saver,
                           std::function<void()> showIntroduction, DiagramBeside* diagram)
    : playback_(std::make_unique<Playback>(state, screen, saver, std::move(showIntroduction), diagram)) {}

Presentation::~Presentation() = default;

void Presentation::play() { playback_->play(); }

bool Presentation::takeFinalPromptKey(const std::string& key) { return playback_->takeFinalPromptKey(key); }

void Presentation::leaveFinalPrompt() { playback_->leaveFinalPrompt(); }
