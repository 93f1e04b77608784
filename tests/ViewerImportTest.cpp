// The viewer's import: what a complete import leaves, the counters, and every failure.
#include "ViewerFixture.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ProgressBar.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/text/StrToFloat.h"
#include "shared/MyRadioGroup.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

QString Panel(const TForm1 &f, int i)
{
    return f.StatusBar1->PanelText(i);
}

// Compares exactly, with no tolerance, so the text in the data file has to convert to precisely
// this time and this Single.
void ExpectSample(const TKymo &k, int chan, int slot, TDateTime time, Single value)
{
    const TTrendSample s = k.GetChanSample(chan, slot);
    EXPECT_EQ(s.Time, time) << "channel " << chan << " slot " << slot;
    EXPECT_EQ(s.Value, value) << "channel " << chan << " slot " << slot;
}

using ViewerImport = ViewerTest;

// Walks through everything a successful import leaves behind: window title, channels, samples,
// scales, status panels, the two bars and the channel list.
TEST_F(ViewerImport, ThreeRowsLeaveChannelsSamplesScalesAndWindow)
{
    const QString path = DataFile("three_rows.txt");
    Import(path);
    EXPECT_TRUE(errors.shown.empty());
    const TKymo &k = *form->Kymo1;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TKymo Demo 1 - ") + path);
    // NoOfChan is the highest channel index, not a count: 1 stands for the two channels A and B,
    // and -1 for none.
    EXPECT_EQ(k.NoOfChan(), 1);
    // The depth counts the file's lines with the header, so three data rows give 4 while the last
    // sample index is 2.
    EXPECT_EQ(k.DataDeep(), 4);
    EXPECT_EQ(k.GetChanName(0), QStringLiteral("A"));
    EXPECT_EQ(k.GetChanName(1), QStringLiteral("B"));
    EXPECT_FALSE(k.GetChanEnabled(0) || k.GetChanEnabled(1));
    ExpectSample(k, 0, 0, 45658.5, 1.5f);
    ExpectSample(k, 1, 0, 45658.5, -10);
    ExpectSample(k, 0, 2, 45659, 5.25f);
    ExpectSample(k, 1, 2, 45659, 6);
    EXPECT_EQ(k.GetChanLastIdx(0), 2);
    // The product is formed in extended precision and narrowed once. Writing 5.25f * 1.01f here
    // could differ in the last bit and fail the exact comparison.
    EXPECT_EQ(k.GetChanScaleMax(0), static_cast<Single>(5.25L * 1.01L));
    EXPECT_EQ(k.GetChanScaleMin(0), static_cast<Single>(1.5L * 0.99L));
    // The lowest sample, -10, is multiplied by 1.01 rather than 0.99: -10.1 lies below the sample,
    // whereas -9.9 would leave it outside the scale.
    EXPECT_EQ(k.GetChanScaleMin(1), -10.1f) << "a negative minimum moves away from zero";
    EXPECT_EQ(k.GetChanScaleMax(1), static_cast<Single>(6 * 1.01L)) << "the panel changes nothing";

    EXPECT_EQ(Panel(*form, 1), QStringLiteral("File Closed ..."));
    EXPECT_EQ(Panel(*form, 2), QStringLiteral("No of fields :1"));
    EXPECT_EQ(Panel(*form, 3), QStringLiteral(" Have read in 4 records of 4 rows ..."));
    // The duration panel shows the bar's 43199 seconds (11 h 59 min 59 s), while panel 5 shows the
    // real span of 12 hours.
    EXPECT_EQ(Panel(*form, 4), QStringLiteral("Duration : 11:59:59"));
    EXPECT_EQ(Panel(*form, 5), QStringLiteral(" Scanned time 0 day(s), 12:00:00"));
    EXPECT_FALSE(form->FileScan->isVisibleTo(form.get()));

    EXPECT_EQ(form->scbDuration->Max(), 43199); // Trunc(0.5 * 86399)
    EXPECT_EQ(form->scbDuration->Position(), 43199);
    EXPECT_EQ(form->scbRewind->Position(), 10000) << "the end-time bar is not touched";
    // The chart keeps the exact half day from 45658.5 to 45659. Taking the duration back from the
    // bar's 43199 whole seconds would make it slightly shorter.
    EXPECT_EQ(k.Duration(), 0.5L);
    EXPECT_EQ(k.EndTime(), 45659.0L);
    EXPECT_EQ(k.StartTime(), 45658.5L);

    ASSERT_EQ(form->ChanSel->Count(), 2);
    EXPECT_EQ(form->ChanSel->Item(1), QStringLiteral("1 - B"));
    // The last channel in the list ends up selected, and the chart's own selection has to agree
    // with it.
    EXPECT_EQ(form->ChanSel->ItemIndex(), 1);
    EXPECT_EQ(k.SelChan(), 1);
    EXPECT_FALSE(form->ChanSel->Buttons(0)->Bold());
}

TEST_F(ViewerImport, ScalesAreProductsOfTheExtremes)
{
    Import(DataFile("scale_2_to_50.txt"));
    // The samples run from 2 to 50, so the limits are 50 * 1.01 = 50.5 and 2 * 0.99 = 1.98.
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(0), 50.5f);
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(0), 1.98f);
}

// The import goes over the file twice, first counting lines and then reading rows, and both passes
// report in panel 3 at every hundredth.
TEST_F(ViewerImport, CountersOfA250LineFile)
{
    QStringList panel3;
    // Records each text as it is set, because reading the panel after the import would give only
    // the last one.
    QObject::connect(form->StatusBar1, &TStatusBar::PanelTextChanged,
                     [&](int index, const QString &text) {
                         if (index == 3)
                             panel3 << text;
                     });
    Import(DataFile("lines250.txt"));
    const QStringList expected = {
        QStringLiteral("Have scanned 100 rows ..."),
        QStringLiteral("Have scanned 200 rows ..."),
        QStringLiteral(" Have read 100 rows of 250"),
        QStringLiteral(" Have read 200 rows of 250"),
        QStringLiteral(" Have read in 250 records of 250 rows ..."),
    };
    EXPECT_EQ(panel3, expected);
    EXPECT_EQ(form->Kymo1->DataDeep(), 250);
    // 250 lines are one header and 249 rows, so the last sample has index 248 although the panel
    // speaks of 250 records.
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(1), 248);
}

// The duration bar counts 86399 seconds to a day, so its text falls one second short for each full
// day of the span. 1.5 * 86399 = 129598.5 is cut to 129598, which reads as 1 day and 11:59:58; 3 *
// 86399 = 259197 reads as 2 days and 23:59:57.
TEST_F(ViewerImport, TimeSpans)
{
    struct Case
    {
        const char *File;
        int Max;
        const char *Duration;
        const char *Scanned;
        Extended Span;
    };
    const Case cases[] = {
        {"span_1_5_days.txt", 129598, "Duration : 1 dag, 11:59:58",
         " Scanned time 1 day(s), 12:00:00", 1.5L},
        {"span_3_days.txt", 259197, "Duration : 2 dag, 23:59:57",
         " Scanned time 3 day(s), 00:00:00", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // Both files go into the same form, so the second case also shows that the bar's maximum
        // and the span are replaced, not kept from the first.
        Import(DataFile(c.File));
        EXPECT_EQ(form->scbDuration->Max(), c.Max);
        EXPECT_EQ(form->scbDuration->Position(), c.Max);
        EXPECT_EQ(Panel(*form, 4), QString::fromLatin1(c.Duration));
        EXPECT_EQ(Panel(*form, 5), QString::fromLatin1(c.Scanned));
        EXPECT_EQ(form->Kymo1->Duration(), c.Span) << "the whole span, not the bar's seconds";
        EXPECT_EQ(form->Kymo1->StartTime(), 45658.0L);
    }
}

TEST(ViewerImportRegional, DecimalCommasReadAlikeUnderBothSettings)
{
    for (const QChar separator : {u'.', u','}) {
        // Declared before the form so that the setting is in force when the form is built and is
        // still there when the form is destroyed.
        const ScopedRegional regional(ViewerRegional(separator));
        const ErrorBoxRecorder errors;
        TForm1 form;
        Guarded([&] { form.ImportFile(DataFile("three_rows.txt")); });
        EXPECT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();
        ExpectSample(*form.Kymo1, 0, 1, 45658.75, 3);
        ExpectSample(*form.Kymo1, 0, 2, 45659, 5.25f);
    }
}

// Three files that yield no samples. They are imported one after another into the same form, and
// none of them counts as an error.
TEST_F(ViewerImport, EmptyHeaderOnlyAndSeparatorlessFiles)
{
    Import(DataFile("empty.txt"));
    EXPECT_EQ(form->Kymo1->NoOfChan(), -1);
    EXPECT_EQ(Panel(*form, 1), QStringLiteral("File Closed ..."));
    EXPECT_EQ(Panel(*form, 2), QStringLiteral("No of fields :-1"));
    // The record count includes the header even when there is none, hence 1 record of 0 rows for
    // an empty file.
    EXPECT_EQ(Panel(*form, 3), QStringLiteral(" Have read in 1 records of 0 rows ..."));

    Import(DataFile("header_only.txt"));
    EXPECT_EQ(form->Kymo1->NoOfChan(), 1);
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), -1);
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(1), 0) << "from an empty channel's extremes";
    EXPECT_EQ(form->scbDuration->Max(), 86399) << "the clean-up stops without a span";
    EXPECT_EQ(Panel(*form, 5), QString());

    Import(DataFile("no_separator_header.txt"));
    // A header without a separator names only the time column, so there are no channels, yet its
    // lines are still counted and read.
    EXPECT_EQ(form->Kymo1->NoOfChan(), -1);
    EXPECT_EQ(Panel(*form, 2), QStringLiteral("No of fields :-1"));
    EXPECT_EQ(Panel(*form, 3), QStringLiteral(" Have read in 3 records of 3 rows ..."));
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(ViewerImport, CtrlZEndsTheFileAtALineStartAndCutsALine)
{
    Import(DataFile("ctrl_z.txt"));
    EXPECT_TRUE(errors.shown.empty());
    // Only the lines before the end mark count: the header and three rows, which gives depth 4 and
    // last index 2.
    EXPECT_EQ(form->Kymo1->DataDeep(), 4);
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), 2);
    ExpectSample(*form->Kymo1, 0, 1, 45659, 2);
    ExpectSample(*form->Kymo1, 0, 2, 45660, 3);
}

// An import that fails is not rolled back: whatever was set before the bad field stays. Each case
// checks how far its file got, on a form of its own so that nothing carries over from the case
// before.
TEST_F(ViewerImport, FailuresKeepWhatWasDoneBefore)
{
    struct Case
    {
        const char *File;
        QChar Separator;
        const char *Message;
        std::function<void(const TForm1 &)> Check;
    };
    const Case cases[] = {
        {"missing.txt", u'.', "File not found.",
         [](const TForm1 &f) {
             EXPECT_EQ(Panel(f, 1), QStringLiteral("Open file ..."));
             // 0 is the state of a new form, which has a single channel; a missing file fails
             // before the chart is touched.
             EXPECT_EQ(f.Kymo1->NoOfChan(), 0);
             EXPECT_FALSE(f.FileScan->isVisibleTo(&f));
         }},
        {"decimal_point.txt", u',', "'45658.5' is not a valid floating point value.",
         [](const TForm1 &f) {
             // The header is handled before any row is converted, so the channels and their names
             // are in place although the first time value already fails.
             EXPECT_EQ(f.Kymo1->NoOfChan(), 1);
             EXPECT_EQ(f.Kymo1->GetChanName(1), QStringLiteral("Flow"));
             EXPECT_EQ(f.Kymo1->GetChanLastIdx(0), -1);
             // Scales are set after the last row, so a failure leaves the value the channel had
             // before.
             EXPECT_EQ(f.Kymo1->GetChanScaleMax(1), 110) << "scales are not set";
             EXPECT_EQ(f.ChanSel->Count(), 1) << "the list still shows the single channel";
             EXPECT_TRUE(f.FileScan->isVisibleTo(&f));
             EXPECT_EQ(Panel(f, 1), QStringLiteral("Readning file ..."));
         }},
        {"bad_third_value.txt", u'.', "'x' is not a valid floating point value.",
         [](const TForm1 &f) {
             // Samples are stored field by field. In the second row the first two channels receive
             // theirs before the third value fails, so the channels end with unequal last indexes.
             EXPECT_EQ(f.Kymo1->GetChanLastIdx(0), 1);
             EXPECT_EQ(f.Kymo1->GetChanLastIdx(1), 1);
             EXPECT_EQ(f.Kymo1->GetChanLastIdx(2), 0);
         }},
        {"trailing_separator.txt", u'.', "'' is not a valid floating point value.",
         [](const TForm1 &f) {
             // The separator at the end of the header opens a third channel with an empty name,
             // and the row then fails on the empty text for that channel.
             EXPECT_EQ(f.Kymo1->NoOfChan(), 2);
             EXPECT_EQ(f.Kymo1->GetChanName(2), QString());
             EXPECT_EQ(f.Kymo1->GetChanLastIdx(1), 0);
         }},
        {"empty_line.txt", u'.', "'' is not a valid floating point value.",
         [](const TForm1 &f) { EXPECT_EQ(f.Kymo1->GetChanLastIdx(0), 0); }},
        {"too_large.txt", u'.', "Floating point overflow.",
         [](const TForm1 &f) { EXPECT_EQ(f.Kymo1->GetChanLastIdx(0), 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        const ScopedRegional regional(ViewerRegional(c.Separator));
        const ErrorBoxRecorder box;
        TForm1 f;
        Guarded([&] { f.ImportFile(DataFile(c.File)); });
        // Has to stop the test when it fails, since the next lines read the first entry. It also
        // demands that a failure is reported once and not repeated.
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].first, ApplicationTitle());
        EXPECT_EQ(box.shown[0].second, QString::fromLatin1(c.Message));
        c.Check(f);
        // The importing state has to end on failure too; otherwise no further import could start.
        EXPECT_FALSE(f.Importing());
    }
}

// A log of rows rows: a time and three values of assorted forms (exponents, long mantissas,
// blanks, signs, decimal commas, values near halfway between two Singles).
std::string AssortedLog(int rows)
{
    static const char *const values[] = {"12.5",
                                         "-3",
                                         " 7 ",
                                         "1e3",
                                         "0.0005810452566947788",
                                         "123456789012345678901234",
                                         "1,25",
                                         "+0",
                                         "3.4e38",
                                         "0.1",
                                         "73.82210159301758",
                                         "-0.000000000000000000000000000000000000001"};
    std::string bytes = "Time;A;B;C\n";
    for (int i = 0; i < rows; ++i) {
        // The remainder is appended as digits without padding, so the fractions jump about: row 1
        // gives 45659.7919 and row 13 gives 45671.2947. The times still rise, because the whole
        // part grows by one with each row.
        bytes += std::to_string(45658 + i) + '.' + std::to_string(i * 7919 % 100000);
        // 5 and 12 share no factor, so each channel meets all twelve texts within twelve rows. The
        // channels are offset from one another: row 0 takes entries 0, 7 and 2.
        for (int c = 0; c < 3; ++c)
            bytes += std::string(";") + values[(i * 5 + c * 7) % 12];
        bytes += '\n';
    }
    return bytes;
}

// Converts one field the way the import always has: at 80 bits, then narrowed.
Extended Field(std::string_view text)
{
    // Both separators are passed, because the log mixes texts such as "12.5" and "1,25".
    const auto v = TryTextToFloat(text.data(), text.data() + text.size(), '.', ',');
    EXPECT_TRUE(v) << text;
    // A text that cannot be read has already failed the expectation above; the 0 only lets the
    // comparison go on.
    return v.value_or(0);
}

// Compares every stored sample with a separate conversion of its text, so that neither the blocks
// nor the threads may change a result or the order of the counters.
TEST_F(ViewerImport, ManyRowsLeaveTheSamplesTheirTextsGiveAndTheUsualCounters)
{
    // Several of the blocks in which rows are converted, and a file large enough to have the
    // lines of its second half counted on another thread.
    constexpr int Rows = 40000;
    const std::string bytes = AssortedLog(Rows);
    // Guards the premise of the test: if the generated log shrank below 1 MiB, the file might no
    // longer be large enough for the threaded count.
    ASSERT_GT(bytes.size(), 1u << 20);
    QStringList panel3;
    QObject::connect(form->StatusBar1, &TStatusBar::PanelTextChanged,
                     [&](int index, const QString &text) {
                         if (index == 3)
                             panel3 << text;
                     });
    const QTemporaryDir dir;
    Import(WriteFile(dir, bytes));
    ASSERT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();

    const TKymo &k = *form->Kymo1;
    std::size_t at = bytes.find('\n') + 1;
    for (int row = 0; row < Rows; ++row) {
        const std::size_t end = bytes.find('\n', at);
        // The array only refers to the characters in bytes without owning them, so bytes must stay
        // alive and unchanged while it is in use.
        const QList<QByteArray> fields
            = QByteArray::fromRawData(bytes.data() + at, static_cast<qsizetype>(end - at))
                  .split(';');
        at = end + 1;
        // The time is narrowed from 80 bits to a double and the values below to a Single, each in
        // one step. Going through a double for a Single could round twice and change values near
        // halfway.
        const TDateTime time = ExtendedToDouble(Field(fields[0].toStdString()));
        for (int c = 0; c < 3; ++c) {
            const TTrendSample s = k.GetChanSample(c, row);
            const Single value = ExtendedToSingle(Field(fields[c + 1].toStdString()));
            ASSERT_EQ(s.Time, time) << "row " << row;
            // Comparing the bits also tells +0 from -0, which == would treat as equal.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(s.Value), std::bit_cast<std::uint32_t>(value))
                << "row " << row << " channel " << c;
        }
    }

    // 40000 rows and a header make 40001 lines: 400 scan messages, then 400 read messages, then
    // the closing one, which counts the header as well.
    QStringList expected;
    for (int n = 100; n <= Rows + 1; n += 100)
        expected << QStringLiteral("Have scanned %1 rows ...").arg(n);
    for (int n = 100; n <= Rows; n += 100)
        expected << QStringLiteral(" Have read %1 rows of %2").arg(n).arg(Rows + 1);
    expected << QStringLiteral(" Have read in %1 records of %1 rows ...").arg(Rows + 1);
    EXPECT_EQ(panel3, expected);
}

// Converting rows in blocks must not show in the result: a failure leaves the same samples and
// names the same line and field as reading one row at a time. Row 8191 is the last of the first
// block and row 8192 the first of the second.
TEST_F(ViewerImport, ARowFailingFarIntoTheFileKeepsEveryRowBeforeIt)
{
    // Rows are converted in blocks of 8192 for three channels: failures at either side of an edge.
    const struct
    {
        int Row; // 0-based data row
        const char *Text;
        int LastIdx[3]; // of each channel afterwards
        const char *Message;
        int Field; // where the status bar says it failed, counted from 1
    } cases[] = {
        {8191, "5;1;2;z", {8191, 8191, 8190}, "'z' is not a valid floating point value.", 4},
        {8192, "x;1;2;3", {8191, 8191, 8191}, "'x' is not a valid floating point value.", 1},
        // The third field is the one a ";" should end.
        {8193, "5;1;2", {8193, 8192, 8192}, "'' is not a valid floating point value.", 3},
        {16500, "5;1e39;2;3", {16499, 16499, 16499}, "Floating point overflow.", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Row);
        std::string bytes = AssortedLog(20000);
        std::size_t at = 0;
        // Steps over the header and the rows before the wanted one: for row 0 it runs once and
        // stops just behind the header.
        for (int line = 0; line <= c.Row; ++line)
            at = bytes.find('\n', at) + 1;
        // Replaces the text of the line but not its line break, so the number of lines, and with
        // it the total of 20001, stays the same.
        bytes.replace(at, bytes.find('\n', at) - at, c.Text);
        const QTemporaryDir dir;
        // The recorder belongs to the fixture and keeps collecting, so the previous case's message
        // has to go first.
        errors.shown.clear();
        TForm1 f;
        Guarded([&] { f.ImportFile(WriteFile(dir, bytes)); });
        EXPECT_EQ(errors.Texts(), QStringList {QString::fromLatin1(c.Message)});
        // Fields before the bad one are kept. "z" in field 4 of row 8191 leaves channels 0 and 1
        // at 8191 and channel 2 at 8190, while a bad time in row 8192 leaves all three at 8191.
        for (int chan = 0; chan < 3; ++chan)
            EXPECT_EQ(f.Kymo1->GetChanLastIdx(chan), c.LastIdx[chan]) << "channel " << chan;
        EXPECT_EQ(f.ImportLine(), c.Row + 2) << "the header is line 1";
        EXPECT_EQ(f.StatusBar1->PanelText(0),
                  QStringLiteral("Line %1, field %2").arg(c.Row + 2).arg(c.Field));
        // The counter moves in steps of 100 and takes in the failing row: row 8191 gives 8192 /
        // 100 * 100 = 8100, and row 16500 gives 16500.
        EXPECT_EQ(f.StatusBar1->PanelText(3),
                  QStringLiteral(" Have read %1 rows of 20001").arg((c.Row + 1) / 100 * 100));
        // The progress bar stays visible where the import stopped; only a completed import hides
        // it.
        EXPECT_TRUE(f.FileScan->isVisibleTo(&f));
        EXPECT_GT(f.FileScan->Position(), 0);
        EXPECT_FALSE(f.Importing());
    }
}

// Gives the first file's channel, readouts and marker values of their own, then checks that a
// second import leaves none of them.
TEST_F(ViewerImport, ASecondFileStartsClean)
{
    Import(DataFile("three_rows.txt"));
    TKymo &k = *form->Kymo1;
    // What a user sets on the first file's channel 0, and its markers.
    k.SetChanColor(0, clBlue);
    k.SetChanUnit(0, QStringLiteral("bar"));
    k.SetChanLimitMax(0, 3);
    k.SetChanLimitMin(0, 1);
    k.SetChanLineStyle(0, psSolid);
    k.SetChanDescr(0, QStringLiteral("pressure"));
    for (TEdit *readout :
         {form->Edit1, form->Edit2, form->edTimeB, form->edDeltaTime, form->edDeltaValue})
        readout->SetText(QStringLiteral("-8850 dag"));
    // Press and release without Ctrl set marker A, which the second import has to forget.
    k.ChartMouseDown(mbLeft, TShiftState {}, 200, 100);
    k.ChartMouseUp(mbLeft, TShiftState {}, 200, 100);
    std::vector<TDateTime> reported;
    k.OnChangedMarkers = [&](TKymo *, TDateTime a, TDateTime, const std::vector<Single> &,
                             const std::vector<Single> &) { reported.push_back(a); };

    Import(DataFile("decimal_point.txt"));
    EXPECT_EQ(k.GetChanLastIdx(0), 1) << "only the second file's two rows";
    ExpectSample(k, 0, 0, 45658.5, 12.25f);
    EXPECT_EQ(k.GetChanName(0), QStringLiteral("Level"));
    // An untouched chart with one channel supplies the expected defaults, so the test does not
    // repeat their values.
    TKymo fresh;
    fresh.SetNoOfChan(0);
    EXPECT_EQ(k.GetChanColor(0), fresh.GetChanColor(0));
    EXPECT_EQ(k.GetChanUnit(0), QString());
    EXPECT_EQ(k.GetChanLimitMax(0), fresh.GetChanLimitMax(0));
    EXPECT_EQ(k.GetChanLimitMin(0), fresh.GetChanLimitMin(0));
    EXPECT_EQ(k.GetChanLineStyle(0), fresh.GetChanLineStyle(0));
    EXPECT_EQ(k.GetChanDescr(0), QStringLiteral("Description Channel_0. Max Channels : 1"));
    for (TEdit *readout :
         {form->Edit1, form->Edit2, form->edTimeB, form->edDeltaTime, form->edDeltaValue})
        EXPECT_EQ(readout->Text(), QString());
    // Marker A is forgotten: the next marker B comes without it.
    k.ChartMouseDown(mbLeft, TShiftState {ssCtrl}, 300, 100);
    k.ChartMouseUp(mbLeft, TShiftState {ssCtrl}, 300, 100);
    ASSERT_FALSE(reported.empty());
    // NaN in place of A's time means that there is no marker A.
    EXPECT_TRUE(std::isnan(reported.back()));
}

TEST_F(ViewerImport, SpanBeyondTheBarsRangeCapsItsMaximum)
{
    const QTemporaryDir dir;
    Import(WriteFile(dir, "Time;A\n1;1\n30000;2\n")); // 29999 days x 86399 > 2^31
    EXPECT_TRUE(errors.shown.empty());
    // 29999 * 86399 = 2591883601 does not fit an int, so the bar stops at INT_MAX, while the
    // chart's duration keeps all 29999 days.
    EXPECT_EQ(form->scbDuration->Max(), INT_MAX);
    EXPECT_EQ(form->scbDuration->Position(), INT_MAX);
    EXPECT_EQ(form->Kymo1->Duration(), 29999.0L);
}

TEST_F(ViewerImport, RunningOutOfMemoryIsReportedAndTheProgramGoesOn)
{
    // More channels x lines than this machine has memory for.
    const std::uint64_t memory = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES))
        * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t lines = 100000;
    // Reckons 12 bytes for each channel and line and asks for about twice the machine's memory.
    // With 16 GiB this gives 28634 separators, which need some 32 GiB over 100000 lines. Adding 2
    // keeps the number above zero.
    const std::uint64_t fields = memory / (12 * lines) * 2 + 2;
    std::string bytes = "Time" + std::string(fields, ';') + "\n";
    // The rows are left empty, so the file itself stays small. They would fail as numbers, so the
    // expected message also shows that memory is requested before any row is converted.
    bytes += std::string(lines - 1, '\n');
    const QTemporaryDir dir;
    Import(WriteFile(dir, bytes));
    EXPECT_EQ(errors.Texts(), QStringList {QStringLiteral("Out of memory.")});
    EXPECT_EQ(form->Kymo1->NoOfChan(), 0) << "the chart keeps what it had";
    EXPECT_FALSE(form->Importing());
    Import(DataFile("three_rows.txt"));
    EXPECT_EQ(form->Kymo1->NoOfChan(), 1) << "and can import again";
}

TEST_F(ViewerImport, CancellingTheDialogChangesNothing)
{
    // The click below does not return until the dialog is closed, so the timer has to be running
    // beforehand. It repeats because a first tick may come before the dialog is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(10);
    form->OpenFileClick(form->OpenFile);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TKymo Demo 1"));
    EXPECT_EQ(Panel(*form, 1), QString());
    EXPECT_EQ(form->Kymo1->NoOfChan(), 0);
}

// A file of some thousand rows and a way to act in the middle of its import, as a handler run by
// the window's events would.
class ImportInProgress : public ViewerTest
{
protected:
    // Writes the file before each test; dir is a member so that the file lasts as long as the
    // fixture.
    ImportInProgress()
    {
        std::string bytes = "Time;A;B\n";
        for (int i = 0; i < Rows; ++i)
            bytes += std::to_string(45658 + i) + ";1.25;2.5\n";
        path = WriteFile(dir, bytes);
    }
    // Runs action once, when the import first reports its progress in the status bar.
    void DuringImport(std::function<void()> action)
    {
        // The flag is set before the action runs, because the action may change the panel itself
        // and would otherwise be started again from within.
        QObject::connect(form->StatusBar1, &TStatusBar::PanelTextChanged, form.get(),
                         [action, done = false](int index) mutable {
                             if (index == 3 && !std::exchange(done, true))
                                 action();
                         });
        Import(path);
    }
    static constexpr int Rows = 5000;
    QTemporaryDir dir;
    QString path;
};

// Starts another import from inside a running one. The inner call has to return without effect,
// and the open command is disabled until the outer import ends.
TEST_F(ImportInProgress, ASecondImportCannotStart)
{
    bool wasImporting = false;
    DuringImport([&] {
        wasImporting = form->Importing();
        EXPECT_FALSE(form->OpenFile->isEnabled());
        form->ImportFile(DataFile("three_rows.txt"));
    });
    // Also proves that the action ran at all; without it the checks inside would pass by never
    // being reached.
    EXPECT_TRUE(wasImporting);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(form->Kymo1->GetChanName(0), QStringLiteral("A"));
    // This tells the two files apart, since both name their first channel A: the inner file would
    // have left index 2, not 4999.
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), Rows - 1);
    EXPECT_TRUE(form->OpenFile->isEnabled());
}

TEST_F(ImportInProgress, ClosingTheWindowStopsIt)
{
    form->show();
    // Closing only asks the running import to stop. The window itself disappears later, when
    // events are processed after the import has returned.
    DuringImport([&] { form->close(); });
    EXPECT_FALSE(form->Importing());
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), -1) << "stopped in the first pass";
    EXPECT_TRUE(form->isVisible()) << "closes once the import has stopped";
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

// Closes the window in the second pass, so some rows are already stored, unlike in the test
// before.
TEST_F(ImportInProgress, ClosingTheWindowWhileRowsAreReadStopsIt)
{
    form->show();
    bool closed = false;
    QObject::connect(form->StatusBar1, &TStatusBar::PanelTextChanged, form.get(),
                     [&](int index, const QString &text) {
                         // The leading space and the word "read" leave out the messages of the
                         // counting pass, so the first match comes after 100 rows.
                         if (index == 3 && text.startsWith(QStringLiteral(" Have read "))
                             && !std::exchange(closed, true))
                             form->close();
                     });
    Import(path);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(form->Importing());
    EXPECT_TRUE(errors.shown.empty());
    const int last = form->Kymo1->GetChanLastIdx(0);
    // The first read message comes after 100 rows, that is with index 99 stored; a few more may
    // follow before the import stops.
    EXPECT_GE(last, 99) << "the rows before stay";
    EXPECT_LT(last, Rows - 1) << "stopped while reading rows";
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ImportInProgress, WindowEventsAreHandledOnTheWay)
{
    std::string bytes = "Time;A\n";
    for (int i = 0; i < 3000000; ++i)
        bytes += std::to_string(i) + ";1\n";
    const QString longer = WriteFile(dir, bytes);
    bool handled = false;
    // A timer with no delay fires only when events are processed. If the import never did that,
    // the timer would still be waiting when Import returns and handled would stay false.
    QTimer::singleShot(0, form.get(), [&] { handled = form->Importing(); });
    // The import looks at the window's events every 25 ms; this file (about 27 MB) takes several
    // times that.
    Import(longer);
    EXPECT_TRUE(handled);
}

// A log with many channels renders the chart a few times, not once per channel setting.
TEST_F(ViewerTest, ManyChannelsRenderTheChartAFewTimes)
{
    std::string bytes = "Time";
    for (int c = 0; c < 2000; ++c)
        bytes += ";C" + std::to_string(c);
    for (const char *time : {"\n45000", "\n45001"}) {
        bytes += time;
        for (int c = 0; c < 2000; ++c)
            bytes += ";" + std::to_string(c);
    }
    bytes += "\n";
    const QTemporaryDir dir;
    // Taken before the import, so that only the renderings it causes are counted.
    const int renders = form->Kymo1->RenderCount();
    Import(WriteFile(dir, bytes));
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_GT(form->Kymo1->NoOfChan(), 1000);
    // The limit lies far below the 2000 channels, so rendering even once per channel would fail.
    EXPECT_LT(form->Kymo1->RenderCount() - renders, 20);
}

} // namespace
