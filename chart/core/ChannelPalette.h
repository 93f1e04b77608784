#pragma once
// Colours that tell channels apart: Tableau 10 (its 2016 revision), ten hues of even weight.
// For normal colour vision every pair lies at least 25 CIE76 units apart in Lab; under full
// deuteranopia its red and green come close, which a palette of ten hues cannot all avoid.
// Channel i takes colour i, cycling.

#include "platform/Types.h"

#include <array>
#include <cstddef>

class ChannelPalette
{
public:
    static constexpr int Size = 10;

    // Colour I modulo Size (a negative I counts back from the end).
    static constexpr TColor Color(int I)
    {
        const int k = I % Size;
        return Colors[static_cast<std::size_t>(k < 0 ? k + Size : k)];
    }

private:
    static constexpr std::array<TColor, Size> Colors = {
        RGBColor(0x4E, 0x79, 0xA7), // blue
        RGBColor(0xF2, 0x8E, 0x2B), // orange
        RGBColor(0xE1, 0x57, 0x59), // red
        RGBColor(0x76, 0xB7, 0xB2), // teal
        RGBColor(0x59, 0xA1, 0x4F), // green
        RGBColor(0xED, 0xC9, 0x48), // yellow
        RGBColor(0xB0, 0x7A, 0xA1), // purple
        RGBColor(0xFF, 0x9D, 0xA7), // pink
        RGBColor(0x9C, 0x75, 0x5F), // brown
        RGBColor(0xBA, 0xB0, 0xAC), // grey
    };
};
