#pragma once
#include <string_view>

// Every text of the spacetime diagram, in one place for translating. The
// templates hold one digit field each, as the program's read-outs do.
namespace diagramText {
inline constexpr std::string_view timeAxis = "t (Ys)";
inline constexpr std::string_view distanceAxis = "x (LYs)";
inline constexpr std::string_view speed = "beta #.####";
inline constexpr std::string_view lorentzFactor = "gamma ##.###";
}  // namespace diagramText
