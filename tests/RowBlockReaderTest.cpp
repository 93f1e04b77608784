// TRowBlockReader: data rows read and converted on a second thread, handed over in blocks.
#include "log/RowBlockReader.h"
#include "ReaderFiles.h"
#include "log/RecordParser.h"

#include <chrono>
#include <thread>

namespace {

// What reading the data rows gives: the bytes consumed after each line, every sample stored
// (also those before a failure), the failure's message and the field that failed (-1: none, or
// reading failed).
struct RowTranscript
{
    std::vector<std::int64_t> Consumed;
    std::vector<Stored> Samples;
    QString Error;
    int Field = -1;
};

RowTranscript ReadRowByRow(const QString &path, int fields, std::int64_t maxRows)
{
    const auto reader = AfterHeader(path);
    const TRecordParser parser(fields, u'.');
    RowTranscript t;
    std::string_view line;
    try {
        for (std::int64_t rows = 0; rows < maxRows && reader->NextLine(line); ++rows) {
            t.Consumed.push_back(reader->Consumed());
            t.Field = parser.FailingField(line);
            parser.ParseRow(line, [&](int chan, TDateTime time, Single value) {
                t.Samples.push_back({chan, time, value});
            });
        }
    } catch (const Exception &e) {
        t.Error = e.Message();
    }
    return t;
}

// Blocks are converted by the reading thread while the caller is busy and by the caller while
// it waits: a caller that pauses after each block gets them converted by the reading thread.
RowTranscript ReadInBlocks(const QString &path, int fields, std::int64_t maxRows,
                           std::chrono::milliseconds pause = {})
{
    const auto reader = AfterHeader(path);
    const TRecordParser parser(fields, u'.');
    TRowBlockReader blocks(*reader, parser, maxRows);
    RowTranscript t;
    try {
        while (const TRowBlock *block = blocks.Next()) {
            for (std::size_t r = 0; r < block->Lines; ++r) {
                t.Consumed.push_back(block->Consumed[r]);
                for (int i = 0; i < block->Stored(r, fields); ++i)
                    t.Samples.push_back({i, block->Times[r],
                                         block->Values[r * static_cast<std::size_t>(fields)
                                                       + static_cast<std::size_t>(i)]});
            }
            t.Field = block->FailedField;
            if (block->Error)
                std::rethrow_exception(block->Error);
            std::this_thread::sleep_for(pause);
        }
    } catch (const Exception &e) {
        t.Error = e.Message();
    }
    return t;
}

TEST(RowBlockReader, GivesWhatReadingRowByRowGives)
{
    // Three channels make blocks of 8192 rows: failures sit at either side of their edges.
    const struct
    {
        const char *Name;
        std::string Bytes;
        int Fields;
        std::int64_t MaxRows;
    } cases[] = {
        {"rows over several blocks", BlockLog(20000), 3, 20000},
        {"fewer rows taken than the file has", BlockLog(20000), 3, 10000},
        {"a block's worth exactly", BlockLog(8192), 3, 100000},
        {"no rows", BlockLog(0), 3, 100},
        {"bad time opening the second block", BlockLog(9000, 8192, "x;1;2;3"), 3, 9000},
        {"bad value closing the first block", BlockLog(9000, 8191, "5;1;2;z"), 3, 9000},
        {"too few fields after the first block", BlockLog(9000, 8193, "5;1"), 3, 9000},
        {"value beyond a Single in the first row", BlockLog(10, 0, "5;1;1e39;2"), 3, 10},
        {"time beyond a double in the last row", BlockLog(10, 9, "1e309;1;2;3"), 3, 10},
        {"empty line", BlockLog(10, 4, ""), 3, 10},
        {"no channels", "Time\n1;x\n2;y\n", 0, 10},
        // In a later block, which the reading thread converts when the caller pauses.
        {"without CRs, a bad value amid many plain lines", BlockLog(20000, 12000, "5;1;2;z", false),
         3, 20000},
        {"without CRs, too many fields", BlockLog(20000, 17000, "5;1;2;3;4", false), 3, 20000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ReaderFile file(c.Bytes);
        const RowTranscript expected = ReadRowByRow(file.Path(), c.Fields, c.MaxRows);
        for (const auto pause : {std::chrono::milliseconds(0), std::chrono::milliseconds(5)}) {
            SCOPED_TRACE(pause.count());
            const RowTranscript got = ReadInBlocks(file.Path(), c.Fields, c.MaxRows, pause);
            EXPECT_EQ(got.Consumed, expected.Consumed);
            EXPECT_EQ(got.Samples, expected.Samples);
            EXPECT_EQ(got.Error, expected.Error);
            EXPECT_EQ(got.Field, expected.Field);
        }
    }
}

TEST(RowBlockReader, StopsWhenLeftEarly)
{
    // The thread waits for free blocks long before the end of this file: leaving after the
    // first block must stop it rather than wait for it. How many rows that block holds depends
    // on when this thread begins to wait (a block being converted ends early then), so what is
    // asserted holds for every schedule: it holds the file's first rows, and more follow.
    const ReaderFile file(BlockLog(200000));
    const RowTranscript firstRows = ReadRowByRow(file.Path(), 3, 8192);
    const auto reader = AfterHeader(file.Path());
    const TRecordParser parser(3, u'.');
    TRowBlockReader blocks(*reader, parser, 200000);
    const TRowBlock *first = blocks.Next();
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->Lines, 1u);
    ASSERT_LE(first->Lines, 8192u);
    EXPECT_FALSE(first->Last);
    EXPECT_FALSE(first->Error);
    const std::vector<std::int64_t> consumed(first->Consumed.begin(),
                                             first->Consumed.begin()
                                                 + static_cast<std::ptrdiff_t>(first->Lines));
    EXPECT_EQ(consumed,
              std::vector<std::int64_t>(firstRows.Consumed.begin(),
                                        firstRows.Consumed.begin()
                                            + static_cast<std::ptrdiff_t>(first->Lines)));
    EXPECT_EQ(first->Times[0], 45658.0);
}

// A caller that never pauses gets most blocks unconverted: their lines are copied from the
// reader's buffer a run at a time (without CRs every line is in a run), up to the block's edge
// or the rows asked for, which may end a run anywhere; the caller then converts them.
TEST(RowBlockReader, CopiedRunsGiveWhatReadingRowByRowGives)
{
    const struct
    {
        const char *Name;
        std::string Bytes;
        std::int64_t MaxRows;
    } cases[] = {
        {"rows asked for ending inside a run", BlockLog(20000, -1, {}, false), 12345},
        {"bad value at a block's last row", BlockLog(9000, 8191, "5;1;2;z", false), 9000},
        {"bad time at a block's first row", BlockLog(9000, 8192, "x;1;2;3", false), 9000},
        {"empty line amid a run", BlockLog(9000, 300, "", false), 9000},
        {"a line with a CR amid runs", BlockLog(9000, 4000, "5;1;2;3\r", false), 9000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ReaderFile file(c.Bytes);
        const RowTranscript expected = ReadRowByRow(file.Path(), 3, c.MaxRows);
        const RowTranscript got = ReadInBlocks(file.Path(), 3, c.MaxRows);
        EXPECT_EQ(got.Consumed, expected.Consumed);
        EXPECT_EQ(got.Samples, expected.Samples);
        EXPECT_EQ(got.Error, expected.Error);
        EXPECT_EQ(got.Field, expected.Field);
    }
}

} // namespace
