// TStreamRowReader: rows from a stream fed in pieces of any size, datagrams, a restart, and the
// sources on top of it (a pipe or a file as standard input, UDP on the loopback); TLiveRate.
#include "log/StreamRowReader.h"
#include "LiveLogFixture.h"
#include "log/LineReader.h"
#include "log/LiveRate.h"
#include "log/LiveStdin.h"
#include "log/LiveUdp.h"
#include "log/SemicolonFormat.h"

#include <QTemporaryFile>
#include <QUdpSocket>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The one format that every reader in these tests parses with.
const TSemicolonFormat Format(u'.');

// A rejected line as one text, for comparing lists.
QString Text(const TRejectedRow &row)
{
    // Reason goes in last: arg() fills the lowest marker left, so a percent sign and digit in an
    // earlier text would be taken for a marker. Column counts from 0, and -1 stands for a
    // rejection of the line as a whole.
    return QStringLiteral("line %1 at %2 field %3: %4")
        .arg(row.Line)
        .arg(row.Offset)
        .arg(row.Column)
        .arg(row.Reason);
}

QStringList Texts(const std::vector<TRejectedRow> &rows)
{
    QStringList texts;
    for (const TRejectedRow &row : rows)
        texts << Text(row);
    return texts;
}

// What a stream gives: the sink's calls, then the rejected lines.
QStringList Read(const std::vector<std::string> &pieces, TStreamSetup setup = {},
                 bool datagrams = false)
{
    // The rejected lines come after the sink's calls, so a result doesn't show where between the
    // rows a line was rejected.
    RecordingSink sink;
    TStreamRowReader reader(sink, Format, std::move(setup));
    for (const std::string &piece : pieces)
        datagrams ? reader.FeedDatagram(piece) : reader.Feed(piece);
    // Ends a last line that has no break, such as "5;6;7" in Mixed; without this call its row
    // would be missing from the result.
    reader.Finish();
    return sink.Calls + Texts(reader.Rejected());
}

const std::string Mixed = "\xEF\xBB\xBFTime;A;B\r\n"
                          "1;2;3\r\n"
                          "2;x;4\n"
                          "3,5;4\n"
                          "\n"
                          "4;5;6\x1a junk\n"
                          "5;6;7";

// The stream fed whole is checked against a written list first, then serves as the measure for the
// split feeds. The text from 0x1A to the line's end is dropped, but reading goes on: "4;5;6" is a
// row, and so is the line after it.
TEST(StreamRowReader, PiecesSplitAtEveryByteGiveTheWholeStreamsRows)
{
    const QStringList whole = Read({Mixed});
    EXPECT_EQ(
        whole,
        QStringList({"channels 2", "names A|B", "row 1 2 3", "row 4 5 6", "row 5 6 7", "finish",
                     "line 3 at 20 field 1: 'x' is not a valid floating point value",
                     "line 4 at 26 field 1: '' is not a valid floating point value",
                     "line 5 at 32 field 0: '' is not a valid floating point value"}));
    // Both ends are included, so an empty first or last piece is fed too. The cuts also fall
    // inside the byte order mark and between "\r" and "\n", where the reader has to remember what
    // the previous piece ended with.
    for (std::size_t at = 0; at <= Mixed.size(); ++at)
        EXPECT_EQ(Read({Mixed.substr(0, at), Mixed.substr(at)}), whole) << "split at " << at;
    std::vector<std::string> bytes;
    for (char c : Mixed)
        bytes.emplace_back(1, c);
    EXPECT_EQ(Read(bytes), whole) << "a byte at a time";
}

TEST(StreamRowReader, Setups)
{
    struct Case
    {
        const char *Name;
        // In order: the channel names, the size to announce to the sink, the number of rows to
        // pass over, and whether the sink is already set up.
        TStreamSetup Setup;
        std::string Stream;
        QStringList Expected;
    };
    // With a ready sink the header line is still read, but neither channels, names nor finish
    // reach the sink. Passing over 2 rows of "1;2", "bad", "3;4" leaves "3;4", and "bad" isn't
    // listed as rejected, as Read would then show it.
    const Case cases[] = {
        {"header from the stream, buffers sized",
         {{}, 50, 0, false},
         "Time;A\n1;2\n",
         {"size 50", "channels 1", "names A", "row 1 2", "finish"}},
        {"names given up front: the first line is a row",
         {{"P", "Q"}, 0, 0, false},
         "1;2;3\n",
         {"channels 2", "names P|Q", "row 1 2 3", "finish"}},
        {"sink ready: rows only, no finish", {{}, 0, 0, true}, "Time;A\n1;2\n", {"row 1 2"}},
        {"rows an import took are passed over, even bad ones",
         {{}, 0, 2, true},
         "Time;A\n1;2\nbad\n3;4\n",
         {"row 3 4"}},
        {"an empty stream sets nothing up", {}, "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Read({c.Stream}, c.Setup), c.Expected) << c.Name;
}

// Plain feeding would join "2;3" and "3;4" into "2;33;4"; here they are two rows. For the same
// reason "4;" and "5" are rejected separately instead of making "4;5". Offsets count only received
// bytes: 7 + 7 + 3 puts "4;" at 17, and its 2 bytes put "5" at 19.
TEST(StreamRowReader, ADatagramsEndEndsItsRow)
{
    EXPECT_EQ(Read({"Time;A\n", "1;2\n2;3", "3;4", "4;", "5\n"}, {}, true),
              QStringList({"channels 1", "names A", "row 1 2", "row 2 3", "row 3 4", "finish",
                           "line 5 at 17 field 1: '' is not a valid floating point value",
                           "line 6 at 19 field 0: '' is not a valid floating point value"}));
}

TEST(StreamRowReader, ARestartReadsTheHeaderAgainAndStopsAtOtherChannels)
{
    RecordingSink sink;
    TStreamRowReader reader(sink, Format);
    reader.Feed("Time;A\n1;2\n2;");
    reader.Restart(); // the open line is dropped
    reader.Feed("Time;A\n3;4\n");
    EXPECT_FALSE(reader.HeaderChanged());
    // Lines and Consumed start anew at a restart: two lines, 7 + 4 = 11 bytes. Rows goes on
    // counting, so it is 2 at the end, one from before the restart and one from after it.
    EXPECT_EQ(reader.Lines(), 2);
    EXPECT_EQ(reader.Consumed(), 11);
    reader.Restart();
    // The renamed channel stops the reader: "5;6" is well formed but never reaches the sink, as
    // its value would belong to another channel.
    reader.Feed("Time;B\n5;6\n");
    EXPECT_TRUE(reader.HeaderChanged());
    EXPECT_EQ(sink.Calls, QStringList({"channels 1", "names A", "row 1 2", "row 3 4"}));
    EXPECT_EQ(reader.Rows(), 2);
}

TEST(StreamRowReader, ALineLongerThanTheLimitIsRejectedWithoutKeepingIt)
{
    RecordingSink sink;
    TStreamRowReader reader(sink, Format);
    reader.Feed("Time;A\n1;2\n");
    const std::string chunk(1 << 20, '7');
    // The loop runs while fed is at most the limit, so it feeds one chunk more than the limit
    // holds: 17 chunks of 1 MB against 16 MB.
    for (std::size_t fed = 0; fed <= TStreamRowReader::MaxLineBytes; fed += chunk.size())
        reader.Feed(chunk);
    reader.Feed("\n3;4\n");
    EXPECT_EQ(sink.Calls, QStringList({"channels 1", "names A", "row 1 2", "row 3 4"}));
    EXPECT_EQ(Texts(reader.Rejected()),
              QStringList({"line 3 at 11 field -1: Line 3 is longer than 16 MB"}));
    // The bytes of the rejected line count as consumed though they aren't kept: 11 before it, 17
    // MB of digits, its break, and 4 for "3;4" with its break.
    EXPECT_EQ(reader.Consumed(), 11 + 17 * (1 << 20) + 1 + 4);
}

// Only the list of rejected lines stops at MaxListed, which bounds its memory on an endless
// stream. The count and the callback go on for the 5 lines beyond it, and the good row after them
// is still read.
TEST(StreamRowReader, RejectedLinesAreCountedBeyondTheListedOnes)
{
    RecordingSink sink;
    TStreamRowReader reader(sink, Format);
    int told = 0;
    reader.OnRejected = [&](const TRejectedRow &) { ++told; };
    std::string stream = "Time;A\n";
    for (std::size_t i = 0; i < TStreamRowReader::MaxListed + 5; ++i)
        stream += "x\n";
    reader.Feed(stream + "1;2\n");
    EXPECT_EQ(reader.RejectedCount(), static_cast<std::int64_t>(TStreamRowReader::MaxListed + 5));
    EXPECT_EQ(told, reader.RejectedCount());
    EXPECT_EQ(reader.Rejected().size(), TStreamRowReader::MaxListed);
    EXPECT_EQ(reader.Rows(), 1);
}

// Count takes the running total and returns its growth since the last call; PerSecond sums the
// growth of the last 1000 ms. Rows counted exactly 1000 ms ago are out: the 10 from 0 ms still
// count at 999, giving 30, but not at 1000, giving 20.
TEST(LiveRate, CountsRowsOfTheLastSecond)
{
    struct Step
    {
        std::int64_t Total, Ms, Count, PerSecond;
    };
    const Step steps[] = {
        {10, 0, 10, 10},   {10, 500, 0, 10}, {30, 999, 20, 30}, {30, 1000, 0, 20},
        {35, 1000, 5, 25}, {35, 1999, 0, 5}, {35, 2000, 0, 0},  {40, 5000, 5, 5},
    };
    TLiveRate rate;
    for (const Step &s : steps) {
        EXPECT_EQ(rate.Count(s.Total, s.Ms), s.Count) << "at " << s.Ms;
        EXPECT_EQ(rate.PerSecond(s.Ms), s.PerSecond) << "at " << s.Ms;
    }
    EXPECT_EQ(rate.Total(), 40);
}

// Rows 0 .. Count-1 of one channel whose value repeats the time.
std::string Rows(int First, int Count)
{
    std::string rows;
    // Numbering starts at First, so successive calls continue one sequence: Rows(2, 2) gives "2;2"
    // and "3;3", each with its break.
    for (int i = First; i < First + Count; ++i)
        rows += std::to_string(i) + ';' + std::to_string(i) + '\n';
    return rows;
}

TEST(LiveStdin, APipeWrittenInPiecesGivesEveryRowAndItsEnd)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    RecordingSink sink;
    TStreamRowReader reader(sink, Format);
    TLiveStdin input(reader, fds[0]);
    bool ended = false;
    // Starts as a text that isn't empty, so the check for an empty error below passes only if
    // OnEnd has set it.
    QString error = "none";
    input.OnEnd = [&](const QString &e) {
        ended = true;
        error = e;
    };
    input.Start();
    const std::string stream = "Time;A\n" + Rows(0, 500) + "500;500"; // no break at the end
    std::thread writer([&] {
        // Seven bytes at a time cut the rows at changing places. Closing the write end afterwards,
        // even when a write failed, is what lets the reading side see the end of the pipe.
        for (std::size_t at = 0; at < stream.size(); at += 7)
            if (::write(fds[1], stream.data() + at, std::min<std::size_t>(7, stream.size() - at))
                < 0)
                break;
        ::close(fds[1]);
    });
    // EXPECT, not ASSERT: returning here with the thread still joinable would terminate the whole
    // test program.
    EXPECT_TRUE(WaitFor([&] { return ended; }));
    writer.join();
    ::close(fds[0]);
    EXPECT_EQ(error, QString());
    EXPECT_FALSE(input.Reading());
    EXPECT_TRUE(sink.InSequence(0, 501));
    EXPECT_EQ(sink.Calls.last(), "finish");
    EXPECT_EQ(input.Rows(), 501);
}

TEST(LiveStdin, ARegularFileIsReadToItsEnd)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const std::string stream = "Time;A\n" + Rows(0, 20000);
    file.write(stream.data(), static_cast<qint64>(stream.size()));
    // The file is read through a second descriptor, which doesn't see what is still in
    // QTemporaryFile's own buffer.
    file.flush();
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    RecordingSink sink;
    TStreamRowReader reader(sink, Format);
    TLiveStdin input(reader, fd);
    bool ended = false;
    input.OnEnd = [&](const QString &) { ended = true; };
    input.Start();
    EXPECT_TRUE(WaitFor([&] { return ended; }));
    ::close(fd);
    EXPECT_TRUE(sink.InSequence(0, 20000));
}

TEST(LiveUdp, DatagramsOnTheLoopbackGiveEveryRowInOrder)
{
    RecordingSink sink;
    // The channel is named up front, so the first datagram starts with a row and no header has to
    // arrive.
    TStreamRowReader reader(sink, Format, {{"A"}, 0, 0, false});
    TLiveUdp udp(reader);
    // Port 0 lets the system pick a free port, which Port() then gives to the sender.
    udp.Listen(0);
    ASSERT_TRUE(udp.Listening());
    QUdpSocket sender;
    constexpr int Datagrams = 300;
    int rows = 0;
    for (int d = 0; d < Datagrams; ++d) {
        // Sizes go 1, 2, 3, 1, ..., so 300 datagrams carry 600 rows.
        const int count = 1 + d % 3; // one to three rows, the last without its break
        std::string datagram = Rows(rows, count);
        datagram.pop_back();
        rows += count;
        sender.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                             QHostAddress(QHostAddress::LocalHost), udp.Port());
        // Sent in turns with their taking, so that the system's buffer never overflows.
        if (d % 50 == 49) {
            ASSERT_TRUE(WaitFor([&] { return udp.Datagrams() == d + 1; }, 2000));
        }
    }
    EXPECT_TRUE(WaitFor([&] { return udp.Datagrams() == Datagrams; }, 2000));
    EXPECT_TRUE(sink.InSequence(0, rows));
    EXPECT_EQ(reader.RejectedCount(), 0);
}

TEST(LiveUdp, APortInUseIsAnError)
{
    RecordingSink sink;
    TStreamRowReader reader(sink, Format);
    TLiveUdp first(reader);
    first.Listen(0);
    TLiveUdp second(reader);
    try {
        // If Listen returns, ADD_FAILURE reports it; the test passes through the catch. Only the
        // start of the message is compared, since the system's own reason follows it.
        second.Listen(first.Port());
        ADD_FAILURE() << "the port was had twice";
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Cannot listen on UDP port %1: ").arg(first.Port())))
            << e.Message().toStdString();
    }
}

} // namespace
