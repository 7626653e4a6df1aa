#include "diagram/diagram.h"

#include <algorithm>
#include <optional>

#include "diagram/diagram_drawing.h"
#include "diagram/diagram_geometry.h"
#include "screen/platform.h"
#include "screen/screen.h"

namespace {
// The diagram draws with the screen's own primitives and font on a screen of
// its own; that screen is never shown, waits for nothing and hears no key.
class NoPlatform final : public Platform {
public:
    void present(const Raster&) override {}
    void pumpEvents(KeyEvents&) override {}
    Ticks now() override { return Ticks{0}; }
    void waitUntil(Ticks) override {}
    void bell() override {}
    void restoreDisplay() override {}
};

// More rectangles than this since the last markShown become their bounding one.
constexpr std::size_t mostAreas = 64;

DiagramChange bounding(const std::vector<DiagramChange>& areas) {
    if (areas.empty()) return {};
    int left = Diagram::width, top = Diagram::height, right = 0, bottom = 0;
    for (const DiagramChange& a : areas) {
        left = std::min(left, a.x);
        top = std::min(top, a.y);
        right = std::max(right, a.x + a.width);
        bottom = std::max(bottom, a.y + a.height);
    }
    return {left, top, right - left, bottom - top};
}
}  // namespace

struct Diagram::Parts {
    NoPlatform platform;
    // Only its top-left width x height pixels are the diagram.
    Screen canvas{platform};
    // The trip's layer, kept to restore what a picture's parts covered.
    Raster tripLayer;
    std::optional<DiagramPicture> shown;
    std::vector<DiagramChange> changes{{0, 0, Diagram::width, Diagram::height}};

    void restore(const DiagramChange& area) {
        if (area.empty()) return;
        std::uint8_t* out = canvas.raster.mutableRect(area.x, area.y, area.width, area.height);
        for (int y = area.y; y < area.y + area.height; ++y, out += Raster::width)
            std::copy_n(tripLayer.row(y) + area.x, area.width, out);
    }

    void changedToo(const std::vector<DiagramChange>& areas) {
        changes.insert(changes.end(), areas.begin(), areas.end());
        if (changes.size() > mostAreas) changes = {bounding(changes)};
    }
};

Diagram::Diagram() : parts_(new Parts) {}
Diagram::~Diagram() { delete parts_; }

void Diagram::startTrip(const SceneState& state) {
    Parts& p = *parts_;
    p.canvas.raster.fill(0);
    drawTripLayer(p.canvas, state);
    p.tripLayer = p.canvas.raster;
    p.shown.reset();
    p.changes = {{0, 0, width, height}};
}

void Diagram::showPicture(const SceneState& state, DiagramMoment moment) {
    Parts& p = *parts_;
    const DiagramPicture next = pictureGeometry(state, moment);
    if (p.shown == next) return;
    // Every part is drawn again, in order, over what its neighbours' restoring took away.
    const std::vector<DiagramChange> areas = p.shown ? differingAreas(*p.shown, next) : pictureAreas(next);
    for (const DiagramChange& area : areas) p.restore(area);
    drawPictureParts(p.canvas, next);
    p.changedToo(areas);
    p.shown = next;
}

std::uint8_t Diagram::at(int x, int y) const { return parts_->canvas.raster.at(x, y); }
const std::uint8_t* Diagram::row(int y) const { return parts_->canvas.raster.row(y); }
DiagramChange Diagram::changed() const { return bounding(parts_->changes); }
const std::vector<DiagramChange>& Diagram::changedAreas() const { return parts_->changes; }
void Diagram::markShown() { parts_->changes.clear(); }
