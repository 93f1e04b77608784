#pragma once
// A canvas that draws nothing and records every drawing call with the pen and brush in force, so
// that tests can check exact coordinates. Text is measured with fixed cell sizes.

#include "platform/draw/Canvas.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

struct TCanvasCall
{
    enum TKind { Line, Polyline, Polygon, Rectangle, FillRect, TextOut };
    TKind Kind = Line;
    TPen Pen;
    TBrush Brush;
    std::vector<TPoint> Points; // Line: from, to; Polyline / Polygon: the points
    TRect Rect;                 // Rectangle, FillRect; Text: the text cell
    QString Text;
    TColor FontColor = clBlack; // TextOut
    bool Bold = false;          // TextOut: the font's weight
};

class TRecordingCanvas final : public TCanvas
{
public:
    TRecordingCanvas(int Width, int Height, int CharWidth = 6, int CharHeight = 13)
        : FWidth(Width)
        , FHeight(Height)
        , FCharWidth(CharWidth)
        , FCharHeight(CharHeight)
    {
    }

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }

    void LineTo(int X, int Y) override
    {
        Record(TCanvasCall::Line).Points = {PenPos(), {X, Y}};
        SetPenPos({X, Y});
    }
    void Polyline(std::span<const TPoint> Points) override
    {
        Record(TCanvasCall::Polyline).Points.assign(Points.begin(), Points.end());
    }
    void Polygon(std::span<const TPoint> Points) override
    {
        Record(TCanvasCall::Polygon).Points.assign(Points.begin(), Points.end());
    }
    void Rectangle(int Left, int Top, int Right, int Bottom) override
    {
        Record(TCanvasCall::Rectangle).Rect = {Left, Top, Right, Bottom};
    }
    void FillRect(const TRect &Rect) override { Record(TCanvasCall::FillRect).Rect = Rect; }
    void TextOut(int X, int Y, const QString &Text) override
    {
        const TSize e = TextExtent(Text);
        TCanvasCall &c = Record(TCanvasCall::TextOut);
        // Coordinates may come saturated at the int range: the cell's far edge stays within it.
        const auto end = [](int from, int size) {
            return static_cast<int>(std::min<std::int64_t>(std::int64_t {from} + size, INT_MAX));
        };
        c.Rect = {X, Y, end(X, e.cx), end(Y, e.cy)};
        c.Text = Text;
        c.FontColor = FontColor();
        c.Bold = Font().bold();
    }
    TSize TextExtent(const QString &Text) override
    {
        return {static_cast<int>(Text.size()) * FCharWidth, FCharHeight};
    }

    // The recorded calls of one kind, in order.
    std::vector<TCanvasCall> Of(TCanvasCall::TKind Kind) const
    {
        std::vector<TCanvasCall> out;
        for (const TCanvasCall &c : Calls)
            if (c.Kind == Kind)
                out.push_back(c);
        return out;
    }

    std::vector<TCanvasCall> Calls;

private:
    TCanvasCall &Record(TCanvasCall::TKind Kind)
    {
        Calls.push_back({Kind, Pen(), Brush(), {}, {}, {}});
        return Calls.back();
    }

    int FWidth;
    int FHeight;
    int FCharWidth;
    int FCharHeight;
};
