// The fuzz targets' checks over their corpus, so that every run of the suite compares the real
// readers with the reference readers; and the reference readers' own answers for known texts,
// so that an agreement cannot come from a reference that reads nothing.
#include "fuzz/reference/CsvRowsCheck.h"
#include "fuzz/reference/DetectCheck.h"
#include "fuzz/reference/ImportCheck.h"
#include "fuzz/reference/RecordParserCheck.h"
#include "fuzz/reference/ReferenceCsvSplitter.h"
#include "fuzz/reference/ReferenceRecordReader.h"
#include "fuzz/reference/ReferenceTimeReader.h"
#include "fuzz/reference/TimeCheck.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A corpus folder and the check to run over its files. A check returns an empty string for
// agreement and otherwise a text that describes the difference.
struct TCorpus
{
    const char *Target;
    std::string (*Check)(std::string_view);
};

const TCorpus Corpora[] = {
    {"fuzz_csv_rows", CheckCsvRows},
    {"fuzz_time", CheckTime},
    {"fuzz_record_parser", CheckRecordParser},
    {"fuzz_detect", CheckDetect},
    {"fuzz_import", CheckImport},
};

// Each file is handed over as raw bytes, zero bytes included, just as a fuzz target would get it.
TEST(FuzzCorpus, RealReadersAgreeWithTheReferences)
{
    for (const TCorpus &corpus : Corpora) {
        const QDir dir(QStringLiteral(KYMO_FUZZ_CORPUS "/") + QString::fromLatin1(corpus.Target));
        const QStringList files = dir.entryList(QDir::Files);
        // A missing folder lists no files either, and the loop below would then pass without
        // comparing anything.
        EXPECT_FALSE(files.empty()) << corpus.Target;
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            // A failed ASSERT leaves the whole test, so an unreadable file also ends the run for
            // the targets after it.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray input = f.readAll();
            EXPECT_EQ(corpus.Check(std::string_view(input.constData(),
                                                    static_cast<std::size_t>(input.size()))),
                      "")
                << corpus.Target << "/" << name.toStdString();
        }
    }
}

// Records at the length limit: the last that fits and the first that does not.
TEST(FuzzCorpus, RecordsAtTheLengthLimit)
{
    // The limit counts the record's bytes without its line break: "1," and limit - 2 digits fill
    // it exactly, and one digit more is too long. The record "c,d" behind it shows whether reading
    // goes on properly afterwards.
    const std::size_t limit = TReferenceCsvSplitter::MaxRecordBytes;
    const std::string fits = "a,b\n1," + std::string(limit - 2, '7') + "\nc,d\n";
    const std::string over = "a,b\n1," + std::string(limit - 1, '7') + "\nc,d\n";
    EXPECT_EQ(CompareCsvRows(fits, ',', true, 0, 0), "");
    EXPECT_EQ(CompareCsvRows(over, ',', true, 0, 0), "");
    // Agreement alone would also hold if both splitters had the limit wrong, so the reference is
    // asked directly. Index 1 is the long record, after "a,b".
    EXPECT_FALSE(TReferenceCsvSplitter(',', true).Split(fits)[1].Error);
    EXPECT_TRUE(TReferenceCsvSplitter(',', true).Split(over)[1].Error);
}

// Inputs found by fuzz_detect on which an earlier detector read beyond the fields of a record
// (the first two) or proposed options that its own preview refused ("Time column 2 is beyond
// the 1 fields of the first record").
TEST(FuzzCorpus, DetectorFaultsFound)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of each literal; as a plain C string the second input would
    // end at its zero byte.
    const std::string_view inputs[] = {
        "epoch,\n\"\n0"sv,
        "[\nl\rJ\nl\rJ\rJ\nl\r\x07\rJ\n\x00\rJ\nl\rJ\rJ\nl\r\x07\rJ\nl\rE\rJ\n\x07\r,"sv,
        "e\re\nJ\nl\rJ\rJ\nl\r\xC1\rJ\nl\rl\rJ\rJ\nl\r-\rJ\n\x07\r\xD6\nl\r1\rJ\n,2124-02-01"sv,
    };
    for (const std::string_view input : inputs)
        EXPECT_EQ(CheckDetect(input), "");
}

TEST(ReferenceCsvSplitter, Records)
{
    const struct
    {
        const char *Name;
        std::string Text;
        char Separator;
        std::vector<std::vector<std::string>> Fields; // of each record
        std::vector<std::int64_t> Lines;              // where each starts
    } cases[] = {
        {"quotes, doubled quotes and a break inside",
         "a,\"b,\"\"c\"\"\"\r\n\" d\ne\" ,f\rg",
         ',',
         {{"a", "b,\"c\""}, {" d\ne", "f"}, {"g"}},
         {1, 2, 4}},
        {"blanks trimmed, a quote inside text", " x \t, y\"z \n", ',', {{"x", "y\"z"}}, {1}},
        {"runs of blanks", "  1 \t 2  \n\n3", ' ', {{"1", "2"}, {""}, {"3"}}, {1, 2, 3}},
        {"tabs keep their spaces", " 1 \t\t2", '\t', {{"1", "", "2"}}, {1}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a;b\n",
         ';',
         {{"a", "b"}},
         {1}},
        {"open quote: the next line reads", "a,\"b\nc,d\n", ',', {{"a"}, {"c", "d"}}, {1, 2}},
    };
    for (const auto &c : cases) {
        const auto records = TReferenceCsvSplitter(c.Separator, true).Split(c.Text);
        // The sizes must match before the loop, which indexes the expected fields and lines by the
        // records found.
        ASSERT_EQ(records.size(), c.Fields.size()) << c.Name;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].Fields, c.Fields[i]) << c.Name << " record " << i;
            EXPECT_EQ(records[i].Line, c.Lines[i]) << c.Name << " record " << i;
        }
    }
}

TEST(ReferenceTimeReader, Times)
{
    // Times are days with the clock as fraction, so noon on 2023-01-01 is 44927.5. An offset is
    // taken off: 18:00+12:00 is 06:00 UTC, hence .25. 24:00 and a leap second both read as the
    // next midnight. The Unix formats count from 25569, so 86400 s gives 25570. Results before
    // year 1 or after year 9999 are no time, which is why 0001-01-01 with an offset of one minute
    // fails.
    const struct
    {
        TTimeFormat Format;
        char Mark;
        const char *Pattern;
        const char *Text;
        std::optional<TDateTime> Time;
    } cases[] = {
        {TTimeFormat::Iso, '.', "", "2023-01-01T12:00:00Z", 44927.5},
        {TTimeFormat::Iso, '.', "", " 2023-01-01 18:00+12:00 ", 44927.25},
        {TTimeFormat::Iso, '.', "", "2023-12-31T24:00", 45291.0 + 1},
        {TTimeFormat::Iso, '.', "", "2016-12-31T23:59:60.5", 42736.0},
        {TTimeFormat::Iso, '.', "", "0001-01-01", -693593.0},
        {TTimeFormat::Iso, '.', "", "2023-02-29", std::nullopt},
        {TTimeFormat::Iso, '.', "", "2023-01-01T00:00+14:01", std::nullopt},
        {TTimeFormat::Iso, '.', "", "2023-01-01T24:00:01", std::nullopt},
        {TTimeFormat::Iso, '.', "", "0001-01-01T00:00+00:01", std::nullopt},
        {TTimeFormat::Iso, '.', "", "2023-01-01T00:00+01:", std::nullopt},
        {TTimeFormat::Days, ',', "", "44197,5", 44197.5},
        {TTimeFormat::Days, ',', "", "44197.5", std::nullopt},
        {TTimeFormat::UnixS, '.', "", "86400", 25570.0},
        {TTimeFormat::UnixMs, '.', "", "-43200000", 25568.5},
        {TTimeFormat::UnixS, '.', "", "253402300801", std::nullopt},
        {TTimeFormat::Pattern, '.', "dd.MM.yyyy HH:mm:ss", "31.12.2023 12:00:00", 45291.5},
        {TTimeFormat::Pattern, '.', "M/d/yy H:mm AP", "1/1/23 12:00 am", 44927.0},
        {TTimeFormat::Pattern, '.', "dd-MMM-yyyy", "01-jAN-2023", 44927.0},
    };
    // Exact comparison works because the expected times are whole, half or quarter days, which a
    // binary fraction holds exactly.
    for (const auto &c : cases)
        EXPECT_EQ(TReferenceTimeReader(c.Format, c.Mark, 25569.0, c.Pattern).Read(c.Text), c.Time)
            << c.Text;
}

// The first field is the time and two values follow, so field numbers count the time as 0, and -1
// means that no field failed. With '.' as the mark a decimal comma is read too, as fields are
// split at semicolons; with ',' a decimal point is refused.
TEST(ReferenceRecordReader, Rows)
{
    const TReferenceRow row = TReferenceRecordReader(2, '.').Read("2,5;12,25;-3");
    EXPECT_EQ(row.FailedField, -1);
    EXPECT_EQ(row.Time, 2.5);
    EXPECT_EQ(row.Values, (std::vector<Single> {12.25f, -3.0f}));
    // 1e39 is a proper number but beyond the largest Single, about 3.4e38, so it fails as an
    // overflow.
    EXPECT_EQ(TReferenceRecordReader(2, '.').Read("1;2;1e39").FailedField, 2);
    EXPECT_TRUE(TReferenceRecordReader(2, '.').Read("1;2;1e39").Overflow);
    EXPECT_EQ(TReferenceRecordReader(2, ',').Read("1.5;2;3").FailedField, 0);
    // With a value missing, the field reported is 1, the last one present.
    EXPECT_EQ(TReferenceRecordReader(2, '.').Read("1;2").FailedField, 1);
}

} // namespace
