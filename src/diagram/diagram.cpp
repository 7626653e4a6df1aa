#include "diagram/diagram.h"

#include <algorithm>
#include <array>

#include "model/scene_state.h"

// A stand-in until the diagram is drawn: a dark picture with a bar whose
// height follows HomeTwin's time, so that the views around it can be built.
struct Diagram::Parts {
    std::array<std::uint8_t, Diagram::width * Diagram::height> pixels{};
    DiagramChange change{0, 0, Diagram::width, Diagram::height};
};

Diagram::Diagram() : parts_(new Parts) {}
Diagram::~Diagram() { delete parts_; }

void Diagram::startTrip(const SceneState&) {
    parts_->pixels.fill(1);
    parts_->change = {0, 0, width, height};
}

void Diagram::showPicture(const SceneState& state, DiagramMoment) {
    const double share = state.halfTrip > 0 ? state.leftTopTime / (2.0 * state.halfTrip) : 0;
    const int top = height - 1 - static_cast<int>(std::clamp(share, 0.0, 1.0) * (height - 1));
    for (int y = 0; y < height; ++y) parts_->pixels[static_cast<std::size_t>(y * width + 10)] = y >= top ? 14 : 1;
    parts_->change = {10, 0, 1, height};
}

std::uint8_t Diagram::at(int x, int y) const { return parts_->pixels[static_cast<std::size_t>(y * width + x)]; }
const std::uint8_t* Diagram::row(int y) const { return &parts_->pixels[static_cast<std::size_t>(y * width)]; }
DiagramChange Diagram::changed() const { return parts_->change; }
void Diagram::markShown() { parts_->change = {}; }
