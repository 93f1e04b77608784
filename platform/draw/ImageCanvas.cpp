#include "platform/draw/ImageCanvas.h"

#include "platform/Numeric.h"
#include "platform/draw/Color.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Which pixels along a line a pen style draws: bit k of Mask for pixel k of each Period.
struct DashPattern
{
    std::uint32_t Mask = 0;
    int Period = 1;
};

constexpr DashPattern MakePattern(std::initializer_list<int> runs)
{
    DashPattern p;
    int pos = 0;
    bool on = true;
    for (int run : runs) {
        for (int k = 0; k < run; ++k, ++pos)
            if (on)
                p.Mask |= 1u << pos;
        on = !on;
    }
    p.Period = pos;
    return p;
}

// Runs in pixels: on, off, on, off, ...
constexpr DashPattern DashPatterns[] = {
    MakePattern({1}),                // psSolid
    MakePattern({8, 4}),             // psDash
    MakePattern({2, 2}),             // psDot
    MakePattern({8, 3, 2, 3}),       // psDashDot
    MakePattern({8, 3, 2, 3, 2, 3}), // psDashDotDot
};
static_assert(std::size(DashPatterns) == psDashDotDot + 1);

bool IsDashed(TPenStyle style)
{
    return style >= psDash && style <= psDashDotDot;
}

struct CopyPixel
{
    std::uint32_t Color;
    void operator()(std::uint32_t &p) const { p = Color; }
};

// NOT (pen XOR pixel) on the colour bits; the alpha byte stays, so drawing twice restores.
struct NotXorPixel
{
    std::uint32_t Color;
    void operator()(std::uint32_t &p) const
    {
        p = (~(p ^ Color) & 0x00FFFFFFu) | (p & 0xFF000000u);
    }
};

struct Raster
{
    std::uint32_t *Bits;
    std::int64_t Stride;
    int W;
    int H;
    std::uint32_t *At(std::int64_t x, std::int64_t y) const { return Bits + y * Stride + x; }
};

// Far beyond any image yet small enough that the stepping arithmetic below fits in 64 bits.
constexpr std::int64_t CoordLimit = std::int64_t {1} << 24;

// Cuts a segment to the square +-CoordLimit (Liang-Barsky). Only segments reaching that far are
// moved, and then only where no pixel of an image can lie. False when nothing is left.
bool CoarseClip(std::int64_t &x0, std::int64_t &y0, std::int64_t &x1, std::int64_t &y1)
{
    const auto inside = [](std::int64_t v) { return v >= -CoordLimit && v <= CoordLimit; };
    if (inside(x0) && inside(y0) && inside(x1) && inside(y1))
        return true;
    const Extended dx = static_cast<Extended>(x1 - x0);
    const Extended dy = static_cast<Extended>(y1 - y0);
    Extended t0 = 0;
    Extended t1 = 1;
    const auto edge = [&](Extended p, Extended q) {
        if (p == 0)
            return q >= 0;
        const Extended r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        return t0 <= t1;
    };
    const Extended lim = static_cast<Extended>(CoordLimit);
    if (!edge(-dx, static_cast<Extended>(x0) + lim) || !edge(dx, lim - static_cast<Extended>(x0))
        || !edge(-dy, static_cast<Extended>(y0) + lim)
        || !edge(dy, lim - static_cast<Extended>(y0)))
        return false;
    const auto at = [](std::int64_t a, Extended d, Extended t) {
        return std::clamp<std::int64_t>(Round(static_cast<Extended>(a) + d * t), -CoordLimit,
                                        CoordLimit);
    };
    const std::int64_t nx0 = at(x0, dx, t0), ny0 = at(y0, dy, t0);
    const std::int64_t nx1 = at(x0, dx, t1), ny1 = at(y0, dy, t1);
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return true;
}

// The steps of a line from (x0, y0) toward (x1, y1), the end excluded: step i lies at major
// coordinate M0 + i * sM and minor coordinate m0 + sm * floor((2 i dm + n) / 2n), the nearest
// pixel to the ideal line. Only steps whose pixels can touch the raster are kept.
struct LineSteps
{
    bool XMajor = true;
    std::int64_t N = 0;  // steps (pixels along the major axis)
    std::int64_t Dm = 0; // |minor delta|
    std::int64_t M0 = 0, m0 = 0;
    int SM = 1, Sm = 1;
    std::int64_t First = 0, Last = -1; // visible steps, inclusive
};

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Steps whose minor coordinate lies in [lo, hi].
void ClipMinor(LineSteps &s, std::int64_t lo, std::int64_t hi)
{
    const std::int64_t qlo = s.Sm > 0 ? lo - s.m0 : s.m0 - hi;
    const std::int64_t qhi = s.Sm > 0 ? hi - s.m0 : s.m0 - lo;
    if (s.Dm == 0) {
        if (qlo > 0 || qhi < 0)
            s.Last = s.First - 1;
        return;
    }
    // q(i) >= qlo  <=>  i >= ceil((2 qlo - 1) n / 2dm);  q(i) <= qhi  <=>  i < (2 qhi + 1) n / 2dm
    s.First = std::max(s.First, CeilDiv((2 * qlo - 1) * s.N, 2 * s.Dm));
    s.Last = std::min(s.Last, CeilDiv((2 * qhi + 1) * s.N, 2 * s.Dm) - 1);
}

// Steps of From..To that can put a pixel on the raster, the pen reaching `below` pixels before
// and `above` after the line's minor coordinate.
LineSteps StepsFor(const Raster &r, TPoint from, TPoint to, int below, int above)
{
    LineSteps s;
    std::int64_t x0 = from.X, y0 = from.Y, x1 = to.X, y1 = to.Y;
    if (!CoarseClip(x0, y0, x1, y1))
        return s;
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    s.XMajor = std::abs(dx) >= std::abs(dy);
    s.N = std::max(std::abs(dx), std::abs(dy));
    if (s.N == 0)
        return s;
    s.Dm = s.XMajor ? std::abs(dy) : std::abs(dx);
    s.M0 = s.XMajor ? x0 : y0;
    s.m0 = s.XMajor ? y0 : x0;
    s.SM = (s.XMajor ? dx : dy) < 0 ? -1 : 1;
    s.Sm = (s.XMajor ? dy : dx) < 0 ? -1 : 1;
    s.First = 0;
    s.Last = s.N - 1;
    // Every pixel of a line lies within the box of its ends: with both ends on the raster
    // nothing needs cutting (the usual case, and free of divisions).
    const auto onRaster
        = [&](std::int64_t x, std::int64_t y) { return x >= 0 && x < r.W && y >= 0 && y < r.H; };
    if (onRaster(x0, y0) && onRaster(x1, y1))
        return s;
    const std::int64_t majorSize = s.XMajor ? r.W : r.H;
    const std::int64_t minorSize = s.XMajor ? r.H : r.W;
    if (s.SM > 0) {
        s.First = std::max<std::int64_t>(s.First, -s.M0);
        s.Last = std::min<std::int64_t>(s.Last, majorSize - 1 - s.M0);
    } else {
        s.First = std::max<std::int64_t>(s.First, s.M0 - (majorSize - 1));
        s.Last = std::min<std::int64_t>(s.Last, s.M0);
    }
    ClipMinor(s, -above, minorSize - 1 + below);
    return s;
}

// A run of pixels in one colour, 16 at a time (the plain loop is not vectorised at -O2, and fills
// are most of a frame's cost).
void FillRun(std::uint32_t *p, std::int64_t n, std::uint32_t color)
{
    std::int64_t k = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(color));
    for (; k + 16 <= n; k += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + k), v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + k + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + k + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + k + 12), v);
    }
#endif
    for (; k < n; ++k)
        p[k] = color;
}

void FillPixels(const Raster &r, const TRect &rect, std::uint32_t color)
{
    const int left = std::max(rect.Left, 0), right = std::min(rect.Right, r.W);
    const int top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, r.H);
    if (left >= right)
        return;
    // Narrow ones (a wide pen's runs, its corners) are mostly rows of a few pixels.
    if (right - left <= 4) {
        for (int y = top; y < bottom; ++y) {
            std::uint32_t *p = r.At(left, y);
            for (int x = 0; x < right - left; ++x)
                p[x] = color;
        }
        return;
    }
    for (int y = top; y < bottom; ++y)
        FillRun(r.At(left, y), right - left, color);
}

// Where a line's first visible step lies: its coordinates and the error term (in units of
// 1/(2N)) that decides when the minor coordinate moves next.
struct StepState
{
    std::int64_t Major, Minor, Rem;
};

StepState FirstVisibleStep(const LineSteps &s)
{
    std::int64_t q = 0, rem = s.N;
    if (s.First > 0) {
        const std::int64_t e = s.First * 2 * s.Dm + s.N;
        q = e / (2 * s.N);
        rem = e % (2 * s.N);
    }
    return {s.M0 + s.SM * s.First, s.m0 + s.Sm * q, rem};
}

// Walks the visible steps, handing Plot(major, minor) every step the pattern draws.
template<typename Plot>
void Walk(const LineSteps &s, DashPattern pattern, std::int64_t pos, Plot plot)
{
    const std::int64_t twoN = 2 * s.N, twoDm = 2 * s.Dm;
    auto [major, minor, rem] = FirstVisibleStep(s);
    const bool solid = pattern.Period == 1;
    int k = solid ? 0 : static_cast<int>((pos + s.First) % pattern.Period);
    for (std::int64_t i = s.First; i <= s.Last; ++i) {
        if (solid || (pattern.Mask >> k & 1u))
            plot(major, minor);
        if (!solid && ++k == pattern.Period)
            k = 0;
        major += s.SM;
        rem += twoDm;
        if (rem >= twoN) {
            rem -= twoN;
            minor += s.Sm;
        }
    }
}

// A run of N pixels from p, Step apart; plain copies four stores at a time.
template<typename Op> void PlotRun(std::uint32_t *p, std::int64_t n, std::int64_t step, Op op)
{
    std::int64_t k = 0;
    if constexpr (std::is_same_v<Op, CopyPixel>) {
        for (; k + 4 <= n; k += 4, p += 4 * step) {
            p[0] = op.Color;
            p[step] = op.Color;
            p[2 * step] = op.Color;
            p[3 * step] = op.Color;
        }
    }
    for (; k < n; ++k, p += step)
        op(*p);
}

// A solid line as runs of steps sharing their minor coordinate: one division per run instead of a
// decision per pixel. Run(from, minor, length) gets the run's lowest major coordinate.
template<typename RunFn> void SolidRuns(const LineSteps &s, RunFn Run)
{
    const std::int64_t twoN = 2 * s.N, twoDm = 2 * s.Dm;
    auto [major, minor, rem] = FirstVisibleStep(s);
    for (std::int64_t left = s.Last - s.First + 1; left > 0;) {
        // Steps until the minor coordinate moves: the least j with rem + j 2dm >= 2n.
        // Coordinates are within 2^24 (CoarseClip), so this fits 32 bits, whose division is
        // cheaper; a minor distance of one (curves between neighbouring columns) needs none.
        std::int64_t run = left;
        if (s.Dm > 0) {
            const auto toMove = static_cast<std::uint32_t>(twoN - rem + twoDm - 1);
            run = std::min<std::int64_t>(
                left, s.Dm == 1 ? toMove >> 1 : toMove / static_cast<std::uint32_t>(twoDm));
        }
        Run(s.SM > 0 ? major : major - run + 1, minor, run);
        major += s.SM * run;
        rem += run * twoDm;
        left -= run;
        if (rem >= twoN) {
            rem -= twoN;
            minor += s.Sm;
        }
    }
}

// Op on every pixel of a rectangle, clipped.
template<typename Op> void PlotRect(const Raster &r, TRect rect, Op op)
{
    if constexpr (std::is_same_v<Op, CopyPixel>) {
        FillPixels(r, rect, op.Color);
    } else {
        rect = {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, r.W),
                std::min(rect.Bottom, r.H)};
        for (int y = rect.Top; y < rect.Bottom; ++y)
            for (int x = rect.Left; x < rect.Right; ++x)
                op(*r.At(x, y));
    }
}

// The runs an axis-parallel line's pattern draws (its "on" stretches), as Run(from, minor,
// length) with the run's lowest major coordinate.
template<typename RunFn>
void DashedStraightRuns(const LineSteps &s, DashPattern pattern, std::int64_t pos, RunFn Run)
{
    // From each phase, the pixels up to the end of its run within the period, worked out once a
    // line: grid lines are mostly runs of two, and a scan and a division per run cost more than
    // the pixels.
    std::array<int, 32> same {};
    for (int k = pattern.Period - 1; k >= 0; --k) {
        const bool continues = k + 1 < pattern.Period
            && ((pattern.Mask >> (k + 1) & 1u) != 0) == ((pattern.Mask >> k & 1u) != 0);
        same[static_cast<std::size_t>(k)]
            = continues ? same[static_cast<std::size_t>(k) + 1] + 1 : 1;
    }
    int k = static_cast<int>((pos + s.First) % pattern.Period);
    for (std::int64_t i = s.First; i <= s.Last;) {
        const std::int64_t n
            = std::min<std::int64_t>(same[static_cast<std::size_t>(k)], s.Last - i + 1);
        if ((pattern.Mask >> k & 1u) != 0) {
            const std::int64_t major = s.M0 + s.SM * i;
            Run(s.SM > 0 ? major : major - n + 1, s.m0, n);
        }
        i += n;
        k += static_cast<int>(n); // within the run, so at most the period
        if (k == pattern.Period)
            k = 0;
    }
}

// Runs where they pay: solid lines from about three pixels a run (steeper diagonals go pixel by
// pixel), and dashed lines along an axis (grid and limit lines). False when neither applies.
template<typename RunFn>
bool DrawAsRuns(const LineSteps &s, DashPattern pattern, std::int64_t pos, RunFn Run)
{
    if (pattern.Period == 1 && s.N >= 3 * s.Dm) {
        SolidRuns(s, Run);
        return true;
    }
    if (s.Dm == 0) {
        DashedStraightRuns(s, pattern, pos, Run);
        return true;
    }
    return false;
}

// A one-pixel line; the steps are clipped, so no pixel needs a bounds test.
template<typename Op>
void ThinLine(const Raster &r, const LineSteps &s, Op op, DashPattern pattern, std::int64_t pos)
{
    const auto run = [&](std::int64_t from, std::int64_t minor, std::int64_t n) {
        if (s.XMajor)
            PlotRun(r.At(from, minor), n, 1, op);
        else
            PlotRun(r.At(minor, from), n, r.Stride, op);
    };
    if (DrawAsRuns(s, pattern, pos, run))
        return;
    if (s.XMajor)
        Walk(s, pattern, pos, [&](std::int64_t x, std::int64_t y) { op(*r.At(x, y)); });
    else
        Walk(s, pattern, pos, [&](std::int64_t y, std::int64_t x) { op(*r.At(x, y)); });
}

// A wide line: a span across the minor axis at each step, clipped pixel by pixel; in runs, one
// rectangle per run.
template<typename Op>
void WideLine(const Raster &r, const LineSteps &s, Op op, DashPattern pattern, std::int64_t pos,
              int below, int above)
{
    const auto run = [&](std::int64_t from, std::int64_t minor, std::int64_t n) {
        // Runs lie within the raster along the major axis and near it across (StepsFor).
        const int a = static_cast<int>(from), b = static_cast<int>(from + n);
        const int lo = static_cast<int>(minor - below), hi = static_cast<int>(minor + above + 1);
        PlotRect(r, s.XMajor ? TRect {a, lo, b, hi} : TRect {lo, a, hi, b}, op);
    };
    if (DrawAsRuns(s, pattern, pos, run))
        return;
    const std::int64_t minorSize = s.XMajor ? r.H : r.W;
    Walk(s, pattern, pos, [&](std::int64_t major, std::int64_t minor) {
        const std::int64_t lo = std::max<std::int64_t>(minor - below, 0);
        const std::int64_t hi = std::min<std::int64_t>(minor + above, minorSize - 1);
        for (std::int64_t m = lo; m <= hi; ++m)
            op(s.XMajor ? *r.At(major, m) : *r.At(m, major));
    });
}

// Fills Outer except where Inner covers it.
void FillAround(const Raster &r, const TRect &outer, const TRect &inner, std::uint32_t color)
{
    const TRect in {std::clamp(inner.Left, outer.Left, outer.Right),
                    std::clamp(inner.Top, outer.Top, outer.Bottom),
                    std::clamp(inner.Right, outer.Left, outer.Right),
                    std::clamp(inner.Bottom, outer.Top, outer.Bottom)};
    if (in.Left >= in.Right || in.Top >= in.Bottom) {
        FillPixels(r, outer, color);
        return;
    }
    FillPixels(r, {outer.Left, outer.Top, outer.Right, in.Top}, color);
    FillPixels(r, {outer.Left, in.Bottom, outer.Right, outer.Bottom}, color);
    FillPixels(r, {outer.Left, in.Top, in.Left, in.Bottom}, color);
    FillPixels(r, {in.Right, in.Top, outer.Right, in.Bottom}, color);
}

// The pen as the pixel loops use it, decoded once per drawing call.
struct PenDraw
{
    bool Visible;
    int Width;
    int Below, Above; // pixels a wide pen reaches across the line
    DashPattern Pattern;
    std::uint32_t Color;
    bool NotXor;
};

PenDraw Decode(const TPen &pen, std::uint32_t color)
{
    const int width = std::max(pen.Width, 1);
    return {pen.Style != psClear,
            width,
            (width - 1) / 2,
            width / 2,
            IsDashed(pen.Style) ? DashPatterns[pen.Style] : DashPatterns[0],
            color,
            pen.Mode == pmNotXor};
}

// The phase of the line style after From..To, begun at phase Pos.
std::int64_t PatternAfter(const PenDraw &pen, TPoint From, TPoint To, std::int64_t Pos)
{
    if (pen.Pattern.Period <= 1)
        return Pos;
    const std::int64_t n = std::max(std::llabs(static_cast<std::int64_t>(To.X) - From.X),
                                    std::llabs(static_cast<std::int64_t>(To.Y) - From.Y));
    return (Pos + n % pen.Pattern.Period) % pen.Pattern.Period;
}

// A thin solid copied segment at most one column wide with both ends on the raster (the strokes
// of an adaptive curve and the joins between its columns) is one or two vertical runs: the first
// (N + 1) / 2 of its N pixels in From's column, the rest in the next, as the general stepping
// finds them but without its set-up, which costs more than these few pixels. False when the
// segment is not of this kind.
bool DrawSteepThin(const Raster &r, TPoint From, TPoint To, std::uint32_t Color)
{
    const auto onRaster = [&](TPoint p) { return p.X >= 0 && p.X < r.W && p.Y >= 0 && p.Y < r.H; };
    if (!onRaster(From) || !onRaster(To))
        return false;
    const int dx = To.X - From.X; // both ends on the raster: no overflow
    if (dx < -1 || dx > 1)
        return false;
    const int dy = To.Y - From.Y;
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0)
        return true;
    const int first = dx == 0 || n == 1 ? n : (n + 1) / 2;
    const int lowest = dy > 0 ? From.Y : From.Y - first + 1;
    PlotRun(r.At(From.X, lowest), first, r.Stride, CopyPixel {Color});
    if (first < n)
        PlotRun(r.At(To.X, dy > 0 ? From.Y + first : To.Y + 1), n - first, r.Stride,
                CopyPixel {Color});
    return true;
}

// Draws From..To (To excluded); Join fills the corner a wide pen leaves at From. PatternPos
// carries the line style's phase from one segment to the next.
void DrawSegment(const Raster &r, const PenDraw &pen, TPoint From, TPoint To, bool Join,
                 std::int64_t &PatternPos)
{
    // A wide pen's corner: the square it covers at the joint (not in pmNotXor, where the overlap
    // would cancel itself out).
    if (Join && pen.Width > 1 && !pen.NotXor)
        FillPixels(r,
                   {From.X - pen.Below, From.Y - pen.Below, From.X + pen.Above + 1,
                    From.Y + pen.Above + 1},
                   pen.Color);
    if (pen.Width == 1 && !pen.NotXor && pen.Pattern.Period == 1
        && DrawSteepThin(r, From, To, pen.Color))
        return;
    const LineSteps s = StepsFor(r, From, To, pen.Below, pen.Above);
    if (s.First <= s.Last) {
        const auto draw = [&](auto op) {
            if (pen.Width == 1)
                ThinLine(r, s, op, pen.Pattern, PatternPos);
            else
                WideLine(r, s, op, pen.Pattern, PatternPos, pen.Below, pen.Above);
        };
        if (pen.NotXor)
            draw(NotXorPixel {pen.Color});
        else
            draw(CopyPixel {pen.Color});
    }
    PatternPos = PatternAfter(pen, From, To, PatternPos);
}

std::uint32_t Rgb(TColor c)
{
    return ToQColor(c).rgb() | 0xFF000000u;
}

} // namespace

TImageCanvas::TImageCanvas(QImage &Image, TTextCache *Cache)
    : FImage(Image)
    , FCache(Cache)
{
    const QImage::Format f = FImage.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32
        && f != QImage::Format_ARGB32_Premultiplied)
        FImage.convertTo(QImage::Format_RGB32);
    FWidth = FImage.width();
    FHeight = FImage.height();
    FBits = reinterpret_cast<std::uint32_t *>(FImage.bits()); // detaches a shared image
    FStride = FImage.bytesPerLine() / 4;
}

TImageCanvas::~TImageCanvas()
{
    Flush();
}

void TImageCanvas::Flush()
{
    FlushPending();
    FPainter.reset();
}

void TImageCanvas::FlushPending()
{
    const Raster r {FBits, FStride, FWidth, FHeight};
    if (FColumnGroups == 0) {
        if (FPendingFill.Active)
            FillPixels(r, FPendingFill.Rect, FPendingFill.Rgb);
        FPendingFill.Active = false;
        return;
    }
    // Row by row: the fill's span, then the pixels each group of lines draws on that row.
    const TRect fill = FPendingFill.Rect;
    const int left = std::max(fill.Left, 0), right = std::min(fill.Right, FWidth);
    const int top = std::max(FPendingBox.Top, 0), bottom = std::min(FPendingBox.Bottom, FHeight);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t *row = r.At(0, y);
        if (y >= fill.Top && y < fill.Bottom && left < right)
            FillRun(row + left, right - left, FPendingFill.Rgb);
        for (int g = 0; g < FColumnGroups; ++g) {
            const ColumnGroup &c = FColumns[static_cast<std::size_t>(g)];
            if (y < c.Top || y >= c.Bottom || (c.Mask >> ((y - c.Top) % c.Period) & 1u) == 0)
                continue;
            for (int k = 0; k < c.Count; ++k)
                row[c.X[static_cast<std::size_t>(k)]] = c.Rgb;
        }
    }
    FPendingFill.Active = false;
    FColumnGroups = 0;
}

bool TImageCanvas::QueueColumn(TPoint From, TPoint To, std::uint32_t Rgb, std::uint32_t Mask,
                               int Period)
{
    if (!FPendingFill.Active || From.X != To.X || To.Y <= From.Y || From.X < 0 || From.X >= FWidth
        || From.Y < -CoordLimit || To.Y > CoordLimit
        || (FColumnGroups > 0 && From.X <= FLastColumnX))
        return false;
    ColumnGroup *group = nullptr;
    for (int g = 0; g < FColumnGroups; ++g) {
        ColumnGroup &c = FColumns[static_cast<std::size_t>(g)];
        if (c.Top == From.Y && c.Bottom == To.Y && c.Rgb == Rgb && c.Mask == Mask
            && c.Period == Period && c.Count < static_cast<int>(c.X.size()))
            group = &c;
    }
    if (!group) {
        if (FColumnGroups == MaxColumnGroups)
            return false;
        group = &FColumns[static_cast<std::size_t>(FColumnGroups++)];
        *group = {};
        group->Top = From.Y;
        group->Bottom = To.Y;
        group->Rgb = Rgb;
        group->Mask = Mask;
        group->Period = Period;
    }
    group->X[static_cast<std::size_t>(group->Count++)] = From.X;
    FLastColumnX = From.X;
    FPendingBox = {std::min(FPendingBox.Left, From.X), std::min(FPendingBox.Top, From.Y),
                   std::max(FPendingBox.Right, From.X + 1), std::max(FPendingBox.Bottom, To.Y)};
    return true;
}

bool TImageCanvas::ClearOfPending(const TRect &Rect) const
{
    if (!FPendingFill.Active)
        return true;
    return Rect.Right <= FPendingBox.Left || Rect.Left >= FPendingBox.Right
        || Rect.Bottom <= FPendingBox.Top || Rect.Top >= FPendingBox.Bottom;
}

QPainter &TImageCanvas::Painter()
{
    if (!FPainter) {
        FPainter = std::make_unique<QPainter>(&FImage);
        FPainter->setRenderHint(QPainter::Antialiasing, false);
    }
    return *FPainter;
}

std::uint32_t TImageCanvas::CachedRgb(ColorCache &Cache, TColor Color)
{
    if (!Cache.Valid || Cache.Color != Color)
        Cache = {true, Color, Rgb(Color)};
    return Cache.Rgb;
}

std::uint32_t TImageCanvas::PenRgb()
{
    return CachedRgb(FPenRgb, Pen().Color);
}

std::uint32_t TImageCanvas::BrushRgb()
{
    return CachedRgb(FBrushRgb, Brush().Color);
}

void TImageCanvas::FontChanged()
{
    FMetrics.reset();
    FFontKey.clear();
}

const QString &TImageCanvas::FontKey()
{
    if (FFontKey.isEmpty())
        FFontKey = Font().key();
    return FFontKey;
}

const QFontMetrics &TImageCanvas::Metrics()
{
    if (!FMetrics)
        FMetrics.emplace(Font(), &FImage);
    return *FMetrics;
}

void TImageCanvas::LineTo(int X, int Y)
{
    const bool continues = FLineSerial == LineSerial() && FLineEnd == PenPos();
    if (!continues)
        FLinePattern = 0;
    const PenDraw pen = Decode(Pen(), PenRgb());
    const bool thinCopy = pen.Visible && pen.Width == 1 && !pen.NotXor;
    if (!continues && thinCopy
        && QueueColumn(PenPos(), {X, Y}, pen.Color, pen.Pattern.Mask, pen.Pattern.Period)) {
        FLinePattern = PatternAfter(pen, PenPos(), {X, Y}, FLinePattern);
    } else {
        FlushPending();
        if (pen.Visible && FBits)
            DrawSegment(Raster {FBits, FStride, FWidth, FHeight}, pen, PenPos(), {X, Y}, continues,
                        FLinePattern);
    }
    SetPenPos({X, Y});
    FLineSerial = LineSerial();
    FLineEnd = {X, Y};
}

void TImageCanvas::Path(std::span<const TPoint> Points, bool Closed)
{
    const PenDraw pen = Decode(Pen(), PenRgb());
    if (!pen.Visible || FBits == nullptr)
        return;
    const Raster r {FBits, FStride, FWidth, FHeight};
    std::int64_t pattern = 0;
    const std::size_t n = Points.size();
    for (std::size_t k = 0; k + 1 < n; ++k)
        DrawSegment(r, pen, Points[k], Points[k + 1], k > 0, pattern);
    if (Closed && n > 2)
        DrawSegment(r, pen, Points[n - 1], Points[0], true, pattern);
}

void TImageCanvas::Polyline(std::span<const TPoint> Points)
{
    FlushPending();
    Path(Points, false);
}

void TImageCanvas::Polygon(std::span<const TPoint> Points)
{
    FlushPending();
    if (Points.size() < 2 || FBits == nullptr)
        return;
    if (Brush().Style == bsSolid) {
        QPolygon poly;
        poly.reserve(static_cast<qsizetype>(Points.size()));
        for (const TPoint &p : Points)
            poly.append(QPoint(p.X, p.Y));
        QPainter &painter = Painter();
        painter.save();
        painter.setCompositionMode(Pen().Mode == pmNotXor
                                       ? QPainter::RasterOp_NotSourceXorDestination
                                       : QPainter::CompositionMode_SourceOver);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(Brush().Color));
        painter.drawPolygon(poly, Qt::OddEvenFill);
        painter.restore();
    }
    Path(Points, true);
}

void TImageCanvas::Rectangle(int Left, int Top, int Right, int Bottom)
{
    if (Right <= Left || Bottom <= Top || FBits == nullptr)
        return;
    const TRect inside {Left + 1, Top + 1, Right - 1, Bottom - 1};
    bool insideWaits = false;
    if (Brush().Style == bsSolid) {
        if (FColumnGroups > 0)
            FlushPending();
        // A fill still pending under the rectangle is only written around its inside, and the
        // inside then waits in its place, for lines drawn over it (a one-pixel outline lies
        // around it).
        insideWaits = FPendingFill.Active && Pen().Width <= 1;
        if (FPendingFill.Active)
            FillAround(Raster {FBits, FStride, FWidth, FHeight}, FPendingFill.Rect, inside,
                       FPendingFill.Rgb);
        FPendingFill = {true, inside, BrushRgb()};
        FPendingBox = inside;
    }
    if (!insideWaits)
        FlushPending();
    const TPoint corners[]
        = {{Left, Top}, {Right - 1, Top}, {Right - 1, Bottom - 1}, {Left, Bottom - 1}};
    Path(corners, true);
}

void TImageCanvas::FillRect(const TRect &Rect)
{
    FlushPending();
    if (FBits) {
        FPendingFill = {true, Rect, BrushRgb()};
        FPendingBox = Rect;
    }
}

void TImageCanvas::TextOut(int X, int Y, const QString &Text)
{
    if (FBits == nullptr)
        return;
    if (FCache && Brush().Style == bsSolid) {
        TTextCache::TCell &cell = FCache->Cell(FontKey(), Text);
        if (!cell.Measured) {
            cell.Extent = Measure(Text);
            cell.Measured = true;
        }
        if (cell.Extent.cx <= 0 || cell.Extent.cy <= 0)
            return;
        if (cell.Picture.isNull() || cell.Ink != FontColor() || cell.Paper != Brush().Color) {
            cell.Picture = QImage(cell.Extent.cx, cell.Extent.cy, QImage::Format_RGB32);
            cell.Picture.fill(Rgb(Brush().Color));
            QPainter painter(&cell.Picture);
            painter.setFont(Font());
            painter.setPen(ToQColor(FontColor()));
            painter.drawText(0, Metrics().ascent(), Text);
            cell.Ink = FontColor();
            cell.Paper = Brush().Color;
        }
        // Labels beside the plot need not wait for the fill and grid lines pending inside it.
        if (!ClearOfPending({X, Y,
                             static_cast<int>(std::min<std::int64_t>(
                                 static_cast<std::int64_t>(X) + cell.Extent.cx, INT_MAX)),
                             static_cast<int>(std::min<std::int64_t>(
                                 static_cast<std::int64_t>(Y) + cell.Extent.cy, INT_MAX))}))
            FlushPending();
        Blit(cell.Picture, X, Y);
        return;
    }
    FlushPending();
    const TSize extent = TextExtent(Text);
    if (Brush().Style == bsSolid)
        FillPixels(Raster {FBits, FStride, FWidth, FHeight}, {X, Y, X + extent.cx, Y + extent.cy},
                   BrushRgb());
    QPainter &painter = Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(Font());
    painter.setPen(ToQColor(FontColor()));
    painter.drawText(X, Y + Metrics().ascent(), Text);
}

void TImageCanvas::Blit(const QImage &Picture, int X, int Y)
{
    const int left = std::max(X, 0),
              right
        = std::min<std::int64_t>(static_cast<std::int64_t>(X) + Picture.width(), FWidth);
    const int top = std::max(Y, 0),
              bottom
        = std::min<std::int64_t>(static_cast<std::int64_t>(Y) + Picture.height(), FHeight);
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y) {
        const auto *from = reinterpret_cast<const std::uint32_t *>(Picture.constScanLine(y - Y));
        std::memcpy(FBits + y * FStride + left, from + (left - X),
                    static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
    }
}

TSize TImageCanvas::TextExtent(const QString &Text)
{
    if (!FCache)
        return Measure(Text);
    TTextCache::TCell &cell = FCache->Cell(FontKey(), Text);
    if (!cell.Measured) {
        cell.Extent = Measure(Text);
        cell.Measured = true;
    }
    return cell.Extent;
}

TSize TImageCanvas::Measure(const QString &Text)
{
    const QFontMetrics &m = Metrics();
    return {m.horizontalAdvance(Text), m.height()};
}
