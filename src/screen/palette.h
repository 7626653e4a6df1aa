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
