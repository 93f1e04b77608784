// Delimited logs read as they arrive: records split into pieces anyhow (a quoted field's line
// breaks kept in its record), and a file imported, then followed while a writer appends to it or
// writes it anew.
#include "LiveLogFixture.h"
#include "log/CsvImport.h"
#include "log/CsvRecordFormat.h"
#include "log/LogFollower.h"
#include "log/StreamRowReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Columns count from 0 with the time as field 0, so in "t,A,B,note" the channels are A and B, and
// the note is field 3. Times are plain day numbers, which keeps the expected rows short.
TCsvOptions Options(int SkipLines, bool UnitsRow)
{
    TCsvOptions o;
    o.SkipLines = SkipLines;
    o.UnitsRow = UnitsRow;
    o.TimeFormat = TTimeFormat::Days;
    o.Columns = {1, 2}; // the third field, a note, is no channel
    return o;
}

// What a stream's records give: its rows as "time values" and its rejected lines as
// "line:field reason".
QStringList Read(const std::string &Stream, const TCsvOptions &Options, std::size_t Piece)
{
    const TCsvRecordFormat format(Options);
    RecordingSink sink;
    TStreamRowReader reader(sink, format);
    QStringList told;
    // Rejected lines are noted while reading, the sink's calls are added after the end. The
    // expected lists therefore put rejected lines first, wherever they stand in the stream.
    reader.OnRejected = [&](const TRejectedRow &row) {
        told << QStringLiteral("%1:%2 %3").arg(row.Line).arg(row.Column).arg(row.Reason);
    };
    // Piece must be above 0, or the loop would never end. The last piece may be shorter, as substr
    // stops at the end of the text.
    for (std::size_t at = 0; at < Stream.size(); at += Piece)
        reader.Feed(std::string_view(Stream).substr(at, Piece));
    // A record still open, such as one whose quote was never closed, can be judged only once it is
    // known that no more bytes follow.
    reader.Finish();
    for (const QString &call : sink.Calls)
        if (call.startsWith(QLatin1String("row ")) || call.startsWith(QLatin1String("names ")))
            told << call;
    return told;
}

TEST(CsvRecordFormat, StreamsRecords)
{
    struct Case
    {
        const char *Name;
        std::string Stream;
        TCsvOptions Options;
        QStringList Told; // rejected lines first, then the names and rows
    };
    const Case cases[] = {
        {"lines skipped, a units row, blank records, an empty field",
         "# logger 7\nt,A,B,note\n\ns,V,W,\n1,2,3,x\n\n2,,4,y\n",
         Options(1, true),
         {"names A|B", "row 1 2 3", "row 2 nan 4"}},
        {"a quoted field with line breaks is one record",
         "t,A,B,note\n1,2,3,\"two\nlines, \"\"quoted\"\"\n\"\n2,5,6,z\n",
         Options(0, false),
         {"names A|B", "row 1 2 3", "row 2 5 6"}},
        {"a quote inside an unquoted field opens nothing",
         "t,A,B,note\n1,2,3,5\" screen\n2,5,6,z\n",
         Options(0, false),
         {"names A|B", "row 1 2 3", "row 2 5 6"}},
        {"rejected records keep the line where they start",
         "t,A,B,note\n1,x,3,\"a\nb\"\n2,5\n3,5,6,\"open\n",
         Options(0, false),
         {"2:1 not a number: 'x'", "4:-1 2 fields, 4 expected", "5:3 quote left open",
          "names A|B"}},
    };
    // Pieces of 1 and 3 bytes split records inside quotes, between doubled quotes and before line
    // ends. The result must be the same as for the stream fed whole.
    for (const Case &c : cases)
        for (const std::size_t piece : {std::size_t {1}, std::size_t {3}, c.Stream.size()})
            EXPECT_EQ(Read(c.Stream, c.Options, piece), c.Told) << c.Name << ", pieces " << piece;
}

TEST(CsvRecordFormat, AQuoteNeverClosedEndsAt16MB)
{
    const std::string line = "1,2,3,x\n";
    std::string stream = "t,A,B,note\n1,2,3,\"open\n";
    while (stream.size() <= TStreamRowReader::MaxLineBytes + 2 * line.size())
        stream += line;
    stream += "9,9,9,z\n";
    const QStringList told = Read(stream, Options(0, false), std::size_t {1} << 16);
    // One rejected line, the names and one row: the filler gives no rows of its own, and reading
    // picks up again at the last line.
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[0], "2:-1 Line 2 is longer than 16 MB");
    EXPECT_EQ(told[2], "row 9 9 9");
}

// A delimited log in a folder of its own, imported and then followed.
class CsvFollowTest : public testing::Test
{
protected:
    // Mode is O_APPEND to add to the file or O_TRUNC to start it anew. The bytes go out in one
    // call whose result is compared with the full size, so a short write fails the test.
    void Write(const std::string &Bytes, int Mode) const
    {
        const int fd = ::open(QFile::encodeName(Path()).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC | Mode, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size()));
        ::close(fd);
    }
    void Append(const std::string &Bytes) const { Write(Bytes, O_APPEND); }
    QString Path() const { return dir.filePath(QStringLiteral("log.csv")); }

    // The order matters: the import reads what is there, and the follower then starts behind it.
    // Import and follower feed the same sink, so its rows form one list.
    void ImportAndFollow(const std::string &Bytes)
    {
        Write(Bytes, O_TRUNC);
        TCsvImport import(sink, options);
        ASSERT_TRUE(import.Run(Path()));
        format = TCsvRecordFormat::ForFile(Path(), options);
        follower = std::make_unique<TLogFollower>(sink, *format);
        follower->OnNote = [this](const QString &text) { notes << text; };
        follower->OnRejected = [this](const TRejectedRow &row) {
            rejected << QStringLiteral("%1:%2 %3").arg(row.Line).arg(row.Column).arg(row.Reason);
        };
        const TCsvReport &report = import.Report();
        // Blank lines are counted in with the data lines, or the follower would start too early
        // and read imported records a second time.
        follower->StartAfterRecords(Path(), report.DataLines + report.BlankLines,
                                    format->GivenNames());
    }
    QStringList Rows() const { return sink.Calls.filter(QStringLiteral("row ")); }
    // Waits for at least Count rows, so surplus rows pass here and have to be caught by comparing
    // the rows afterwards.
    bool HasRows(qsizetype Count) const
    {
        return WaitFor([&] { return Rows().size() >= Count; });
    }

    QTemporaryDir dir;
    TCsvOptions options;
    RecordingSink sink;
    // The follower is built on this object. Members are destroyed in reverse order, so the
    // follower goes first.
    std::unique_ptr<TCsvRecordFormat> format;
    std::unique_ptr<TLogFollower> follower;
    QStringList notes;
    QStringList rejected;
};

TEST_F(CsvFollowTest, RowsAppendedWhileFollowed)
{
    options.TimeFormat = TTimeFormat::Iso;
    options.Columns = {1, 2};
    ImportAndFollow("time,A,B,note\n2024-01-01T00:00:00Z,1,2,\n\n2024-01-01T00:00:01Z,x,2,\n");
    ASSERT_EQ(Rows().size(), 1);
    // The second record stops inside its quotes. Its values are complete, but it must wait for the
    // rest, so only the row before it is expected now.
    Append("2024-01-01T00:00:02Z,3,,gap\n2024-01-01T00:00:03Z,4,4,\"half");
    ASSERT_TRUE(HasRows(2));
    Append(" a note,\nits second line\"\n2024-01-01T00:00:04Z,b,5,\n2024-01-01T00:00:05Z,6,6,\n");
    ASSERT_TRUE(HasRows(4));
    std::vector<long> seconds;
    // 45292 is the day number of 2024-01-01. Rounding to whole seconds removes the error of a time
    // kept as a fraction of a day. Seconds 1 and 4 are absent because their records, with x and b
    // for a number, were rejected.
    for (const TDateTime time : sink.Times)
        seconds.push_back(std::lround((time - 45292) * 86400)); // from 2024-01-01 00:00
    EXPECT_EQ(seconds, std::vector<long>({0, 2, 3, 5}));
    const QStringList values = sink.Calls.filter(QStringLiteral("row "))
                                   .replaceInStrings(QRegularExpression("^row \\S+ "), QString());
    EXPECT_EQ(values, QStringList({"1 2", "3 nan", "4 4", "6 6"}));
    EXPECT_EQ(rejected, QStringList({"8:1 not a number: 'b'"}));
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'\n').toStdString();
}

TEST_F(CsvFollowTest, AFileWrittenAnewIsReadPastItsSkippedLinesHeaderAndUnits)
{
    options = Options(2, true);
    const std::string top = "logger 7\nstarted\nt,A,B,note\ns,V,W,\n";
    ImportAndFollow(top + "1,1,1,\n2,2,2,\n");
    Append("3,3,3,\n");
    ASSERT_TRUE(HasRows(3));
    // The new content is shorter than the old, which is how the follower notices it. It must then
    // pass the two skipped lines, the names, the units and a blank line again before it reaches
    // the one new row.
    Write(top + "\n7,7,7,\n", O_TRUNC);
    ASSERT_TRUE(HasRows(4));
    EXPECT_EQ(Rows().last(), "row 7 7 7");
    EXPECT_EQ(notes, QStringList({TLogFollower::NoteShortened}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    EXPECT_TRUE(follower->Following());
}

TEST_F(CsvFollowTest, ALogWithoutHeaderKeepsItsColumnNames)
{
    options = Options(0, false);
    options.HeaderRow = false;
    ImportAndFollow("1,1,1,a\n");
    Append("2,2,2,b\n");
    ASSERT_TRUE(HasRows(2));
    // Without a header the names are made from the field numbers counted from 1, so the columns 1
    // and 2 become "Column 2" and "Column 3".
    EXPECT_EQ(format->GivenNames(), QStringList({"Column 2", "Column 3"}));
    EXPECT_EQ(Rows(), QStringList({"row 1 1 1", "row 2 2 2"}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

} // namespace
