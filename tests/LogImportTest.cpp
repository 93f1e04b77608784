// TLogImport: a log read into a sink that records what it is given, with the texts, the
// progress, a cancel, the place of a failure, and a second record format through the same seam.
#include "log/LogImport.h"
#include "ReaderFiles.h"
#include "TestData.h"
#include "TestRegional.h"
#include "log/LogSink.h"
#include "log/RecordFormat.h"
#include "platform/text/Regional.h"
#include "platform/text/StrToFloat.h"

#include <QByteArray>

#include <functional>

namespace {

// Every call of the sink and every status text, in order, as one line each.
class RecordingSink final : public TLogSink
{
public:
    void SizeBuffers(std::int64_t Lines) override { Log << QStringLiteral("size %1").arg(Lines); }
    int SetChannelCount(int Count) override
    {
        Log << QStringLiteral("channels %1").arg(Count);
        // The index of the last channel, which the import prints in its "No of fields" text: 1 for
        // two channels, -1 for an empty file.
        return Count - 1;
    }
    void SetChannelNames(const QStringList &Names) override
    {
        Log << QStringLiteral("names ") + Names.join(u'|');
    }
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        // 17 significant digits identify a double exactly, so 45658.98 reads as 45658.980000000003
        // in the expected rows.
        QString row = QStringLiteral("row ") + QString::number(Time, 'g', 17);
        for (int i = 0; i < Stored; ++i)
            row += u' ' + QString::number(Values[i]);
        Log << row;
        ++Rows;
    }
    void Finish() override { Log << QStringLiteral("finish"); }

    // Hooks that write into this sink, so it must outlive the import that holds them. Progress
    // positions go to a list of their own, which keeps the log of calls free of them. Without an
    // argument Cancelled stays an empty function, and the import runs to its end.
    TImportEvents Events(std::function<bool()> cancelled = {})
    {
        TImportEvents e;
        e.OnStatus = [this](TImportStatus status, const QString &text) {
            Log << QStringLiteral("status %1|%2").arg(int(status)).arg(text);
        };
        e.OnProgressStart = [this](int max) {
            Log << QStringLiteral("progress 0..%1").arg(max);
            Max = max;
        };
        e.OnProgress = [this](int position) { Positions.push_back(position); };
        e.OnProgressDone = [this] { Log << QStringLiteral("progress done"); };
        e.Cancelled = std::move(cancelled);
        return e;
    }

    QStringList Log;
    std::vector<int> Positions;
    int Max = -1;
    int Rows = 0;
};

// The calls of an import without its rows.
QStringList WithoutRows(const QStringList &log)
{
    QStringList kept;
    for (const QString &line : log)
        if (!line.startsWith(QLatin1String("row ")))
            kept << line;
    return kept;
}

// The decimal separator is fixed for the length of each test, so that the values in the files,
// written with a point, do not depend on the machine's settings.
class LogImportTest : public testing::Test
{
protected:
    ScopedRegional regional {WithDecimalSeparator(u'.')};
    RecordingSink sink;
};

TEST_F(LogImportTest, TextsAndCallsOfWholeImports)
{
    // Texts are compared letter for letter, spelling and leading blanks included.
    const QStringList start = {"status 0|Open file ...", "status 1|Readning file ..."};
    // Sizes count lines, header included, while Rows counts what reaches AddRow: 250 lines give
    // 249 rows. An empty file still passes through the whole sequence up to "finish", with no
    // channels and one empty list of names. The progress range is the file's length in whole steps
    // of 1280 bytes, so the short files have 0..0.
    const struct
    {
        const char *File;
        QStringList Calls; // after the start, without the rows
        int Rows;
    } cases[] = {
        {"three_rows.txt",
         {"progress 0..0", "size 4", "channels 2", "status 3|No of fields :1", "names A|B",
          "progress done", "status 5| Have read in 4 records of 4 rows ...",
          "status 6|File Closed ...", "finish"},
         3},
        {"empty.txt",
         {"progress 0..0", "size 0", "channels 0", "status 3|No of fields :-1", "names ",
          "progress done", "status 5| Have read in 1 records of 0 rows ...",
          "status 6|File Closed ...", "finish"},
         0},
        {"header_only.txt",
         {"progress 0..0", "size 1", "channels 2", "status 3|No of fields :1", "names A|B",
          "progress done", "status 5| Have read in 1 records of 1 rows ...",
          "status 6|File Closed ...", "finish"},
         0},
        {"lines250.txt",
         {"progress 0..3", "status 2|Have scanned 100 rows ...",
          "status 2|Have scanned 200 rows ...", "size 250", "channels 2",
          "status 3|No of fields :1", "names Level|Flow", "status 4| Have read 100 rows of 250",
          "status 4| Have read 200 rows of 250", "progress done",
          "status 5| Have read in 250 records of 250 rows ...", "status 6|File Closed ...",
          "finish"},
         249},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        // Assigned anew, not declared anew: the fixture's sink stays the same object and only its
        // records are emptied.
        sink = RecordingSink();
        TLogImport import(sink, sink.Events());
        EXPECT_TRUE(import.Run(DataFile(c.File)));
        const QStringList calls = WithoutRows(sink.Log);
        EXPECT_EQ(calls.mid(0, 2), start);
        EXPECT_EQ(calls.mid(2), c.Calls);
        EXPECT_EQ(sink.Rows, c.Rows);
        EXPECT_EQ(import.Place().Line, 0) << "outside the reading of rows";
        EXPECT_EQ(import.Place().Field, -1);
    }
}

TEST_F(LogImportTest, RowsAndTheirOrderAmongTheTexts)
{
    TLogImport import(sink, sink.Events());
    ASSERT_TRUE(import.Run(DataFile("lines250.txt")));
    const qsizetype read100
        = sink.Log.indexOf(QStringLiteral("status 4| Have read 100 rows of 250"));
    // indexOf gives -1 for a missing text, and the line before it is read next, so the index must
    // be at least 1.
    ASSERT_GT(read100, 0);
    EXPECT_EQ(sink.Log[read100 - 1], QStringLiteral("row 45658.980000000003 98 151"));
    EXPECT_EQ(sink.Log[read100 + 1], QStringLiteral("row 45658.989999999998 99 150"))
        << "the text of row 100 comes before its samples";
}

TEST_F(LogImportTest, ProgressRunsThroughBothPassesWithinItsRange)
{
    TLogImport import(sink, sink.Events());
    ASSERT_TRUE(import.Run(DataFile("lines250.txt")));
    // 4031 bytes in steps of 1280: the first pass counts them in one read and moves to the end,
    // the second moves from 0 to the end again row by row.
    EXPECT_EQ(sink.Max, 3);
    // 4031 / 1280 is 3 whole steps with 191 bytes over, so 3 is the last position of either pass.
    // The 0 in the middle is the restart for the second pass.
    EXPECT_EQ(sink.Positions, (std::vector<int> {3, 0, 1, 2, 3}));
}

TEST_F(LogImportTest, CancelStopsInEitherPass)
{
    // 5000 rows and the header make 5001 lines, the number in the "size" call looked for below.
    std::string bytes = "Time;A;B\n";
    for (int i = 0; i < 5000; ++i)
        bytes += std::to_string(45658 + i) + ";1.25;2.5\n";
    const ReaderFile file(bytes);
    const struct
    {
        const char *Name;
        int CancelAtRows; // the rows the sink holds when the cancel is asked for first
    } cases[] = {{"first pass", 0}, {"second pass", 1000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        sink = RecordingSink();
        int asked = 0;
        // The answer hangs on the rows the sink holds. With 0 it is true at the first question, in
        // the first pass. With 1000 it stays false through the whole first pass, which gives no
        // rows, and turns true in the second.
        TLogImport import(sink, sink.Events([&] {
            ++asked;
            return sink.Rows >= c.CancelAtRows;
        }));
        // A cancel is told by the result, not by an exception, and neither "finish" nor "progress
        // done" follows it.
        EXPECT_FALSE(import.Run(file.Path()));
        EXPECT_GT(asked, 0);
        EXPECT_FALSE(sink.Log.contains(QStringLiteral("finish")));
        EXPECT_FALSE(sink.Log.contains(QStringLiteral("progress done")));
        if (c.CancelAtRows == 0) {
            EXPECT_FALSE(sink.Log.contains(QStringLiteral("size 5001")))
                << "stopped before the buffers are sized";
        } else {
            // A range, because the import need not ask after every row: some rows may still come
            // after the thousandth.
            EXPECT_GE(sink.Rows, c.CancelAtRows);
            EXPECT_LT(sink.Rows, 5000);
        }
    }
}

TEST_F(LogImportTest, ErrorsKeepTheirTypeAndMessageAndTellLineAndField)
{
    std::string late = "Time;A;B;C\n";
    for (int i = 0; i < 9000; ++i)
        late += std::to_string(i) + (i == 8500 ? ";1;2;z\n" : ";1;2;3\n");
    const ReaderFile lateFile(late);
    const ReaderFile timeFile("Time;A\n1;2\nx;3\n");
    // Fields count from 0, the time, so the third value is field 3. A row that fails is still
    // handed to the sink with the values converted before the failure, which is why Rows includes
    // it. A file that cannot be opened has no line or field: 0 and -1.
    const struct
    {
        const char *Name;
        QString Path;
        const char *Message;
        std::int64_t Line;
        int Field;
        int Rows; // given to the sink, the failing one included
    } cases[] = {
        {"missing file", DataFile("missing.txt"), "File not found", 0, -1, 0},
        {"bad time", timeFile.Path(), "'x' is not a valid floating point value", 3, 0, 2},
        {"third value", DataFile("bad_third_value.txt"), "'x' is not a valid floating point value",
         3, 3, 2},
        {"too few fields after a trailing ;", DataFile("trailing_separator.txt"),
         "'' is not a valid floating point value", 2, 3, 1},
        {"value beyond a Single", DataFile("too_large.txt"), "Floating point overflow", 3, 1, 2},
        {"far into the file", lateFile.Path(), "'z' is not a valid floating point value", 8502, 3,
         8501},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        sink = RecordingSink();
        // Declared outside the try block, because Place is read after the exception has left Run.
        TLogImport import(sink, sink.Events());
        QString message;
        try {
            import.Run(c.Path);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            message = e.Message();
        } catch (const EOverflow &e) {
            message = e.Message();
        } catch (const EInOutError &e) {
            message = e.Message();
        }
        EXPECT_EQ(message, QString::fromLatin1(c.Message));
        EXPECT_EQ(import.Place().File, c.Path);
        EXPECT_EQ(import.Place().Line, c.Line);
        EXPECT_EQ(import.Place().Field, c.Field);
        EXPECT_EQ(sink.Rows, c.Rows);
        EXPECT_FALSE(sink.Log.contains(QStringLiteral("finish")));
    }
}

// A log of fixed-width rows ("0000012;-31.25"), and the sink that checks every row it is given
// is one of them, whole.
class CutShortLog
{
public:
    // "0000012;-31.25\n" is 7 + 1 + 6 + 1 = 15 bytes and "Time;A\n" is 7. The cuts are computed
    // from these two numbers, so they must change together with Text.
    static constexpr int RowBytes = 15;
    static constexpr int HeaderBytes = 7;
    static constexpr int Rows = 560'000; // 8.4 MB: the second pass reads far behind the import

    CutShortLog()
        : FFile(Text(Rows))
        , FPath(FFile.Path())
    {
    }
    const QString &Path() const { return FPath; }
    static std::string Text(int rows)
    {
        std::string text = "Time;A\n";
        char row[32]; // room for any int; the rows written are RowBytes long
        for (int i = 0; i < rows; ++i) {
            // %07d keeps the width constant for numbers up to 9999999, far above Rows; a wider
            // number would shift every row behind it.
            std::snprintf(row, sizeof row, "%07d;-31.25\n", i);
            text += row;
        }
        return text;
    }
    // Cuts the file inside row Row, after "0000012;-3".
    void CutInside(int Row) const
    {
        // The 10 bytes kept of the row still look like a row, with the value -3 in place of
        // -31.25, so an import that took them would be noticed by WholeRowSink. For row 200000 the
        // file ends at 7 + 3000000 + 10 = 3000017 bytes.
        QFile(FPath).resize(std::int64_t {HeaderBytes} + std::int64_t {RowBytes} * Row + 10);
    }
    // Cuts the file after Row rows and writes rows twice as long behind them up to its length:
    // the same length, fewer lines.
    void RewriteLonger(int Row) const
    {
        // ReadWrite leaves the content in place, and the resize then cuts exactly between two
        // rows. The writing stops at the first size that reaches the old length, so the file never
        // ends shorter in bytes: only its count of lines can give the change away. The value is
        // still -31.25, with more zeros.
        QFile file(FPath);
        file.open(QIODevice::ReadWrite);
        file.resize(std::int64_t {HeaderBytes} + std::int64_t {RowBytes} * Row);
        file.seek(file.size());
        const std::string longer = "9999999;-31.250000000000000\n";
        while (file.size() < std::int64_t {HeaderBytes} + std::int64_t {RowBytes} * Rows)
            file.write(longer.data(), static_cast<qint64>(longer.size()));
    }

private:
    // Declared before FPath, which is initialised from it, and kept as long as the path is in use.
    ReaderFile FFile;
    QString FPath;
};

class WholeRowSink final : public TLogSink
{
public:
    void SizeBuffers(std::int64_t) override { }
    int SetChannelCount(int Count) override { return Count - 1; }
    void SetChannelNames(const QStringList &) override { }
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        // Time is compared before Rows is raised, so row n must carry the time n: this finds a
        // lost or repeated row as well as a damaged one. 9999999 is the time of the rows
        // RewriteLonger writes. -31.25 is exact in binary, so comparing with != is sound.
        if (Stored != 1 || Values[0] != -31.25f || (Time != Rows && Time != 9999999))
            ++Broken;
        ++Rows;
    }
    void Finish() override { Finished = true; }

    int Rows = 0;
    int Broken = 0;
    bool Finished = false;
};

TEST_F(LogImportTest, ALogCutShortWhileReadFailsWithoutAPartialRow)
{
    enum When { FirstPass, BetweenPasses, SecondPass };
    const struct
    {
        const char *Name;
        When At;
        bool Longer; // rewritten to its length with fewer lines instead of cut
        int Row;     // where it is cut
        int Rows;    // rows given to the sink; -1: any up to Row
    } cases[] = {
        {"in the first pass", FirstPass, false, 400'000, -1},
        {"between the passes", BetweenPasses, false, 200'000, 200'000},
        {"in the second pass", SecondPass, false, 400'000, 400'000},
        {"to its length with fewer lines", BetweenPasses, true, 200'000, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const CutShortLog log;
        WholeRowSink whole;
        bool second = false;
        bool cut = false;
        // Called again at each later progress step, so the flag keeps the change to one. It runs
        // inside Run, from the import's own events, so the file changes at a known point of the
        // reading.
        const auto cutHere = [&] {
            if (!cut)
                c.Longer ? log.RewriteLonger(c.Row) : log.CutInside(c.Row);
            cut = true;
        };
        TImportEvents events;
        events.OnStatus = [&](TImportStatus status, const QString &) {
            // Lines are counted and no row has been given yet: the one moment between the passes.
            if (status == isFields) {
                second = true;
                if (c.At == BetweenPasses)
                    cutHere();
            }
        };
        // The progress counts 1280-byte steps; the cut comes a megabyte into the pass.
        events.OnProgress = [&](int position) {
            // 800 steps are 1024000 bytes, while the cut at row 400000 lies near byte 6000000,
            // well ahead of the place reached. For BetweenPasses the condition is false, since
            // that cut is made by the status event.
            if (position >= 800 && (c.At == FirstPass ? !second : c.At == SecondPass && second))
                cutHere();
        };
        TLogImport import(whole, events);
        QString message;
        try {
            import.Run(log.Path());
        } catch (const EInOutError &e) {
            message = e.Message();
        }
        EXPECT_TRUE(cut);
        // The same message is expected for the rewritten file, although its length in bytes has
        // not shrunk.
        EXPECT_EQ(message,
                  QStringLiteral("The file changed while it was read: it is shorter "
                                 "than when it was opened."));
        EXPECT_EQ(whole.Broken, 0);
        EXPECT_FALSE(whole.Finished);
        if (c.Rows >= 0) {
            EXPECT_EQ(whole.Rows, c.Rows);
            EXPECT_EQ(import.Place().Line, c.Rows + 2) << "the line that was cut";
        }
        EXPECT_LE(whole.Rows, CutShortLog::Rows);
    }
}

// A second format through the same seam: comma-separated fields, a time and integer values.
class CommaFormat final : public TRecordFormat
{
public:
    QStringList ChannelNames(const QString &Header) const override
    {
        QStringList names = Header.split(u',');
        // The first name belongs to the time column. split gives at least one element even for an
        // empty header, so there is one to remove.
        names.removeFirst();
        return names;
    }
    // Shows what the import needs from a format: Failure.Field names the field being converted and
    // Failure.Stored the number of values already written, both kept up to date before a throw.
    // For "3.5,5" with two channels the first value sets Field 1 and Stored 1; the second is
    // absent, so it throws with Field 2 and Stored still 1.
    void ParseRow(std::string_view Row, int ChannelCount, TDateTime &Time, Single *Values,
                  TRowFailure &Failure) const override
    {
        const QList<QByteArray> fields
            = QByteArray(Row.data(), static_cast<qsizetype>(Row.size())).split(',');
        // Cleared for each row, so that nothing of an earlier row's failure is left in it.
        Failure = {};
        bool ok = false;
        Time = fields[0].toDouble(&ok);
        for (int i = 0; ok && i < ChannelCount; ++i) {
            Failure.Field = i + 1;
            // A missing field yields 0 through the assignment and clears ok, which also ends the
            // loop.
            const int value = i + 1 < fields.size() ? fields[i + 1].toInt(&ok) : (ok = false);
            if (ok) {
                Values[i] = static_cast<Single>(value);
                Failure.Stored = i + 1;
            }
        }
        if (!ok) {
            // If the time itself fails, the loop does not run and Field keeps its initial value;
            // the maximum makes sure it is at least 0, the time's field.
            Failure.Field = std::max(Failure.Field, 0);
            throw EConvertError(QStringLiteral("bad field"));
        }
    }
};

TEST_F(LogImportTest, ASecondFormatReadsThroughTheSameImport)
{
    const ReaderFile file("Time,A,B\n1.5,1,2\n2.5,3,4\n3.5,5\n");
    const CommaFormat format;
    TLogImport import(sink, sink.Events(), &format);
    try {
        import.Run(file.Path());
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("bad field"));
    }
    // The failing third row appears as "row 3.5 5", with the one value stored before the throw,
    // and neither "progress done" nor "finish" comes after it.
    const QStringList expected = {"status 0|Open file ...",
                                  "status 1|Readning file ...",
                                  "progress 0..0",
                                  "size 4",
                                  "channels 2",
                                  "status 3|No of fields :1",
                                  "names A|B",
                                  "row 1.5 1 2",
                                  "row 2.5 3 4",
                                  "row 3.5 5"};
    EXPECT_EQ(sink.Log, expected);
    EXPECT_EQ(import.Place().Line, 4);
    EXPECT_EQ(import.Place().Field, 2);
}

} // namespace
