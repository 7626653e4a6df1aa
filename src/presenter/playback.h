#pragma once

class PictureSaver;
class Screen;
struct SceneState;

// Presenter mode's observation 1, pause and observation 2: the pictures the
// default mode shows there, played in real time under the presenter's keys.
// Returns with observation 2's last picture and state in place for the final
// prompt, and no key queued.
void presentObservations(SceneState& state, Screen& screen, PictureSaver& saver);
