// PreviewCsv: the first rows of a file's head as the import would read them, rejected cells
// with their field and reason, and options that do not fit the file told rather than raised.
#include "log/CsvPreview.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The separator keeps its default, which the comma texts below rely on.
TCsvOptions Options()
{
    TCsvOptions o;
    o.TimeFormat = TTimeFormat::UnixS;
    o.UnitsRow = true;
    return o;
}

TEST(CsvPreview, RowsAsTheImportReadsThem)
{
    const std::string head = "t,a,b\n"
                             "s,V,\n"
                             "1,2.5,\n"
                             "\n"
                             "2,x,3\n"
                             "abc,1,2\n"
                             "3,4\n"
                             "4,5,6\n";
    const TCsvPreview p = PreviewCsv(head, Options(), 4);
    EXPECT_TRUE(p.Error.isEmpty());
    EXPECT_EQ(p.Names, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(p.Units, QStringList({QStringLiteral("V"), QString()}));
    EXPECT_EQ(p.Columns, std::vector<int>({1, 2}));
    EXPECT_EQ(p.FieldCount, 3);
    struct Expected
    {
        std::int64_t Line;
        bool TimeOk;
        int FailedColumn;
        const char *Reason;
    };
    const Expected rows[] = {
        {3, true, -1, ""},
        {5, true, 1, "not a number: 'x'"},
        {6, false, 0, "not a number: 'abc'"},
        {7, false, -1, "2 fields, 3 expected"},
    };
    // This is an assertion because the loop indexes the expected rows by the size of p.Rows.
    ASSERT_EQ(p.Rows.size(), std::size(rows)); // the blank line is none, MaxRows stops the rest
    for (std::size_t i = 0; i < p.Rows.size(); ++i) {
        const TPreviewRow &r = p.Rows[i];
        EXPECT_EQ(r.Line, rows[i].Line) << i;
        EXPECT_EQ(r.TimeOk, rows[i].TimeOk) << i;
        EXPECT_EQ(r.FailedColumn, rows[i].FailedColumn) << i;
        EXPECT_EQ(r.Reason, QString::fromUtf8(rows[i].Reason)) << i;
    }
    const TPreviewRow &first = p.Rows[0];
    // Texts holds every field including the time, while Values holds the channels only, so their
    // indexes differ by one here.
    EXPECT_EQ(first.Texts, QStringList({QStringLiteral("1"), QStringLiteral("2.5"), QString()}));
    // The time 1 is one second after 1970-01-01, which is day 25569.
    EXPECT_EQ(first.Time, 25569.0 + 1.0 / 86400);
    ASSERT_EQ(first.Values.size(), 2u);
    EXPECT_EQ(first.Values[0], 2.5f);
    EXPECT_TRUE(std::isnan(first.Values[1])); // an empty field is a gap
}

TEST(CsvPreview, OptionsThatDoNotFit)
{
    struct Case
    {
        const char *Name;
        std::string Head;
        int TimeColumn;
        std::vector<int> Columns;
    };
    const Case cases[] = {
        {"time column beyond the header", "t,a\n1,2\n", 5, {}},
        {"channel beyond the header", "t,a\n1,2\n", 0, {1, 7}},
        {"header without fields", "\n", 0, {}},
    };
    for (const Case &c : cases) {
        TCsvOptions o = Options();
        // Without a units row the "1,2" of the first two cases is a data row, so the check for
        // empty Rows shows that it is held back when the options do not fit.
        o.UnitsRow = false;
        o.TimeColumn = c.TimeColumn;
        o.Columns = c.Columns;
        const TCsvPreview p = PreviewCsv(c.Head, o);
        EXPECT_FALSE(p.Error.isEmpty()) << c.Name;
        EXPECT_TRUE(p.Rows.empty()) << c.Name;
    }
}

} // namespace
