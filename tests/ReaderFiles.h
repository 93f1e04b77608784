#pragma once
// Logs written for the reader's tests, and what reading them gives.
#include "QtPrinters.h"
#include "log/LineCounter.h"
#include "log/LineReader.h"
#include "platform/Types.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A file of the given bytes in a folder of its own, removed with it.
class ReaderFile
{
public:
    explicit ReaderFile(const std::string &bytes)
    {
        QFile f(Path());
        f.open(QIODevice::WriteOnly);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QString Path() const { return FDir.filePath(QStringLiteral("data.txt")); }

private:
    QTemporaryDir FDir;
};

inline std::vector<std::string> ReadAll(TLineReader &reader)
{
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line))
        lines.emplace_back(line);
    return lines;
}

// Lines counted with SkipLines, and the bytes consumed then.
inline std::pair<std::int64_t, std::int64_t> SkipAll(TLineReader &reader)
{
    std::int64_t lines = 0;
    while (const std::int64_t n = reader.SkipLines())
        lines += n;
    return {lines, reader.Consumed()};
}

// Lines counted as the import's first pass counts them: up to the counter's start by the
// reader, from there by the counter, or by the reader again where the counter gives no count.
struct SplitCount
{
    std::int64_t Lines = 0;
    std::int64_t Consumed = 0;
    bool Counted = false; // the counter's count was used
};

inline SplitCount CountSplit(TLineReader &reader, std::int64_t from)
{
    TLineCounter rest(reader, from);
    const std::int64_t until = rest.Start() >= 0 ? rest.Start() : INT64_MAX;
    SplitCount c;
    while (const std::int64_t n = reader.SkipLines(until))
        c.Lines += n;
    c.Consumed = reader.Consumed();
    if (c.Consumed != until)
        return c;
    if (const auto pieces = rest.Wait()) {
        for (const TLineCounter::Piece &piece : *pieces) {
            EXPECT_GT(piece.End, c.Consumed);
            c.Lines += piece.Lines;
            c.Consumed = piece.End;
        }
        c.Counted = true;
        return c;
    }
    const auto [lines, consumed] = SkipAll(reader);
    return {c.Lines + lines, consumed, false};
}

struct Stored
{
    int Chan;
    TDateTime Time;
    Single Value;
    bool operator==(const Stored &) const = default;
};

inline void PrintTo(const Stored &s, std::ostream *os)
{
    *os << "{" << s.Chan << ", " << s.Time << ", " << s.Value << "}";
}

// Reads the header of path and returns a reader at its first data row.
inline std::unique_ptr<TLineReader> AfterHeader(const QString &path)
{
    auto reader = std::make_unique<TLineReader>(path);
    std::string_view header;
    reader->NextLine(header);
    return reader;
}

// A header and rows of a time and three values of assorted forms, a CR LF ending every seventh
// (crs: false, none); row bad (0-based) is replaced by badRow when it is not empty.
inline std::string BlockLog(int rows, int bad = -1, const std::string &badRow = {}, bool crs = true)
{
    static const char *const values[]
        = {"12.5", "-3", " 7 ",    "1e3", "0.0005810452566947788", "123456789012345678901234",
           "1,25", "+0", "3.4e38", "0.1"};
    std::string bytes = "Time;A;B;C\n";
    char time[32];
    for (int i = 0; i < rows; ++i) {
        if (i == bad) {
            bytes += badRow + '\n';
            continue;
        }
        std::snprintf(time, sizeof time, "%.8f", 45658 + i / 86400.0);
        bytes += time;
        for (int c = 0; c < 3; ++c)
            bytes += std::string(";") + values[(i + c * 3) % 10];
        bytes += crs && i % 7 == 0 ? "\r\n" : "\n";
    }
    return bytes;
}
