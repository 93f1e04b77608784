// TCsvImport over hostile delimited logs: each file of tests/data/hostile is imported with the
// options of its row in expected.tsv, and the report must match that row; its records must also
// split as the reference splitter splits them, and the detector's proposal for it hold together.
// Files over 100 KB are made here instead (gen_*). Whatever the file, loaded + rejected = data
// lines, only whole rows reach the sink, and no value of a row that ought to be rejected (written
// as 666) is stored.
#include "fuzz/reference/CsvRowsCheck.h"
#include "fuzz/reference/DetectCheck.h"
#include "fuzz/reference/ImportCheck.h"
#include "fuzz/reference/RecordingSink.h"
#include "log/CsvImport.h"
#include "log/LineReader.h"
#include "log/LogSink.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string HostileDir = KYMO_TEST_DATA "/hostile/";
constexpr Single RejectedMark = 666;

// One row of expected.tsv; "-" stands for nothing (no raise, no rejection, no time going back).
struct THostileCase
{
    std::string File;
    TCsvOptions Options;
    std::string Raises; // "convert", "io" or "-"
    std::int64_t DataLines = 0, Loaded = 0, Rejected = 0;
    std::int64_t FirstLine = 0; // of the first rejected row; 0 for none
    int FirstColumn = -1;
    std::int64_t Backwards = 0, FirstBackwardsLine = 0;
};

std::vector<std::string> SplitText(const std::string &Text, char By)
{
    std::vector<std::string> parts;
    std::stringstream in(Text);
    for (std::string part; std::getline(in, part, By);)
        parts.push_back(part);
    return parts;
}

std::int64_t Number(const std::string &Text)
{
    return Text == "-" ? 0 : std::stoll(Text);
}

// The options column: "key=value" pairs separated by ';' (skip, units, time, date, columns as
// a comma list, quoting, pattern).
void ReadExtra(const std::string &Extra, TCsvOptions &Options)
{
    if (Extra == "-")
        return;
    for (const std::string &pair : SplitText(Extra, ';')) {
        const std::size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        if (key == "skip")
            Options.SkipLines = std::stoi(value);
        else if (key == "units")
            Options.UnitsRow = value == "1";
        else if (key == "time")
            Options.TimeColumn = std::stoi(value);
        else if (key == "date")
            Options.DateColumn = std::stoi(value);
        else if (key == "quoting")
            Options.Quoting = value == "1";
        else if (key == "pattern")
            Options.TimePattern = QString::fromStdString(value);
        else if (key == "columns")
            for (const std::string &c : SplitText(value, ','))
                Options.Columns.push_back(std::stoi(c));
        else
            ADD_FAILURE() << "unknown option " << key;
    }
}

char SeparatorNamed(const std::string &Name)
{
    const std::pair<const char *, char> names[]
        = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'}, {"bar", '|'}, {"space", ' '}};
    for (const auto &[name, separator] : names)
        if (Name == name)
            return separator;
    ADD_FAILURE() << "unknown separator " << Name;
    return ',';
}

std::vector<THostileCase> LoadCases()
{
    std::vector<THostileCase> cases;
    std::ifstream in(HostileDir + "expected.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = SplitText(line, '\t');
        if (f.size() != 13) {
            ADD_FAILURE() << "expected.tsv: " << line;
            continue;
        }
        THostileCase c;
        c.File = f[0];
        c.Options.Separator = SeparatorNamed(f[1]);
        c.Options.DecimalMark = f[2][0];
        c.Options.TimeFormat = f[3] == "pattern"
            ? TTimeFormat::Pattern
            : TimeFormatFromName(QString::fromStdString(f[3])).value_or(TTimeFormat::Iso);
        c.Options.HeaderRow = f[4] == "1";
        ReadExtra(f[5], c.Options);
        c.Raises = f[6];
        c.DataLines = Number(f[7]);
        c.Loaded = Number(f[8]);
        c.Rejected = Number(f[9]);
        c.FirstLine = Number(f[10]);
        c.FirstColumn = f[11] == "-" ? -1 : std::stoi(f[11]);
        if (f[12] != "-") {
            c.Backwards = std::stoll(f[12]);
            c.FirstBackwardsLine = std::stoll(f[12].substr(f[12].find('@') + 1));
        }
        cases.push_back(c);
    }
    return cases;
}

// 2023-01-01T00:00:00 plus Seconds (less than a month).
std::string IsoTime(int Seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "2023-01-%02dT%02d:%02d:%02d", 1 + Seconds / 86400,
                  Seconds / 3600 % 24, Seconds / 60 % 60, Seconds % 60);
    return text;
}

// The files too large to keep in the repository.
std::string Generated(const std::string &Name)
{
    std::string text = "Time,A\n";
    if (Name == "gen_big_field.csv") {
        // A valid number (zero) of 17 MB: only its length makes its record malformed.
        text += IsoTime(0) + ",1\n" + IsoTime(1) + ",0." + std::string(17 << 20, '0') + "\n";
        text += IsoTime(2) + ",3\n";
    } else if (Name == "gen_stray_quote_far.csv") {
        // A stray quote, 17 MB of good rows, and a second stray quote that closes the first.
        text += IsoTime(0) + ",\"1\n";
        for (int i = 0; i < 800000; ++i)
            text += "2023-01-01T00:00:00,1\n";
        text += "2023-01-01T00:00:00,2\"\n";
        for (int i = 0; i < 10; ++i)
            text += "2023-01-01T00:00:00,3\n";
    } else if (Name == "gen_block_edges.csv") {
        // Many rows with CR LF breaks and, every 1000th, a value with a break in its quotes:
        // records and breaks fall across every boundary of the import's blocks.
        text = "Time,A\r\n";
        for (int i = 1; i <= 150000; ++i)
            text
                += IsoTime(i) + (i % 1000 ? "," + std::to_string(i) + ".5\r\n" : ",\"1\r\n2\"\r\n");
    } else {
        ADD_FAILURE() << "no generator for " << Name;
    }
    return text;
}

void PrintTo(const THostileCase &Case, std::ostream *Out)
{
    *Out << Case.File;
}

class HostileCsv : public testing::TestWithParam<THostileCase>
{
};

// The bytes of a case's file.
std::string Bytes(const THostileCase &Case)
{
    if (Case.File.starts_with("gen_"))
        return Generated(Case.File);
    std::ifstream in(HostileDir + Case.File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_P(HostileCsv, ImportsAsExpected)
{
    const THostileCase &c = GetParam();
    QTemporaryDir dir;
    QString path = QString::fromStdString(HostileDir + c.File);
    if (c.File.starts_with("gen_")) {
        path = dir.filePath(QString::fromStdString(c.File));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string text = Generated(c.File);
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    TRecordingSink sink;
    TCsvImport import(sink, c.Options);
    std::string raised = "-";
    try {
        EXPECT_TRUE(import.Run(path));
    } catch (const EConvertError &) {
        raised = "convert";
    } catch (const EInOutError &) {
        raised = "io";
    }
    ASSERT_EQ(raised, c.Raises);
    if (raised != "-")
        return;
    const TCsvReport &r = import.Report();
    EXPECT_EQ(r.Loaded + r.Rejected, r.DataLines);
    EXPECT_EQ(static_cast<std::int64_t>(sink.Rows.size()), r.Loaded);
    EXPECT_EQ(r.DataLines, c.DataLines);
    EXPECT_EQ(r.Loaded, c.Loaded);
    EXPECT_EQ(r.Rejected, c.Rejected);
    EXPECT_EQ(sink.Finished, 1);
    EXPECT_TRUE(sink.Faults.empty()) << sink.Faults.join(QStringLiteral("; ")).toStdString();
    for (const TStoredRow &row : sink.Rows)
        EXPECT_EQ(std::count(row.Values.begin(), row.Values.end(), RejectedMark), 0)
            << "a value of a row to be rejected is stored";
    EXPECT_EQ(r.RejectedRows.size(),
              std::min<std::size_t>(static_cast<std::size_t>(r.Rejected), TCsvReport::MaxListed));
    if (!r.RejectedRows.empty()) {
        const TRejectedRow &first = r.RejectedRows.front();
        EXPECT_EQ(first.Line, c.FirstLine) << first.Reason.toStdString();
        EXPECT_EQ(first.Column, c.FirstColumn) << first.Reason.toStdString();
        EXPECT_FALSE(first.Reason.isEmpty());
    }
    EXPECT_EQ(CompareImport(Bytes(c), c.Options, r, sink.Rows), "");
    EXPECT_EQ(r.Backwards, c.Backwards);
    EXPECT_EQ(r.FirstBackwardsLine, c.FirstBackwardsLine);
}

// The records of every file, as the reference splitter reads them.
TEST_P(HostileCsv, SplitsAsTheReference)
{
    const THostileCase &c = GetParam();
    EXPECT_EQ(
        CompareCsvRows(Bytes(c), c.Options.Separator, c.Options.Quoting, c.Options.SkipLines, 0),
        "");
}

// What the detector proposes for every file holds together and fits the file.
TEST_P(HostileCsv, DetectorProposesConsistently)
{
    EXPECT_EQ(CheckDetect(Bytes(GetParam())), "");
}

std::string CaseName(const testing::TestParamInfo<THostileCase> &Info)
{
    std::string name = Info.param.File.substr(0, Info.param.File.rfind('.'));
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileCsv, testing::ValuesIn(LoadCases()), CaseName);

// Every file of the folder has its row and every row its file, and the folder holds enough.
TEST(HostileCsvTable, CoversTheFolder)
{
    const std::vector<THostileCase> cases = LoadCases();
    EXPECT_GE(cases.size(), 50u);
    QStringList rows;
    for (const THostileCase &c : cases) {
        rows << QString::fromStdString(c.File);
        if (!c.File.starts_with("gen_")) {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(HostileDir + c.File))) << c.File;
        }
    }
    const QStringList files = QDir(QString::fromStdString(HostileDir))
                                  .entryList({QStringLiteral("*.csv")}, QDir::Files);
    for (const QString &file : files)
        EXPECT_TRUE(rows.contains(file)) << file.toStdString();
}

} // namespace
