#pragma once
#include <array>
#include <cstdint>

struct Rgb {
    std::uint8_t red, green, blue;
};

// The 16 fixed colours of the screen (the VGA default palette).
inline constexpr std::array<Rgb, 16> palette = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
}};

// The palette's entries by the names the program gives them; where that
// differs from the VGA name, the VGA name is in the comment.
namespace colour {
inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int purple = 5;  // magenta
inline constexpr int orange = 6;  // brown
inline constexpr int white = 7;   // light grey
inline constexpr int grey = 8;
inline constexpr int lightBlue = 9;
inline constexpr int lightGreen = 10;
inline constexpr int lightCyan = 11;
inline constexpr int lightRed = 12;
inline constexpr int magenta = 13;  // light magenta
inline constexpr int yellow = 14;
inline constexpr int brightWhite = 15;
}  // namespace colour
