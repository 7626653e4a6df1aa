#pragma once
#include <functional>
#include <memory>
#include <string>

class DiagramBeside;
class PictureSaver;
class Screen;
struct SceneState;

// Presenter mode's observation 1, pause and observation 2: the pictures the
// default mode shows there, played in real time under the presenter's keys.
// It lasts through the final prompt, whose keys may lead back into the pictures.
class Presentation {
public:
    // `showIntroduction` shows the introduction pages on the screen (I). D
    // shows or hides `diagram` beside the picture, in step with it (its `shown`
    // says whether it is shown at first, and keeps the answer); none: D does nothing.
    // The diagram's trip is started already.
    Presentation(SceneState& state, Screen& screen, PictureSaver& saver, std::function<void()> showIntroduction,
                 DiagramBeside* diagram = nullptr);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Records the run, then plays it from observation 1's first picture.
    // Returns with observation 2's last picture and state in place for the
    // final prompt, and no key queued.
    void play();

    // What a key polled at the final prompt does there: Left, Page Up and Home
    // go back into observation 2, paused, and return as play() does; H and L
    // show or hide their panel; D the diagram; I shows the introduction and puts the end back.
    // Other presenter keys do nothing there. False for a key of no control,
    // which the prompt answers itself.
    bool takeFinalPromptKey(const std::string& key);

    // Takes the final prompt's panel away as the prompt is left.
    void leaveFinalPrompt();

private:
    class Playback;
    std::unique_ptr<Playback> playback_;
};

