#include "platform/draw/ImageCanvas.h"
#include "platform/draw/TextCache.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

constexpr QRgb White = 0xFFFFFFFF;

QImage Blank(int w = 40, int h = 30, QRgb fill = White)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Pixels that differ from the background colour.
PixelSet Drawn(const QImage &img, QRgb background = White)
{
    PixelSet out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background)
                out.insert({x, y});
    return out;
}

PixelSet Line(TPoint from, TPoint to, int width = 1, TPenStyle style = psSolid)
{
    QImage img = Blank();
    TImageCanvas c(img);
    c.SetPenWidth(width);
    c.SetPenStyle(style);
    c.MoveTo(from.X, from.Y);
    c.LineTo(to.X, to.Y);
    return Drawn(img);
}

PixelSet Box(int left, int top, int right, int bottom)
{
    PixelSet out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            out.insert({x, y});
    return out;
}

TEST(ImageCanvas, LineToLeavesOutItsEndPixel)
{
    const struct
    {
        const char *Name;
        TPoint From, To;
    } cases[] = {
        {"right", {2, 5}, {10, 5}},   {"left", {10, 5}, {2, 5}},
        {"down", {3, 1}, {3, 20}},    {"up", {3, 20}, {3, 1}},
        {"diagonal", {1, 1}, {9, 9}}, {"shallow", {0, 0}, {30, 7}},
        {"steep", {5, 25}, {12, 2}},  {"anti-diagonal", {20, 2}, {4, 18}},
    };
    for (const auto &c : cases) {
        const PixelSet px = Line(c.From, c.To);
        const int n = std::max(std::abs(c.To.X - c.From.X), std::abs(c.To.Y - c.From.Y));
        EXPECT_EQ(px.size(), static_cast<std::size_t>(n)) << c.Name;
        EXPECT_TRUE(px.count({c.From.X, c.From.Y})) << c.Name;
        EXPECT_FALSE(px.count({c.To.X, c.To.Y})) << c.Name;
        // One pixel per step along the longer axis, each next to the one before.
        for (const auto &[x, y] : px) {
            const bool neighbour = px.size() == 1 || px.count({x - 1, y}) || px.count({x + 1, y})
                || px.count({x, y - 1}) || px.count({x, y + 1}) || px.count({x - 1, y - 1})
                || px.count({x + 1, y + 1}) || px.count({x - 1, y + 1}) || px.count({x + 1, y - 1});
            EXPECT_TRUE(neighbour) << c.Name;
        }
    }
    EXPECT_TRUE(Line({4, 4}, {4, 4}).empty());
}

TEST(ImageCanvas, ThreePixelPenSpansAcrossTheLine)
{
    EXPECT_EQ(Line({5, 10}, {15, 10}, 3), Box(5, 9, 15, 12));
    EXPECT_EQ(Line({7, 3}, {7, 13}, 3), Box(6, 3, 9, 13));
}

TEST(ImageCanvas, PenStylesDrawTheirPatterns)
{
    const PixelSet solid = Line({0, 5}, {39, 5});
    EXPECT_EQ(solid.size(), 39u);
    for (TPenStyle style : {psDash, psDot, psDashDot, psDashDotDot}) {
        const PixelSet styled = Line({0, 5}, {39, 5}, 1, style);
        EXPECT_GT(styled.size(), 10u) << style;
        EXPECT_LT(styled.size(), solid.size()) << style;
        EXPECT_TRUE(styled.count({0, 5})) << "a pattern starts drawn";
    }
    EXPECT_NE(Line({0, 5}, {39, 5}, 1, psDot), Line({0, 5}, {39, 5}, 1, psDash));
    EXPECT_TRUE(Line({0, 5}, {39, 5}, 1, psClear).empty());
}

// Dashes along an axis are drawn a stretch at a time, other lines pixel by pixel: a line rising
// one pixel over its length must dash at the same steps as the level one.
TEST(ImageCanvas, DashesAlongAnAxisMatchThoseOfOtherLines)
{
    const auto columns = [](const PixelSet &px) {
        std::set<int> out;
        for (const auto &p : px)
            out.insert(p.first);
        return out;
    };
    for (TPenStyle style : {psDash, psDot, psDashDot, psDashDotDot}) {
        for (int width : {1, 3}) {
            EXPECT_EQ(columns(Line({0, 10}, {39, 10}, width, style)),
                      columns(Line({0, 10}, {39, 11}, width, style)))
                << style << " width " << width;
            EXPECT_EQ(columns(Line({39, 10}, {0, 10}, width, style)),
                      columns(Line({39, 10}, {0, 11}, width, style)))
                << style << " width " << width << " leftward";
        }
    }
}

TEST(ImageCanvas, ConsecutiveLinesContinueThePattern)
{
    QImage a = Blank(), b = Blank();
    {
        TImageCanvas c(a);
        c.SetPenStyle(psDashDot);
        c.MoveTo(0, 5);
        c.LineTo(17, 5);
        c.LineTo(39, 5);
    }
    {
        TImageCanvas c(b);
        c.SetPenStyle(psDashDot);
        c.MoveTo(0, 5);
        c.LineTo(39, 5);
    }
    EXPECT_EQ(Drawn(a), Drawn(b));
}

TEST(ImageCanvas, NotXorInvertsAndDrawingTwiceRestores)
{
    QImage img = Blank(40, 30, 0xFF336699);
    const QImage before = img;
    TImageCanvas c(img);
    c.SetPenMode(pmNotXor);
    c.SetPenColor(clBlack);
    c.SetPenStyle(psDot);
    c.MoveTo(20, 2);
    c.LineTo(20, 28);
    EXPECT_EQ(img.pixel(20, 2), 0xFFCC9966u); // NOT (black XOR pixel) is the pixel inverted
    const TPoint band[] = {{5, 5}, {15, 5}, {15, 25}, {5, 25}};
    c.SetBrushColor(clMedGray);
    c.Polygon(band);
    EXPECT_NE(img, before);
    c.Polygon(band);
    c.MoveTo(20, 2);
    c.LineTo(20, 28);
    EXPECT_EQ(img, before);
}

TEST(ImageCanvas, RectangleOutlinesAndFills)
{
    QImage img = Blank();
    TImageCanvas c(img);
    c.SetPenColor(clBlack);
    c.SetBrushColor(clYellow);
    c.Rectangle(5, 4, 15, 12);
    PixelSet outline = Box(5, 4, 15, 12);
    for (const auto &p : Box(6, 5, 14, 11))
        outline.erase(p);
    for (const auto &[x, y] : outline)
        EXPECT_EQ(img.pixel(x, y), 0xFF000000u) << x << "," << y;
    EXPECT_EQ(img.pixel(6, 5), 0xFFFFFF00u);
    EXPECT_EQ(img.pixel(13, 10), 0xFFFFFF00u);
    EXPECT_EQ(Drawn(img), Box(5, 4, 15, 12));

    QImage clear = Blank();
    TImageCanvas cc(clear);
    cc.SetBrushStyle(bsClear);
    cc.Rectangle(5, 4, 15, 12);
    EXPECT_EQ(Drawn(clear), outline);
}

TEST(ImageCanvas, FillRectCoversLeftTopToRightBottomExclusive)
{
    QImage img = Blank();
    TImageCanvas c(img);
    c.SetPenMode(pmNotXor); // fills ignore the pen
    c.SetBrushColor(clRed);
    c.FillRect({3, 2, 8, 6});
    c.Flush();
    EXPECT_EQ(Drawn(img), Box(3, 2, 8, 6));
    EXPECT_EQ(img.pixel(3, 2), 0xFFFF0000u);
    c.FillRect({-100, -100, 1000, 1000});
    c.Flush();
    EXPECT_EQ(Drawn(img), Box(0, 0, 40, 30));
}

// A fill waits for the next call; a rectangle filled over it must leave the same picture as
// drawing both in turn.
TEST(ImageCanvas, FillThenRectangleIsTheSameAsInTurn)
{
    const struct
    {
        const char *Name;
        TRect Fill;
        TRect Box;
    } cases[] = {
        {"frame inside the image", {0, 0, 40, 30}, {5, 4, 35, 26}},
        {"rectangle past the fill", {10, 10, 30, 20}, {5, 4, 25, 26}},
        {"rectangle apart", {0, 0, 10, 10}, {20, 20, 30, 28}},
        {"thin rectangle", {0, 0, 40, 30}, {5, 5, 7, 7}},
    };
    for (const auto &c : cases) {
        QImage deferred = Blank(), inTurn = Blank();
        {
            TImageCanvas d(deferred);
            d.SetBrushColor(clSilver);
            d.FillRect(c.Fill);
            d.SetBrushColor(clYellow);
            d.Rectangle(c.Box.Left, c.Box.Top, c.Box.Right, c.Box.Bottom);
        }
        {
            TImageCanvas t(inTurn);
            t.SetBrushColor(clSilver);
            t.FillRect(c.Fill);
            t.Flush();
            t.SetBrushColor(clYellow);
            t.Rectangle(c.Box.Left, c.Box.Top, c.Box.Right, c.Box.Bottom);
        }
        EXPECT_EQ(deferred, inTurn) << c.Name;
    }
}

// A rectangle's inside waits after a pending fill, and thin vertical lines over it are written
// with it row by row; labels clear of them are drawn at once. Random runs of every kind of call
// must leave the same picture as the same calls with everything written after each.
TEST(ImageCanvas, WaitingFillsAndLinesAreTheSameAsInTurn)
{
    constexpr int W = 64, H = 48;
    const TColor colours[] = {clBlack, clRed, clSilver, clYellow, clBlue};
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear};
    const QString texts[] = {QStringLiteral("12"), QStringLiteral("06:45"), QStringLiteral("-3")};
    TTextCache cache;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        QImage deferred = Blank(W, H), inTurn = Blank(W, H);
        {
            TImageCanvas d(deferred, &cache), t(inTurn, &cache);
            std::mt19937 random(seed);
            const auto pick = [&](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(random);
            };
            int x = pick(-2, 10);
            for (int step = 0; step < 40; ++step) {
                const int kind = pick(0, 9);
                const TColor colour = colours[pick(0, 4)];
                const int a = pick(-4, W + 4), b = pick(-4, H + 4);
                const int c = pick(-4, W + 4), e = pick(-4, H + 4);
                for (TImageCanvas *canvas : {&d, &t}) {
                    canvas->SetPenColor(colour);
                    canvas->SetBrushColor(colour);
                }
                const auto both = [&](auto call) {
                    call(d);
                    call(t);
                    t.Flush();
                };
                if (kind == 0) {
                    both([&](TImageCanvas &k) { k.FillRect({a, b, c, e}); });
                } else if (kind == 1) {
                    const int width = pick(0, 2) == 0 ? 3 : 1;
                    const TBrushStyle brush = pick(0, 3) == 0 ? bsClear : bsSolid;
                    both([&](TImageCanvas &k) {
                        k.SetPenWidth(width);
                        k.SetBrushStyle(brush);
                        k.Rectangle(std::min(a, c), std::min(b, e), std::max(a, c), std::max(b, e));
                        k.SetBrushStyle(bsSolid);
                    });
                } else if (kind <= 6) {
                    // Mostly grid lines: downward, left to right, sometimes on the same column,
                    // leftward, upward, continued, wide or inverting.
                    x += pick(-1, 6);
                    const int top = pick(0, 3) == 0 ? b : 2, bottom = pick(0, 3) == 0 ? e : H - 4;
                    const TPenStyle style = styles[pick(0, 5)];
                    const int width = pick(0, 7) == 0 ? 3 : 1;
                    const TPenMode mode = pick(0, 9) == 0 ? pmNotXor : pmCopy;
                    const bool continued = pick(0, 7) == 0;
                    both([&](TImageCanvas &k) {
                        k.SetPenStyle(style);
                        k.SetPenWidth(width);
                        k.SetPenMode(mode);
                        if (!continued)
                            k.MoveTo(x, top);
                        k.LineTo(x, bottom);
                        k.SetPenMode(pmCopy);
                    });
                } else if (kind == 7) {
                    both([&](TImageCanvas &k) {
                        k.SetPenWidth(1);
                        k.SetPenStyle(psSolid);
                        k.MoveTo(a, b);
                        k.LineTo(c, b);
                    });
                } else if (kind == 8) {
                    const QString &text = texts[pick(0, 2)];
                    both([&](TImageCanvas &k) { k.TextOut(a, b, text); });
                } else {
                    const TPoint points[] = {{a, b}, {c, e}, {a, e}};
                    both([&](TImageCanvas &k) { k.Polyline(points); });
                }
            }
        }
        ASSERT_EQ(deferred, inTurn) << "seed " << seed;
    }
}

TEST(ImageCanvas, PolylineJoinsPointsAndLeavesOutTheLast)
{
    QImage img = Blank();
    TImageCanvas c(img);
    const TPoint points[] = {{2, 2}, {10, 2}, {10, 8}, {4, 8}};
    c.Polyline(points);
    PixelSet expected = Line({2, 2}, {10, 2});
    expected.merge(Line({10, 2}, {10, 8}));
    expected.merge(Line({10, 8}, {4, 8}));
    EXPECT_EQ(Drawn(img), expected);
    EXPECT_EQ(Drawn(img).size(), 8u + 6u + 6u);
}

TEST(ImageCanvas, TextCellTakesTheBrushColour)
{
    QImage img = Blank();
    TImageCanvas c(img);
    const TSize extent = c.TextExtent(QStringLiteral("   "));
    EXPECT_EQ(extent.cy, QFontMetrics(c.Font(), &img).height());
    EXPECT_GT(extent.cx, 0);
    c.SetBrushColor(clRed);
    c.TextOut(4, 3, QStringLiteral("   "));
    EXPECT_EQ(Drawn(img), Box(4, 3, 4 + extent.cx, 3 + extent.cy));

    QImage clear = Blank();
    TImageCanvas cc(clear);
    cc.SetBrushStyle(bsClear);
    cc.TextOut(4, 3, QStringLiteral("   "));
    EXPECT_TRUE(Drawn(clear).empty());
}

// Labels drawn through the cache, the first time and again from it, give the same pixels as text
// drawn directly, also when cut at the image edge or over other drawing.
TEST(ImageCanvas, CachedTextIsTheSameAsDrawnText)
{
    TTextCache cache;
    const auto draw = [](QImage &img, TTextCache *c) {
        TImageCanvas canvas(img, c);
        canvas.SetPenColor(clBlue);
        canvas.MoveTo(0, 12);
        canvas.LineTo(200, 12);
        const struct
        {
            const char *Text;
            int X, Y;
            TColor Paper, Ink;
        } labels[] = {
            {"10:45", 3, 4, clSilver, clBlack},
            {"15.03.2023", 60, 5, clSilver, clBlack},
            {"-0,25 V", 130, 20, clWhite, clRed},
            {"cut at the right", 150, 40, clSilver, clBlack},
            {"cut at the top", -4, -6, clYellow, clNavy},
            {"", 10, 50, clSilver, clBlack},
        };
        for (const auto &l : labels) {
            canvas.SetBrushColor(l.Paper);
            canvas.SetFontColor(l.Ink);
            const QString text = QString::fromLatin1(l.Text);
            EXPECT_EQ(canvas.TextExtent(text), TImageCanvas(img).TextExtent(text)) << l.Text;
            canvas.TextOut(l.X, l.Y, text);
        }
    };
    QImage direct = Blank(200, 60), first = Blank(200, 60), again = Blank(200, 60);
    draw(direct, nullptr);
    draw(first, &cache);
    EXPECT_GT(cache.Size(), 0);
    draw(again, &cache);
    EXPECT_EQ(first, direct);
    EXPECT_EQ(again, direct);
}

// The label cache keeps a bounded number of cells and lets the least recently used go first, so
// the labels of a chart that moves on for days cost no more memory than those of an hour.
TEST(TextCache, KeepsTheMostRecentlyUsedCellsUpToItsCapacity)
{
    TTextCache cache;
    const QString font = QStringLiteral("font");
    const auto label = [](int n) { return QStringLiteral("%1:00").arg(n); };
    cache.Cell(font, QStringLiteral("kept")).Measured = true;
    for (int n = 0; n < 3 * TTextCache::Capacity; ++n) {
        cache.Cell(font, label(n)).Measured = true;
        if (n % 100 == 0) {
            EXPECT_TRUE(cache.Cell(font, QStringLiteral("kept")).Measured) << n; // used again
        }
    }
    EXPECT_EQ(cache.Size(), TTextCache::Capacity);
    EXPECT_TRUE(cache.Cell(font, label(3 * TTextCache::Capacity - 1)).Measured);
    EXPECT_FALSE(cache.Cell(font, label(0)).Measured); // the oldest went
    EXPECT_EQ(cache.Size(), TTextCache::Capacity);
    EXPECT_FALSE(cache.Cell(QStringLiteral("other font"), QStringLiteral("kept")).Measured);
}

// Cells that no render has used for a while go, whatever the count: memory follows the labels
// that are shown, not every label ever shown.
TEST(TextCache, LetsCellsGoThatNoRecentRenderUsed)
{
    TTextCache cache;
    const QString font = QStringLiteral("font");
    cache.Cell(font, QStringLiteral("once")).Measured = true;
    for (int render = 0; render < 10 * TTextCache::MaxIdleRenders; ++render) {
        cache.NextRender();
        cache.Cell(font, QStringLiteral("every render")).Measured = true;
        cache.Cell(font, QStringLiteral("label %1").arg(render)).Measured = true;
    }
    EXPECT_LE(cache.Size(), TTextCache::MaxIdleRenders + 2);
    EXPECT_TRUE(cache.Cell(font, QStringLiteral("every render")).Measured);
    EXPECT_FALSE(cache.Cell(font, QStringLiteral("once")).Measured);
}

// The pixels of a line: step i of n = max(|dx|, |dy|) (the end left out) lies i along the longer
// axis and floor((2 i d + n) / 2n) along the shorter one, d being its distance: the pixel nearest
// the ideal line, ties away from the start. A 3-pixel pen adds the pixels either side across the
// shorter axis.
PixelSet NearestPixels(TPoint a, TPoint b, int w, int h, int penWidth = 1)
{
    const int dx = b.X - a.X, dy = b.Y - a.Y;
    const int n = std::max(std::abs(dx), std::abs(dy));
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int d = xMajor ? std::abs(dy) : std::abs(dx);
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    PixelSet out;
    for (int i = 0; i < n; ++i) {
        const int major = (xMajor ? a.X : a.Y) + sMajor * i;
        const int minor = (xMajor ? a.Y : a.X) + sMinor * ((2 * i * d + n) / (2 * n));
        for (int across = -(penWidth / 2); across <= penWidth / 2; ++across) {
            const int x = xMajor ? major : minor + across, y = xMajor ? minor + across : major;
            if (x >= 0 && x < w && y >= 0 && y < h)
                out.insert({x, y});
        }
    }
    return out;
}

TEST(ImageCanvas, LinesTakeTheNearestPixels)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> coord(-30, 70);
    for (int k = 0; k < 2000; ++k) {
        const TPoint a {coord(rng), coord(rng)};
        TPoint b {coord(rng), coord(rng)};
        if (k % 4 == 0)
            b.X = a.X + (k % 8 == 0 ? 1 : 0); // near-vertical strokes
        EXPECT_EQ(Line(a, b), NearestPixels(a, b, 40, 30))
            << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
        if (HasFailure())
            return;
    }
}

// Strokes at most one column wide, up and down, short and long, both ends on the image (the
// shape of an adaptive curve) take the nearest pixels too.
TEST(ImageCanvas, SteepStrokesTakeTheNearestPixels)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -13; dy <= 13; ++dy)
            for (const TPoint a : {TPoint {20, 14}, TPoint {1, 0}, TPoint {38, 29}}) {
                const TPoint b {a.X + dx, a.Y + dy};
                if (b.X < 0 || b.X >= 40 || b.Y < 0 || b.Y >= 30)
                    continue;
                EXPECT_EQ(Line(a, b), NearestPixels(a, b, 40, 30))
                    << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
            }
}

// Lines cut at the image edge draw exactly the pixels the whole line has there, whatever their
// ends: the same lines on a larger image, shifted, must agree inside the small one.
TEST(ImageCanvas, ClippedLinesMatchUnclippedOnes)
{
    constexpr int Shift = 100;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-60, 100);
    for (int width : {1, 3}) {
        for (int k = 0; k < 600; ++k) {
            const TPoint a {coord(rng), coord(rng)};
            TPoint b {coord(rng), coord(rng)};
            if (k % 3 == 1)
                b.Y = a.Y; // along an axis
            else if (k % 3 == 2)
                b.X = a.X;
            const TPenStyle style = k % 2 ? psSolid : TPenStyle(psDash + k / 2 % 4);
            QImage small = Blank(), large = Blank(240, 230);
            TImageCanvas cs(small), cl(large);
            for (TImageCanvas *c : {&cs, &cl}) {
                c->SetPenWidth(width);
                c->SetPenStyle(style);
            }
            cs.MoveTo(a.X, a.Y);
            cs.LineTo(b.X, b.Y);
            cl.MoveTo(a.X + Shift, a.Y + Shift);
            cl.LineTo(b.X + Shift, b.Y + Shift);
            ASSERT_EQ(small, large.copy(Shift, Shift, 40, 30))
                << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
        }
    }
}

TEST(ImageCanvas, ExtremeCoordinatesNeitherHangNorStray)
{
    QImage img = Blank();
    TImageCanvas c(img);
    c.MoveTo(INT_MIN, 5);
    c.LineTo(INT_MAX, 5);
    EXPECT_EQ(Drawn(img), Box(0, 5, 40, 6));
    QImage diag = Blank();
    TImageCanvas cd(diag);
    cd.MoveTo(-1000000000, -1000000000);
    cd.LineTo(1000000000, 1000000000);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(diag.pixel(x, x), 0xFF000000u) << x;
    EXPECT_EQ(Drawn(diag).size(), 30u);
    cd.SetPenWidth(3);
    cd.MoveTo(INT_MIN, INT_MAX);
    cd.LineTo(INT_MAX, INT_MIN);
}

TEST(ImageCanvas, NullImageDrawsNothing)
{
    QImage img;
    TImageCanvas c(img);
    c.MoveTo(0, 0);
    c.LineTo(10, 10);
    c.FillRect({0, 0, 5, 5});
    c.Rectangle(0, 0, 5, 5);
    c.TextOut(0, 0, QStringLiteral("x"));
    EXPECT_EQ(c.Width(), 0);
}

} // namespace
