// The markers after their drags: kept on the shown image at their instants, never in the bitmap or
// in pictures, following the window, and gone on ClearMarkers and Esc.
#include "KymoProbe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr Extended End = 45000.5L;
constexpr Extended Dur = 0.0625L; // 90 min
constexpr Extended Start = End - Dur;
constexpr int PlotW = 540; // 600 - 50 - 10
constexpr Extended Tpp = Dur / PlotW;
constexpr TShiftState None {};
const TShiftState Ctrl {ssCtrl};

// A chart with a known window and no grid across the plot, painted once.
struct Fixture
{
    KymoProbe k;

    Fixture()
    {
        k.SetGridMode(gmNone);
        k.SetEndTime(End);
        Show();
    }
    void Click(TShiftState Shift, int X)
    {
        k.ChartMouseDown(mbLeft, Shift, X, 100);
        k.ChartMouseUp(mbLeft, Shift, X, 100);
    }
    // The shown image after the paint that the last change scheduled.
    const QImage &Show()
    {
        (void)k.grab();
        return KymoTestAccess::Screen(k);
    }
    // Columns in which the shown image differs from the bitmap.
    std::vector<int> MarkedColumns()
    {
        const QImage &shown = Show();
        std::vector<int> columns;
        for (int x = 0; x < shown.width(); ++x)
            for (int y = 0; y < shown.height(); ++y)
                if (shown.pixel(x, y) != k.Bitmap().pixel(x, y)) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }
};

// The longest run of dark pixels in column x.
int LongestDarkRun(const QImage &image, int x)
{
    int longest = 0, run = 0;
    for (int y = 0; y < image.height(); ++y) {
        run = qGray(image.pixel(x, y)) < 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

enum class Line { Solid, Dashed };

TEST(KymoKeptMarkers, StayOnTheShownImageAtTheirColumn)
{
    const struct
    {
        const char *name;
        TShiftState shift;
        int x;
        int column;
        Line line;
    } rows[] = {
        {"A in the plot", None, 300, 300, Line::Solid},
        {"A one pixel right of the edge", None, 51, 51, Line::Solid},
        {"A left of the plot", None, 10, 50, Line::Solid},
        {"A right of the plot", None, 700, 590, Line::Solid},
        {"B in the plot", Ctrl, 300, 300, Line::Dashed},
        {"B at the right edge", Ctrl, 590, 590, Line::Dashed},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        const QImage before = f.k.Bitmap().copy();
        f.Click(r.shift, r.x);
        EXPECT_EQ(f.MarkedColumns(), std::vector<int> {r.column});
        const QImage &shown = KymoTestAccess::Screen(f.k);
        if (r.line == Line::Solid) {
            EXPECT_GE(LongestDarkRun(shown, r.column), 480); // rows 5 to 494
        } else {
            EXPECT_GE(LongestDarkRun(shown, r.column), 6); // dashes of 8
            EXPECT_LE(LongestDarkRun(shown, r.column), 10);
        }
        EXPECT_EQ(f.k.Bitmap(), before);
        EXPECT_EQ(f.k.Picture(600, 500), before);
    }
}

TEST(KymoKeptMarkers, SavedPictureLeavesThemOut)
{
    Fixture f;
    const QImage before = f.k.Bitmap().copy();
    f.Click(None, 300);
    f.Click(Ctrl, 400);
    ASSERT_EQ(f.MarkedColumns(), (std::vector<int> {300, 400}));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.png"));
    f.k.SavePicture(file);
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), before);
}

TEST(KymoKeptMarkers, FollowTheWindow)
{
    // A placed at 301 and B at 401: 252 and 352 pixels' time after the start (a column counts
    // one pixel more than its distance from the edge at 50). -1: not shown.
    const struct
    {
        const char *name;
        std::function<void(TKymo &)> change;
        int a;
        int b;
    } rows[] = {
        {"window 20 px earlier", [](TKymo &k) { k.SetEndTime(End - 20 * Tpp); }, 321, 421},
        {"the Right key: 54 px later", [](TKymo &k) { QTest::keyClick(&k, Qt::Key_Right); }, 247,
         347},
        {"twice the duration from the same start",
         [](TKymo &k) { k.SetWindow(Start, Start + 2 * Dur); }, 175, 225},
        {"A before the window", [](TKymo &k) { k.SetEndTime(End + 260 * Tpp); }, -1, 141},
        {"B after the window", [](TKymo &k) { k.SetEndTime(End - 200 * Tpp); }, 501, -1},
        {"both outside", [](TKymo &k) { k.SetEndTime(End + 2 * Dur); }, -1, -1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.Click(None, 301);
        f.Click(Ctrl, 401);
        ASSERT_EQ(f.MarkedColumns(), (std::vector<int> {301, 401}));
        r.change(f.k);
        std::vector<int> expected;
        for (int column : {r.a, r.b})
            if (column >= 0)
                expected.push_back(column);
        EXPECT_EQ(f.MarkedColumns(), expected);
        if (r.b >= 0) {
            EXPECT_LE(LongestDarkRun(KymoTestAccess::Screen(f.k), r.b), 10) << "B stays dashed";
        }
        f.k.SetWindow(Start, End); // back: both come back where they were placed
        EXPECT_EQ(f.MarkedColumns(), (std::vector<int> {301, 401}));
    }
}

TEST(KymoKeptMarkers, ANewDragTakesItsMarkerAlong)
{
    Fixture f;
    f.Click(None, 300);
    f.Click(Ctrl, 400);
    f.k.ChartMouseDown(mbLeft, None, 200, 100);
    EXPECT_EQ(f.MarkedColumns(), (std::vector<int> {200, 400})); // the old A gave way
    f.k.ChartMouseMove(None, 250, 100);
    EXPECT_EQ(f.MarkedColumns(), (std::vector<int> {250, 400}));
    f.k.ChartMouseUp(mbLeft, None, 0, 0);
    EXPECT_EQ(f.MarkedColumns(), (std::vector<int> {250, 400}));
    EXPECT_GE(LongestDarkRun(KymoTestAccess::Screen(f.k), 250), 480);

    f.k.ChartMouseDown(mbRight, {ssShift}, 300, 100); // a pan drag carries both along
    f.k.ChartMouseMove({ssShift}, 300 + 60, 100);     // 60 of 600 px: 54 plot pixels
    EXPECT_EQ(f.MarkedColumns(), (std::vector<int> {304, 454}));
    f.k.ChartMouseUp(mbRight, {ssShift}, 0, 0);
    EXPECT_EQ(f.MarkedColumns(), (std::vector<int> {304, 454}));
}

TEST(KymoKeptMarkers, GoneOnClearMarkersAndEsc)
{
    const struct
    {
        const char *name;
        std::function<void(TKymo &)> clear;
    } rows[] = {
        {"ClearMarkers", [](TKymo &k) { k.ClearMarkers(); }},
        {"Esc", [](TKymo &k) { QTest::keyClick(&k, Qt::Key_Escape); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.Click(None, 300);
        f.Click(Ctrl, 400);
        ASSERT_EQ(f.MarkedColumns().size(), 2u);
        const int renders = f.k.RenderCount();
        r.clear(f.k);
        EXPECT_TRUE(f.MarkedColumns().empty());
        EXPECT_EQ(f.k.RenderCount(), renders); // the bitmap is shown again, not rendered
        f.k.SetEndTime(End - Dur / 2);
        EXPECT_TRUE(f.MarkedColumns().empty()); // they do not come back with the window
    }
}

TEST(KymoKeptMarkers, EscIsTheChartsOnlyWhileAMarkerIsPlaced)
{
    // Otherwise Esc goes on to the window, where it may close a dialog.
    Fixture f;
    const auto escAccepted = [&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f.k, &esc);
        return esc.isAccepted();
    };
    EXPECT_FALSE(escAccepted());
    f.Click(Ctrl, 400);
    EXPECT_TRUE(escAccepted());
    EXPECT_FALSE(escAccepted());
}

} // namespace
