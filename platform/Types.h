#pragma once
// Value types shared by the chart, the generator and the programs.

#include <cstdint>
#include <initializer_list>

using TDateTime = double;     // days since 1899-12-30; the fraction is the time of day
using Single = float;         // 32-bit IEEE
using Extended = long double; // 80-bit x87 on x86-64 Linux: 64-bit significand

static_assert(sizeof(Single) == 4);
#if defined(__x86_64__) || defined(__i386__)
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "Extended must be the x87 80-bit type");
#endif

// A colour: low byte red, then green, then blue. Values with the top byte 0xFF name a palette
// (system) colour, resolved when drawing.
using TColor = std::int32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    return static_cast<TColor>(static_cast<std::uint32_t>(r & 0xFF)
                               | static_cast<std::uint32_t>(g & 0xFF) << 8
                               | static_cast<std::uint32_t>(b & 0xFF) << 16);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu); // the palette's button colour
constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);  // the palette's base colour
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);

constexpr bool IsSystemColor(TColor c)
{
    return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u;
}

enum TPenStyle {
    psSolid, // continuous line
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,      // draws nothing
    psInsideFrame // solid
};

enum TPenMode {
    pmCopy,  // the pen colour replaces the pixel
    pmNotXor // the pixel becomes NOT (pen XOR pixel); drawing twice restores it
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Cursor identifiers; negative values are the platform's stock cursors.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crHandPoint = -21;

enum TShiftKey { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of keys and buttons held during a mouse or key event: TShiftState{} is none,
// TShiftState{ssShift} is Shift.
class TShiftState
{
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShiftKey> keys)
    {
        for (TShiftKey k : keys)
            FBits |= Bit(k);
    }
    constexpr bool Contains(TShiftKey k) const { return (FBits & Bit(k)) != 0; }
    constexpr TShiftState &Include(TShiftKey k)
    {
        FBits |= Bit(k);
        return *this;
    }
    constexpr bool operator==(const TShiftState &) const = default;

private:
    static constexpr unsigned Bit(TShiftKey k) { return 1u << static_cast<unsigned>(k); }
    unsigned FBits = 0;
};

struct TPoint
{
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TPoint &) const = default;
};

// Right and Bottom are exclusive.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const TRect &) const = default;
};
