/*
 * Carries out the canvas calls through one QPainter, opened on the target device at construction
 * and held until the canvas is destroyed. That painter keeps its settings between calls, so each
 * drawing method sets the composition mode, pen or brush it depends on before it draws. Outlines
 * take theirs from UsePen, while fills and text choose plain source-over themselves. Text
 * placement and its background share one set of font metrics, which is built on demand and dropped
 * when the font changes.
 */
#include "platform/draw/PainterCanvas.h"

#include "platform/draw/Color.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace {

// The pen styles' runs in pixels (on, off, ...), as TImageCanvas draws them.
QList<qreal> DashRuns(TPenStyle style)
{
    switch (style) {
    case psDash:
        return {8, 4};
    case psDot:
        return {2, 2};
    case psDashDot:
        return {8, 3, 2, 3};
    case psDashDotDot:
        return {8, 3, 2, 3, 2, 3};
    default:
        return {};
    }
}

// A pixel's centre: lines run through the centres of the pixels they cover.
QPointF Centre(TPoint p)
{
    return {p.X + 0.5, p.Y + 0.5};
}

// Texts are measured on a plain image, whatever the device: the layout stays that of the
// bitmap, also in a vector picture or at another pixel ratio.
const QImage &MeasuringImage()
{
    static const QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

} // namespace

TPainterCanvas::TPainterCanvas(QPaintDevice &Device, int Width, int Height)
    : FWidth(Width)
    , FHeight(Height)
    , FPainter(std::make_unique<QPainter>(&Device))
{
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::TextAntialiasing, true);
    FPainter->setClipRect(QRect(0, 0, Width, Height));
}

TPainterCanvas::~TPainterCanvas() = default;

void TPainterCanvas::FontChanged()
{
    FMetrics.reset();
}

const QFontMetrics &TPainterCanvas::Metrics()
{
    if (!FMetrics)
        FMetrics.emplace(Font(), &MeasuringImage());
    return *FMetrics;
}

void TPainterCanvas::UseMode()
{
    // The raster operation gives NOT (source XOR destination), so drawing the same shape twice
    // brings the old pixels back.
    FPainter->setCompositionMode(Pen().Mode == pmNotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                        : QPainter::CompositionMode_SourceOver);
}

// Returns false for a clear pen and leaves the painter untouched, so the caller must skip the
// outline or set Qt::NoPen. On true the brush has been cleared too, so a fill brush must be set
// afterwards.
bool TPainterCanvas::UsePen()
{
    if (Pen().Style == psClear)
        return false;
    const int width = std::max(Pen().Width, 1);
    // Flat caps keep each dash at its stated length; square caps would lengthen the dashes and eat
    // into the gaps.
    QPen pen(ToQColor(Pen().Color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const QList<qreal> runs = DashRuns(Pen().Style);
    if (!runs.isEmpty()) {
        // Qt counts dashes in pen widths; the canvas counts them in pixels.
        QList<qreal> scaled;
        // With a pen 2 wide, psDash's 8 and 4 become 4 and 2, which Qt multiplies back to 8 and 4
        // pixels.
        for (qreal run : runs)
            scaled.append(run / width);
        pen.setDashPattern(scaled);
    }
    FPainter->setPen(pen);
    FPainter->setBrush(Qt::NoBrush);
    UseMode();
    return true;
}

void TPainterCanvas::LineTo(int X, int Y)
{
    const TPoint from = PenPos();
    if (UsePen())
        FPainter->drawLine(Centre(from), Centre({X, Y}));
    // The position moves even when a clear pen drew nothing, so the next segment starts in the
    // right place.
    SetPenPos({X, Y});
}

void TPainterCanvas::Polyline(std::span<const TPoint> Points)
{
    if (Points.size() < 2 || !UsePen())
        return;
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(Points.size()));
    for (const TPoint &p : Points)
        line.append(Centre(p));
    FPainter->drawPolyline(line);
}

void TPainterCanvas::Polygon(std::span<const TPoint> Points)
{
    if (Points.size() < 2)
        return;
    QPolygonF shape;
    shape.reserve(static_cast<qsizetype>(Points.size()));
    for (const TPoint &p : Points)
        shape.append(Centre(p));
    if (!UsePen())
        FPainter->setPen(Qt::NoPen);
    // UsePen returns before setting the mode when the pen is clear, yet the fill follows the pen
    // mode as well.
    UseMode();
    FPainter->setBrush(Brush().Style == bsSolid ? QBrush(ToQColor(Brush().Color))
                                                : QBrush(Qt::NoBrush));
    FPainter->drawPolygon(shape, Qt::OddEvenFill);
}

void TPainterCanvas::Rectangle(int Left, int Top, int Right, int Bottom)
{
    if (Right <= Left || Bottom <= Top)
        return;
    if (Brush().Style == bsSolid) {
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The fill stays one pixel inside the bounds: Rectangle(0, 0, 10, 5) fills columns 1 to 8
        // and rows 1 to 3. A thin pmNotXor outline therefore combines with the earlier picture,
        // not with the new fill.
        FPainter->fillRect(QRect(Left + 1, Top + 1, Right - Left - 2, Bottom - Top - 2),
                           ToQColor(Brush().Color));
    }
    if (UsePen())
        FPainter->drawRect(QRectF(Left + 0.5, Top + 0.5, Right - Left - 1, Bottom - Top - 1));
}

void TPainterCanvas::FillRect(const TRect &Rect)
{
    if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top)
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->fillRect(QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top),
                       ToQColor(Brush().Color));
}

void TPainterCanvas::TextOut(int X, int Y, const QString &Text)
{
    const TSize extent = TextExtent(Text);
    if (Brush().Style == bsSolid)
        FillRect({X, Y, X + extent.cx, Y + extent.cy});
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->setFont(Font());
    FPainter->setPen(ToQColor(FontColor()));
    // Y is the top of the text, but drawText expects the baseline: at Y = 10 with an ascent of 12
    // it is 22.
    FPainter->drawText(QPointF(X, Y + Metrics().ascent()), Text);
}

TSize TPainterCanvas::TextExtent(const QString &Text)
{
    const QFontMetrics &m = Metrics();
    return {m.horizontalAdvance(Text), m.height()};
}
