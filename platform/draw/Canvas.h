#pragma once
// The drawing surface the chart renders on: pen, brush and font state and the few operations the
// chart relies on, each with its exact pixel coverage. TImageCanvas draws into a QImage; tests use
// a canvas that records every call so that coordinates can be checked exactly.
//
// Coordinates: x grows to the right and y downward from the top-left pixel (0, 0). Rectangles
// exclude their Right and Bottom edges.

#include "platform/Types.h"

#include <QFont>
#include <QString>

#include <span>

enum TBrushStyle {
    bsSolid, // shapes are filled, text cells get the brush colour behind them
    bsClear  // nothing is filled
};

struct TPen
{
    TColor Color = clBlack;
    int Width = 1; // pixels; 1 and 3 are the widths in use
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Width and height of a text, in pixels.
struct TSize
{
    int cx = 0;
    int cy = 0;
    constexpr bool operator==(const TSize &) const = default;
};

class TCanvas
{
public:
    virtual ~TCanvas() = default;

    // Size of the surface in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    const TPen &Pen() const { return FPen; }
    void SetPenColor(TColor Value) { FPen.Color = Value; }
    void SetPenWidth(int Value) { FPen.Width = Value; }
    void SetPenStyle(TPenStyle Value) { FPen.Style = Value; }
    void SetPenMode(TPenMode Value) { FPen.Mode = Value; }

    const TBrush &Brush() const { return FBrush; }
    // Setting the colour also makes the brush solid.
    void SetBrushColor(TColor Value);
    void SetBrushStyle(TBrushStyle Value) { FBrush.Style = Value; }

    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &Value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value) { FFontColor = Value; }

    TPoint PenPos() const { return FPenPos; }
    // Moves the pen without drawing; a line style's pattern starts afresh from here.
    void MoveTo(int X, int Y);

    // Draws from the pen position up to but not including (X, Y), then moves the pen there.
    // Consecutive LineTo calls continue the line style's pattern and are joined.
    virtual void LineTo(int X, int Y) = 0;
    // Joins the points in order as LineTo would (the last point's own pixel is left out); fewer
    // than two points draw nothing. The pen position is neither used nor moved.
    virtual void Polyline(std::span<const TPoint> Points) = 0;
    // A closed figure: the inside filled with the brush (when solid), the edges drawn with the
    // pen, both in the pen's mode.
    virtual void Polygon(std::span<const TPoint> Points) = 0;
    // Outlines the pixels Left..Right-1 x Top..Bottom-1 with the pen and fills the inside with the
    // brush (when solid).
    virtual void Rectangle(int Left, int Top, int Right, int Bottom) = 0;
    // Fills Left..Right-1 x Top..Bottom-1 with the brush colour, whatever the pen mode.
    virtual void FillRect(const TRect &Rect) = 0;
    // Puts the text's top-left corner at (X, Y) in the font colour; a solid brush fills the text
    // cell (TextExtent of the text) behind it.
    virtual void TextOut(int X, int Y, const QString &Text) = 0;
    // Width and height of a text in the current font.
    virtual TSize TextExtent(const QString &Text) = 0;

protected:
    // Called after the font changed, so that an implementation can drop what it measured.
    virtual void FontChanged() { }
    void SetPenPos(TPoint Value) { FPenPos = Value; }
    // Bumped by MoveTo: a new line begins (pattern restarts, no join with the previous one).
    int LineSerial() const { return FLineSerial; }

private:
    TPen FPen;
    TBrush FBrush;
    QFont FFont;
    TColor FFontColor = clBlack;
    TPoint FPenPos;
    int FLineSerial = 0;
};
