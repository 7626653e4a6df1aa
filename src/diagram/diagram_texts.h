#pragma once

#include "screen/translation.h"

// Every text of the spacetime diagram, marked for the catalogues and looked up
// where drawn. The templates hold one digit field each, as the program's read-outs do.
namespace diagramText {
// Translators: the spacetime diagram's time axis, HomeTwin's time in years (at most 12 characters).
inline constexpr const char* timeAxis = N_("t (Ys)");
// Translators: the spacetime diagram's distance axis, in light-years (at most 16 characters).
inline constexpr const char* distanceAxis = N_("x (LYs)");
// Translators: above the spacetime diagram; keep #.#### (at most 18 characters).
inline constexpr const char* speed = N_("beta #.####");
// Translators: above the spacetime diagram; keep ##.### (at most 18 characters).
inline constexpr const char* lorentzFactor = N_("gamma ##.###");
}  // namespace diagramText
