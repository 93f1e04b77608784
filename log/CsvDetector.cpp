#include "log/CsvDetector.h"
#include "log/CsvText.h"

#include "log/CsvBlockReader.h"
#include "log/CsvDetectorTime.h"
#include "log/CsvRowReader.h"
#include "log/CsvTime.h"
#include "log/FileText.h"
#include "log/LineReader.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <map>

namespace {

using csvtext::IsDigit;
using csvtext::Trimmed;

struct TSplit
{
    TCsvSampleRecords Records;       // the records that are not blank
    std::vector<std::int64_t> Lines; // the line of each
};

TSplit Split(std::string_view Head, char Separator, bool Quoting, int SkipLines)
{
    TSplit split;
    TCsvRowReader reader(Head, Separator, Quoting);
    reader.SkipLines(SkipLines);
    TCsvRecord record;
    while (reader.Next(record)) {
        if (record.Blank())
            continue;
        split.Records.emplace_back(record.Fields.begin(), record.Fields.end());
        split.Lines.push_back(record.Line);
    }
    return split;
}

// The field count most records have, and from which record on they have it.
struct TShape
{
    char Separator = ',';
    int Fields = 0;
    std::size_t First = 0; // records before it do not fit (a title, metadata)
    double Share = 0;      // of the records from First that have Fields fields
    double Score = 0;      // of all records that have Fields fields
    double Clean = 0;      // of the fields from First that hold no stray separator
    TSplit Split;
};

constexpr std::size_t MaxLeadingRecords = 50; // records before the data looked through

// Records Lines skipped; with SearchFirst, the records before the first of the common field
// count are passed over too. Chosen: one field a record is a shape too.
TShape Shape(std::string_view Head, char Separator, bool Quoting, int SkipLines, bool SearchFirst,
             bool Chosen)
{
    TShape shape;
    shape.Separator = Separator;
    shape.Split = Split(Head, Separator, Quoting, SkipLines);
    const TCsvSampleRecords &records = shape.Split.Records;
    std::map<int, std::size_t> counts;
    for (const auto &r : records)
        ++counts[static_cast<int>(r.size())];
    std::size_t best = 0;
    for (const auto &[fields, n] : counts)
        if ((fields > 1 || Chosen) && n > best) {
            best = n;
            shape.Fields = fields;
        }
    if (shape.Fields == 0)
        return shape;
    while (SearchFirst && shape.First < records.size() && shape.First < MaxLeadingRecords
           && static_cast<int>(records[shape.First].size()) != shape.Fields)
        ++shape.First;
    if (shape.First == MaxLeadingRecords)
        shape.First = 0;
    std::size_t fit = 0;
    for (std::size_t r = shape.First; r < records.size(); ++r)
        fit += static_cast<int>(records[r].size()) == shape.Fields;
    const std::size_t rest = records.size() - shape.First;
    shape.Share = rest ? static_cast<double>(fit) / static_cast<double>(rest) : 0;
    shape.Score = static_cast<double>(best) / static_cast<double>(records.size());
    return shape;
}

// A value with a byte no number, date or time has: most likely a separator it should have been
// split at ("12;5", "08:00:00|1.5").
bool IsStray(std::string_view Text)
{
    for (const char c : Text)
        if (c == ';' || c == ',' || c == '|' || c == '\t')
            return true;
    return false;
}

// A field that names or labels rather than holds a value: it does not start as a number, a
// date or a time does, and is no "NaN" or "inf".
bool IsText(std::string_view Text)
{
    Text = Trimmed(Text);
    if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"')
        Text = Text.substr(1, Text.size() - 2); // quotes read as text

    if (Text.empty() || IsDigit(Text[0]))
        return false;
    if ((Text[0] == '+' || Text[0] == '-' || Text[0] == '.' || Text[0] == ',') && Text.size() > 1
        && IsDigit(Text[1]))
        return false;
    if (Text[0] == '+' || Text[0] == '-')
        Text.remove_prefix(1);
    const QByteArray lower = QByteArray(Text.data(), static_cast<qsizetype>(Text.size())).toLower();
    return lower != "nan" && lower != "inf" && lower != "infinity";
}

constexpr std::size_t MaxShareRecords = 500; // records a field's kind is judged on

// The share of the non-empty fields Column of the records from First on that are text.
double TextShare(const TCsvSampleRecords &Records, std::size_t First, std::size_t Column)
{
    std::size_t n = 0, text = 0;
    for (std::size_t r = First; r < Records.size() && r < First + MaxShareRecords; ++r)
        if (Column < Records[r].size() && !Trimmed(Records[r][Column]).empty()) {
            ++n;
            text += IsText(Records[r][Column]);
        }
    return n ? static_cast<double>(text) / static_cast<double>(n) : 1;
}

// Some field of Record is text where the records from Data on hold values (or there are none).
bool NamesValues(const TCsvSampleRecords &Records, std::size_t Record, std::size_t Data)
{
    const auto &fields = Records[Record];
    for (std::size_t c = 0; c < fields.size(); ++c)
        if (IsText(fields[c]) && (Data >= Records.size() || TextShare(Records, Data, c) <= 0.1))
            return true;
    return false;
}

// A record of short labels ("V", "°C", "[m/s]") and blanks.
bool IsUnitsLike(const std::vector<std::string> &Record)
{
    bool any = false;
    for (const std::string &f : Record) {
        const std::string_view text = Trimmed(f);
        if (text.empty())
            continue;
        if (!IsText(text) || text.size() > 24)
            return false;
        any = true;
    }
    return any;
}

// A decimal number with one mark between digits, "12,5" or "-0.25".
bool HasMark(std::string_view Text, char Mark)
{
    Text = Trimmed(Text);
    if (!Text.empty() && (Text[0] == '+' || Text[0] == '-'))
        Text.remove_prefix(1);
    const std::size_t at = Text.find(Mark);
    if (at == std::string_view::npos || at + 1 >= Text.size())
        return false;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (i != at && !IsDigit(Text[i]))
            return false;
    return Mark == '.' || at > 0;
}

char DecimalMark(const TShape &Shape)
{
    if (Shape.Separator == ',')
        return '.';
    int commas = 0, points = 0;
    for (std::size_t r = Shape.First; r < Shape.Split.Records.size(); ++r)
        for (const std::string &f : Shape.Split.Records[r]) {
            commas += HasMark(f, ',');
            points += HasMark(f, '.');
        }
    return commas > points ? ',' : '.';
}

QString SeparatorName(char Separator)
{
    switch (Separator) {
    case ',':
        return QStringLiteral("comma");
    case ';':
        return QStringLiteral("semicolon");
    case '\t':
        return QStringLiteral("tab");
    case '|':
        return QStringLiteral("bar");
    default:
        return QStringLiteral("spaces");
    }
}

// The separator a first line "sep=;" declares, as spreadsheet programs write it.
std::optional<char> DeclaredSeparator(std::string_view Head)
{
    Head = WithoutByteOrderMark(Head);
    if (Head.size() < 5 || Head.substr(0, 4) != "sep=")
        return std::nullopt;
    const char separator = Head[4];
    if (Head.size() > 5 && Head[5] != '\r' && Head[5] != '\n')
        return std::nullopt;
    if (separator != ',' && separator != ';' && separator != '\t' && separator != '|'
        && separator != ' ')
        return std::nullopt;
    return separator;
}

// Head as far as it is looked at: SampleBytes at most, without a record cut by their end.
std::string_view Sample(std::string_view Head)
{
    if (Head.size() >= TCsvDetector::SampleBytes) {
        Head = Head.substr(0, TCsvDetector::SampleBytes);
        const std::size_t lastBreak = Head.find_last_of("\r\n");
        if (lastBreak != std::string_view::npos)
            Head = Head.substr(0, lastBreak + 1);
    }
    return Head;
}

// The share of the values of Shape's records that hold no byte of a separator but their own
// (a decimal comma under a separator other than the comma is no stray).
double Clean(const TShape &Shape)
{
    std::size_t n = 0, clean = 0;
    const auto &records = Shape.Split.Records;
    for (std::size_t r = Shape.First; r < records.size() && r < Shape.First + MaxShareRecords; ++r)
        for (const std::string &f : records[r]) {
            if (f.empty() || IsText(f))
                continue;
            ++n;
            clean += !IsStray(f) || (Shape.Separator != ',' && HasMark(f, ','));
        }
    return n ? static_cast<double>(clean) / static_cast<double>(n) : 1;
}

TShape BestShape(std::string_view Head, const TCsvFixed &Fixed, std::optional<char> Declared)
{
    const bool quoting = Fixed.Quoting.value_or(true);
    const int skip = Fixed.SkipLines.value_or(Declared ? 1 : 0);
    const bool searchFirst = !Fixed.SkipLines;
    if (Fixed.Separator || Declared) {
        const char separator = Fixed.Separator ? *Fixed.Separator : *Declared;
        return Shape(Head, separator, quoting, skip, searchFirst, true);
    }
    TShape best;
    for (const char separator : {',', ';', '\t', '|', ' '}) {
        TShape shape = Shape(Head, separator, quoting, skip, searchFirst, false);
        if (shape.Fields == 0)
            continue;
        shape.Clean = Clean(shape);
        // Spaces separate last: words of a title would pass for fields. As many records fit
        // either way, the separator that leaves no other in the values wins.
        if (best.Fields == 0 || shape.Score > best.Score + 0.01
            || (shape.Score > best.Score - 0.01 && shape.Clean > best.Clean + 0.01))
            best = std::move(shape);
    }
    return best;
}

} // namespace

bool TCsvProposal::HasTime() const
{
    return TimeFound;
}

TCsvProposal TCsvDetector::Detect(std::string_view Head)
{
    return Detect(Head, TCsvFixed {});
}

TCsvProposal TCsvDetector::Detect(std::string_view Head, const TCsvFixed &Fixed)
{
    Head = Sample(Head);
    const std::optional<char> declared = Fixed.SkipLines ? std::nullopt : DeclaredSeparator(Head);
    TShape best = BestShape(Head, Fixed, declared);
    TCsvProposal p;
    TCsvOptions &o = p.Options;
    o.Separator = best.Separator;
    o.Quoting = Fixed.Quoting.value_or(true);
    o.SkipLines = Fixed.SkipLines.value_or(0);
    if (best.Fields == 0 || best.Split.Records.empty()) {
        p.Notes << QStringLiteral("No separator gives more than one field per line.");
        if (Fixed.DecimalMark)
            o.DecimalMark = *Fixed.DecimalMark;
        return p;
    }
    const TCsvSampleRecords &records = best.Split.Records;
    o.DecimalMark = Fixed.DecimalMark.value_or(DecimalMark(best));
    if (!Fixed.SkipLines)
        o.SkipLines = static_cast<int>(best.Split.Lines[best.First] - 1);
    p.FieldCount = best.Fields;
    p.Notes << QStringLiteral("Separator: %1 (%2 fields)%3.")
                   .arg(SeparatorName(o.Separator))
                   .arg(best.Fields)
                   .arg(declared && !Fixed.Separator
                            ? QStringLiteral(", as the first line declares")
                            : QString());
    if (o.SkipLines > 0)
        p.Notes << QStringLiteral("%1 line(s) before the data are skipped.").arg(o.SkipLines);
    if (o.DecimalMark == ',')
        p.Notes << QStringLiteral("Decimal comma.");

    const std::size_t first = best.First;
    // A header: a record of names over values; a units row between them is looked past.
    const bool unitsAfter = first + 2 < records.size() && IsUnitsLike(records[first + 1])
        && NamesValues(records, first + 1, first + 2);
    o.HeaderRow
        = Fixed.HeaderRow.value_or(NamesValues(records, first, first + (unitsAfter ? 2 : 1)));
    o.UnitsRow = Fixed.UnitsRow.value_or(o.HeaderRow && unitsAfter);
    QStringList names;
    std::size_t data = first;
    if (o.HeaderRow) {
        for (const std::string &f : records[first])
            names << DecodeFileText(f).trimmed();
        p.Notes << QStringLiteral("The first line names the fields.");
        ++data;
        if (o.UnitsRow) {
            ++data;
            p.Notes << QStringLiteral("The second line holds units.");
        }
    } else {
        p.Notes << QStringLiteral("No header: the fields are named Column 1, Column 2, ...");
    }

    const TCsvTimeGuess time
        = TCsvDetectorTime(records, data, best.Fields, o.DecimalMark, o.Separator, names)
              .Find(Fixed);
    o.TimeColumn = time.TimeColumn;
    o.DateColumn = time.DateColumn;
    o.TimeFormat = time.Format;
    o.TimePattern = time.Pattern;
    p.TimeFound = time.Found;
    p.Notes << time.Note;
    int confidence = static_cast<int>(best.Share * 100);
    if (time.Ambiguous) {
        p.Notes << QStringLiteral("Day and month cannot be told apart (no value above 12): "
                                  "\"%1\" is taken as the times then run in order; check the "
                                  "preview.")
                       .arg(time.Pattern);
        confidence -= 25;
    }
    if (!p.TimeFound)
        confidence -= 30;
    if (records.size() - first < 3)
        confidence -= 30;
    p.Confidence = std::clamp(confidence, 0, 100);
    return p;
}

std::string TCsvDetector::ReadHead(const QString &FileName)
{
    const TLineReader file(FileName);
    std::string head(static_cast<std::size_t>(std::min<std::int64_t>(file.FileSize(), SampleBytes)),
                     '\0');
    TCsvBlockReader::ReadAt(file.Handle(), head.data(), head.size(), 0);
    return head;
}

TCsvProposal TCsvDetector::DetectFile(const QString &FileName)
{
    return Detect(ReadHead(FileName));
}
