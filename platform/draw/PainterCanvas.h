#pragma once
// A canvas over any Qt paint device through QPainter: an SVG generator (vector pictures with text
// as text) or an image with a device pixel ratio above 1 (drawn at device resolution). It
// follows TImageCanvas's coverage in logical pixels: a line covers the pixels from its start up
// to its end, a rectangle's outline lies on its outermost pixels, text cells start at their
// top-left corner. Texts are measured as on a plain image, so that a picture is laid out as the
// bitmap is.

#include "platform/draw/Canvas.h"

#include <QFontMetrics>

#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;

class TPainterCanvas final : public TCanvas
{
public:
    // Draws on Device, which must outlive the canvas, as a surface of Width x Height logical
    // pixels. Drawing is complete once the canvas is destroyed.
    TPainterCanvas(QPaintDevice &Device, int Width, int Height);
    ~TPainterCanvas() override;
    TPainterCanvas(const TPainterCanvas &) = delete;
    TPainterCanvas &operator=(const TPainterCanvas &) = delete;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }

    void LineTo(int X, int Y) override;
    void Polyline(std::span<const TPoint> Points) override;
    void Polygon(std::span<const TPoint> Points) override;
    void Rectangle(int Left, int Top, int Right, int Bottom) override;
    void FillRect(const TRect &Rect) override;
    void TextOut(int X, int Y, const QString &Text) override;
    TSize TextExtent(const QString &Text) override;

protected:
    void FontChanged() override;

private:
    // Sets the painter's pen from Pen() (none for psClear) and its mode.
    bool UsePen();
    void UseMode();
    const QFontMetrics &Metrics();

    int FWidth;
    int FHeight;
    std::unique_ptr<QPainter> FPainter;
    std::optional<QFontMetrics> FMetrics;
};
