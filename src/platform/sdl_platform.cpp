#include "platform/sdl_platform.h"

// Placeholder until the SDL backend lands.
struct SdlPlatform::State {};
std::unique_ptr<SdlPlatform> SdlPlatform::open(std::string& problem) {
    problem = "no display backend yet";
    return nullptr;
}
SdlPlatform::~SdlPlatform() = default;
void SdlPlatform::present(const Raster&) {}
void SdlPlatform::pumpEvents(KeyQueue&) {}
Ticks SdlPlatform::now() { return Ticks{0}; }
void SdlPlatform::waitUntil(Ticks) {}
void SdlPlatform::bell() {}
void SdlPlatform::restoreDisplay() {}
