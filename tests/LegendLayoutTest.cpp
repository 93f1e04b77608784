// The legend's place and rows.
#include "chart/core/LegendLayout.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TRect Plot {50, 10, 562, 460}; // 512 x 450 pixels

// The first flag of the place picks the right side, the second the bottom. The box keeps 6 pixels
// from the plot's edges: 50 + 6 = 56 on the left, 562 - 6 = 556 on the right, 16 at the top and
// 454 at the bottom.
TEST(LegendLayout, SitsInTheChosenCornerInsideThePlot)
{
    const std::vector<TLegendText> texts = {{40, 12}, {64, 12}};
    // The widest text, 64, sets the width for both rows. Both entries fit, so the {50, 12} passed
    // below for the count's text must not add a third row.
    const int width = 2 * LegendPadding + LegendLine + LegendGap + 64;
    const int height = 2 * LegendPadding + 2 * 12;
    const struct
    {
        const char *Name;
        TLegendPlace Place;
        TRect Box;
    } cases[] = {
        {"top left", {false, false}, {56, 16, 56 + width, 16 + height}},
        {"top right", {true, false}, {556 - width, 16, 556, 16 + height}},
        {"bottom left", {false, true}, {56, 454 - height, 56 + width, 454}},
        {"bottom right", {true, true}, {556 - width, 454 - height, 556, 454}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TLegendLayout legend = LayOutLegend(Plot, c.Place, texts, {50, 12});
        EXPECT_EQ(legend.Box, c.Box);
        ASSERT_EQ(legend.Rows.size(), 2u);
        EXPECT_EQ(legend.Hidden, 0);
        for (std::size_t i = 0; i < 2; ++i) {
            const TLegendRow &row = legend.Rows[i];
            const int top = c.Box.Top + LegendPadding + static_cast<int>(i) * 12;
            EXPECT_EQ(row.LineLeft, c.Box.Left + LegendPadding);
            EXPECT_EQ(row.LineRight - row.LineLeft, LegendLine);
            EXPECT_EQ(row.LineY, top + 6) << "the line through the row's middle";
            EXPECT_EQ(row.Text, (TPoint {row.LineRight + LegendGap, top}));
        }
    }
}

// When the entries do not all fit, the last row is given up to the count: with room for five rows,
// six entries show 4 and hide 2. With room for one row the count would stand alone, so the layout
// comes back empty and Hidden is 0, not 3.
TEST(LegendLayout, RowsBeyondThePlotsHeightAreCounted)
{
    const struct
    {
        const char *Name;
        int PlotHeight;
        int Entries;
        std::size_t Shown;
        int Hidden;
    } cases[] = {
        {"all fit", 450, 12, 12, 0},
        {"exactly as many rows as fit", 2 * LegendInset + 2 * LegendPadding + 5 * 12, 5, 5, 0},
        {"one too many: the last row counts two", 2 * LegendInset + 2 * LegendPadding + 5 * 12, 6,
         4, 2},
        {"room for a single row: nothing to show beside the count",
         2 * LegendInset + 2 * LegendPadding + 12, 3, 0, 0},
        {"no entries", 450, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Entries are 30 wide and the count's text 50, so a box sized by its entries alone would
        // be too narrow once something is hidden.
        const std::vector<TLegendText> texts(static_cast<std::size_t>(c.Entries), {30, 12});
        const TLegendLayout legend = LayOutLegend({0, 0, 400, c.PlotHeight}, {}, texts, {50, 12});
        EXPECT_EQ(legend.Rows.size(), c.Shown);
        EXPECT_EQ(legend.Hidden, c.Hidden);
        // A box without width is how the layout says that there is nothing to draw.
        EXPECT_EQ(legend.Box.Width() > 0, c.Shown > 0);
        if (c.Hidden > 0) {
            EXPECT_EQ(legend.HiddenText.Y, legend.Box.Bottom - LegendPadding - 12);
            EXPECT_GE(legend.Box.Right - LegendPadding - legend.HiddenText.X, 50)
                << "the count's text fits the box";
        }
        EXPECT_LE(legend.Box.Bottom, c.PlotHeight - LegendInset);
    }
    EXPECT_EQ(LegendMoreText(3), QStringLiteral("+3 more"));
}

} // namespace
