// TLineCounter: the lines of a file's second half counted on a second thread.
#include "ReaderFiles.h"

namespace {

// The count on a second thread must agree with reading line by line wherever it starts, and
// give way where the file holds what only reading line by line handles.
TEST(LineCounter, CountsWhatReadingCountsOrGivesWay)
{
    std::string rows;
    for (int i = 0; rows.size() < 1'500'000; ++i)
        rows += std::to_string(i) + (i % 5 == 0 ? ";\r7,5\r\n" : ";2.25\n");
    const struct
    {
        const char *Name;
        std::string Bytes;
        bool Counted; // whether the counter's count stands when it starts in the middle
    } cases[] = {
        {"rows", rows, true},
        {"a last line without a break", rows + "tail", true},
        {"a long line across the middle", rows + std::string(900'000, 'w') + "\n" + rows, true},
        {"Ctrl+Z at a line start late", rows + rows + "\x1a" + "gone\n", false},
        {"Ctrl+Z inside a line late", rows + rows + "cut\x1a" + "off\n" + rows, false},
        {"Ctrl+Z at a line start early", "\x1a" + rows + rows, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ReaderFile file(c.Bytes);
        TLineReader reader(file.Path());
        const std::int64_t lines = static_cast<std::int64_t>(ReadAll(reader).size());
        const std::int64_t consumed = reader.Consumed();
        const std::int64_t size = reader.FileSize();
        for (const std::int64_t from : {std::int64_t {0}, size / 2, size - 3, size + 10}) {
            SCOPED_TRACE(from);
            reader.Rewind();
            const SplitCount split = CountSplit(reader, from);
            EXPECT_EQ(split.Lines, lines);
            EXPECT_EQ(split.Consumed, consumed);
            if (from == size / 2) {
                EXPECT_EQ(split.Counted, c.Counted);
            }
        }
    }
}

} // namespace
