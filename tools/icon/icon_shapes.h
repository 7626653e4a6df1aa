#pragma once
#include <array>
#include <numbers>

// The program's icon: HomeTwin's square at home, TravTwin's smaller square
// further off, and a half-circle clock dial with its hand, in the screen's
// colours on its black. Coordinates are fractions of the icon's side, y up.
struct IconShape {
    enum class Kind { Box, Arc, Line };
    Kind kind;
    float x1, y1, x2, y2;  // box corners, or the arc's centre and radius in x2, or the line's ends
    float startAngle = 0, endAngle = 0;
    int colour;
};

namespace icon {
inline constexpr int lightGrey = 7;
inline constexpr int orange = 6;
inline constexpr int green = 2;
inline constexpr int yellow = 14;
inline constexpr float dialX = 0.5f, dialY = 0.56f, dialRadius = 0.38f;
inline constexpr float handLength = 0.3f;

inline constexpr std::array shapes{
    IconShape{IconShape::Kind::Box, 0.08f, 0.06f, 0.40f, 0.38f, 0, 0, lightGrey},
    IconShape{IconShape::Kind::Box, 0.64f, 0.22f, 0.86f, 0.44f, 0, 0, orange},
    IconShape{IconShape::Kind::Arc, dialX, dialY, dialRadius, 0, 0, 0.5f * std::numbers::pi_v<float>, orange},
    IconShape{IconShape::Kind::Arc, dialX, dialY, dialRadius, 0, 0.5f * std::numbers::pi_v<float>,
              std::numbers::pi_v<float>, green},
    // The hand at 0.7 pi: cos -0.5878, sin 0.8090.
    IconShape{IconShape::Kind::Line, dialX, dialY, dialX - 0.5878f * handLength, dialY + 0.8090f * handLength, 0, 0,
              yellow},
};

// Stroke width as a fraction of the side: one pixel up to 48 pixels, thicker above.
inline constexpr float strokeFraction = 1.0f / 44;
}  // namespace icon
