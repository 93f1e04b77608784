#pragma once
// A canvas over a QImage, without antialiasing. Lines, rectangles and fills are written straight
// into the image's pixels (exact coverage, pen modes, no per-call painter set-up); text and
// polygon fills go through QPainter.
//
// Drawing is complete once the canvas is destroyed or flushed: a FillRect waits for the next call,
// so that a Rectangle filled over it writes the covered pixels once instead of twice. The inside
// of such a Rectangle waits in its turn, and thin vertical lines drawn over it (a time grid) are
// written row by row together with it, while each row is in the cache, instead of column by
// column afterwards.

#include "platform/draw/Canvas.h"
#include "platform/draw/TextCache.h"

#include <QFontMetrics>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QPainter;

class TImageCanvas final : public TCanvas
{
public:
    // Draws into Image, which must outlive the canvas. An image that is not 32 bits per pixel is
    // converted to Format_RGB32 first; a shared image is detached. Text on a solid brush is
    // measured and drawn through Cache when one is given (it must outlive the canvas too).
    explicit TImageCanvas(QImage &Image, TTextCache *Cache = nullptr);
    ~TImageCanvas() override;
    TImageCanvas(const TImageCanvas &) = delete;
    TImageCanvas &operator=(const TImageCanvas &) = delete;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }

    void LineTo(int X, int Y) override;
    void Polyline(std::span<const TPoint> Points) override;
    void Polygon(std::span<const TPoint> Points) override;
    void Rectangle(int Left, int Top, int Right, int Bottom) override;
    void FillRect(const TRect &Rect) override;
    void TextOut(int X, int Y, const QString &Text) override;
    TSize TextExtent(const QString &Text) override;

    // Writes what is pending and ends the painter used for text and polygons, if one was begun.
    // Drawing may go on afterwards.
    void Flush();

protected:
    void FontChanged() override;

private:
    void Path(std::span<const TPoint> Points, bool Closed);
    // Writes the pending fill and the vertical lines queued over it.
    void FlushPending();
    // Queues a thin, copied line From..To in colour Rgb and the dash pattern Mask/Period (bit k
    // for pixel k of each period, from From on) over the pending fill, when it can wait: vertical,
    // downward, right of those queued before. False when it must be drawn now.
    bool QueueColumn(TPoint From, TPoint To, std::uint32_t Rgb, std::uint32_t Mask, int Period);
    // Whether Rect shares no pixel with the pending fill and queued lines.
    bool ClearOfPending(const TRect &Rect) const;
    QPainter &Painter();
    const QFontMetrics &Metrics();
    const QString &FontKey();
    TSize Measure(const QString &Text);
    // Copies a picture into the image with its top-left corner at (X, Y), clipped.
    void Blit(const QImage &Picture, int X, int Y);
    // The pixel value of a colour; palette colours are looked up once per canvas and colour.
    struct ColorCache
    {
        bool Valid = false;
        TColor Color = 0;
        std::uint32_t Rgb = 0;
    };
    static std::uint32_t CachedRgb(ColorCache &Cache, TColor Color);
    std::uint32_t PenRgb();
    std::uint32_t BrushRgb();

    QImage &FImage;
    std::uint32_t *FBits = nullptr;
    std::int64_t FStride = 0; // pixels per row
    int FWidth = 0;
    int FHeight = 0;
    std::unique_ptr<QPainter> FPainter;
    std::optional<QFontMetrics> FMetrics;
    TTextCache *FCache = nullptr;
    QString FFontKey; // empty until asked for
    ColorCache FPenRgb;
    ColorCache FBrushRgb;
    struct PendingFill
    {
        bool Active = false;
        TRect Rect;
        std::uint32_t Rgb = 0;
    };
    PendingFill FPendingFill;
    // Vertical lines waiting over the pending fill, grouped by what they draw per row; their x
    // strictly increase in the order queued, so no two overlap and the groups' order is free.
    struct ColumnGroup
    {
        int Top = 0, Bottom = 0; // rows, Bottom excluded; the pattern starts at Top
        std::uint32_t Rgb = 0;
        std::uint32_t Mask = 0;
        int Period = 1;
        int Count = 0;
        std::array<int, 256> X {};
    };
    static constexpr int MaxColumnGroups = 4;
    std::array<ColumnGroup, MaxColumnGroups> FColumns;
    int FColumnGroups = 0;
    int FLastColumnX = 0;
    TRect FPendingBox {}; // holds the pending fill and the queued lines
    // LineTo continues the pattern and joins when nothing moved the pen since the last LineTo.
    std::int64_t FLinePattern = 0;
    int FLineSerial = -1;
    TPoint FLineEnd;
};
