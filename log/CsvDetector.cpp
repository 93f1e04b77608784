#include "log/CsvDetector.h"

#include "log/CsvBlockReader.h"
#include "log/CsvRowReader.h"
#include "log/CsvTime.h"
#include "log/FileText.h"
#include "log/LineReader.h"
#include "platform/text/StrToFloat.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <map>

namespace {

using TRecords = std::vector<std::vector<std::string>>;

struct TSplit
{
    TRecords Records;                // the records that are not blank
    std::vector<std::int64_t> Lines; // the line of each
};

TSplit Split(std::string_view Head, char Separator)
{
    TSplit split;
    TCsvRowReader reader(Head, Separator, true);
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
    std::size_t First = 0; // records before it do not fit (a title, "sep=,")
    double Share = 0;      // of the records from First that have Fields fields
    double Score = 0;      // of all records that have Fields fields
    TSplit Split;
};

TShape Shape(std::string_view Head, char Separator)
{
    TShape shape;
    shape.Separator = Separator;
    shape.Split = Split(Head, Separator);
    const TRecords &records = shape.Split.Records;
    std::map<int, std::size_t> counts;
    for (const auto &r : records)
        ++counts[static_cast<int>(r.size())];
    std::size_t best = 0;
    for (const auto &[fields, n] : counts)
        if (fields > 1 && n > best) {
            best = n;
            shape.Fields = fields;
        }
    if (shape.Fields == 0)
        return shape;
    while (shape.First < records.size() && shape.First < 20
           && static_cast<int>(records[shape.First].size()) != shape.Fields)
        ++shape.First;
    const std::size_t rest = records.size() - shape.First;
    shape.Share = rest ? static_cast<double>(best) / static_cast<double>(rest) : 0;
    shape.Score = static_cast<double>(best) / static_cast<double>(records.size());
    return shape;
}

bool IsNumber(const std::string &Text, char Mark)
{
    return !Text.empty() && TryTextToFloat(Text.data(), Text.data() + Text.size(), Mark);
}

bool IsIso(const std::string &Text)
{
    static const TTimeParser iso(TTimeFormat::Iso, '.');
    TDateTime t = 0;
    return iso.Parse(Text, t) == nullptr;
}

bool IsClock(const std::string &Text)
{
    static const QRegularExpression clock(
        QStringLiteral("^\\s*\\d{1,2}:\\d{2}(:\\d{2}([.,]\\d+)?)?\\s*$"));
    return clock.match(QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())))
        .hasMatch();
}

bool IsValueLike(const std::string &Text, char Mark)
{
    return Text.empty() || IsNumber(Text, Mark) || IsIso(Text) || IsClock(Text);
}

// The share of the records from First on whose field Column passes Test.
template<typename Test>
double ColumnShare(const TRecords &Records, std::size_t First, int Column, Test &&test)
{
    std::size_t n = 0, passed = 0;
    for (std::size_t r = First; r < Records.size(); ++r)
        if (Column < static_cast<int>(Records[r].size()) && !Records[r][Column].empty()) {
            ++n;
            passed += test(Records[r][Column]);
        }
    return n ? static_cast<double>(passed) / static_cast<double>(n) : 0;
}

char DecimalMark(const TShape &Shape)
{
    if (Shape.Separator == ',')
        return '.';
    static const QRegularExpression comma(QStringLiteral("^\\s*[+-]?\\d+,\\d+\\s*$"));
    static const QRegularExpression point(QStringLiteral("^\\s*[+-]?\\d*\\.\\d+\\s*$"));
    int commas = 0, points = 0;
    for (std::size_t r = Shape.First; r < Shape.Split.Records.size(); ++r)
        for (const std::string &f : Shape.Split.Records[r]) {
            const QString text = QString::fromLatin1(f.data(), static_cast<qsizetype>(f.size()));
            commas += comma.match(text).hasMatch();
            points += point.match(text).hasMatch();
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

// An epoch format from a header name's hint or the digits of its integer part.
std::optional<TTimeFormat> EpochFormat(const QString &Name, const std::string &Sample)
{
    const QString n = Name.toLower();
    if (n.endsWith(u"ns"))
        return TTimeFormat::UnixNs;
    if (n.endsWith(u"us"))
        return TTimeFormat::UnixUs;
    if (n.endsWith(u"ms"))
        return TTimeFormat::UnixMs;
    std::size_t digits = 0;
    for (const char c : Sample)
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != ' ' && c != '+' && c != '-')
            break;
    switch (digits) {
    case 9:
    case 10:
        return TTimeFormat::UnixS;
    case 12:
    case 13:
        return TTimeFormat::UnixMs;
    case 15:
    case 16:
        return TTimeFormat::UnixUs;
    case 18:
    case 19:
        return TTimeFormat::UnixNs;
    default:
        return std::nullopt;
    }
}

bool NamesTime(const QString &Name)
{
    static const QRegularExpression time(
        QStringLiteral("^(time|timestamp|datetime|date_time|epoch|unix)([ _-]?(s|ms|us|ns))?$|"
                       "^(epoch|unix|timestamp)"),
        QRegularExpression::CaseInsensitiveOption);
    return time.match(Name.trimmed()).hasMatch();
}

void FindTime(TCsvProposal &P, const TShape &Shape, std::size_t DataFirst, const QStringList &Names)
{
    const TRecords &records = Shape.Split.Records;
    TCsvOptions &o = P.Options;
    for (int c = 0; c < Shape.Fields; ++c)
        if (ColumnShare(records, DataFirst, c, IsIso) >= 0.9) {
            o.TimeColumn = c;
            o.TimeFormat = TTimeFormat::Iso;
            P.TimeFound = true;
            // A date alone followed by a time of day: the two make the time.
            static const QRegularExpression day(QStringLiteral("^\\s*\\d{4}-\\d{2}-\\d{2}\\s*$"));
            const bool dateAlone
                = ColumnShare(records, DataFirst, c,
                              [](const std::string &t) {
                                  return day.match(QString::fromLatin1(t.c_str())).hasMatch();
                              })
                >= 0.9;
            if (dateAlone && c + 1 < Shape.Fields
                && ColumnShare(records, DataFirst, c + 1, IsClock) >= 0.9) {
                o.DateColumn = c;
                o.TimeColumn = c + 1;
                P.Notes << QStringLiteral(
                               "Time: the date in field %1 and the time of day in field %2.")
                               .arg(c + 1)
                               .arg(c + 2);
            } else {
                P.Notes << QStringLiteral("Time: ISO 8601 texts in field %1.").arg(c + 1);
            }
            return;
        }
    for (int c = 0; c < Shape.Fields && c < Names.size(); ++c) {
        if (!NamesTime(Names[c])
            || ColumnShare(records, DataFirst, c,
                           [&](const std::string &t) { return IsNumber(t, o.DecimalMark); })
                < 0.9
            || DataFirst >= records.size())
            continue;
        const std::string &sample = records[DataFirst][static_cast<std::size_t>(c)];
        o.TimeColumn = c;
        if (Shape.Separator == ';' && Names[c].trimmed().compare(u"time", Qt::CaseInsensitive) == 0
            && !EpochFormat(QString(), sample)) {
            o.TimeFormat = TTimeFormat::Days;
            P.Notes << QStringLiteral("Time: day numbers in field %1.").arg(c + 1);
        } else if (const auto epoch = EpochFormat(Names[c], sample)) {
            o.TimeFormat = *epoch;
            P.Notes << QStringLiteral("Time: Unix epoch (%1) in field %2.")
                           .arg(TimeFormatName(*epoch))
                           .arg(c + 1);
        } else {
            continue;
        }
        P.TimeFound = true;
        return;
    }
    P.Notes << QStringLiteral("No time field found: field 1 is taken for the time, which may be "
                              "wrong.");
}

} // namespace

bool TCsvProposal::HasTime() const
{
    return TimeFound;
}

TCsvProposal TCsvDetector::Detect(std::string_view Head)
{
    if (Head.size() >= SampleBytes) {
        Head = Head.substr(0, SampleBytes);
        const std::size_t lastBreak = Head.find_last_of("\r\n");
        if (lastBreak != std::string_view::npos)
            Head = Head.substr(0, lastBreak + 1); // a record cut by the end is left out
    }
    TShape best;
    for (const char separator : {',', ';', '\t', '|', ' '}) {
        TShape shape = Shape(Head, separator);
        // Spaces separate last: words of a title would pass for fields.
        if (shape.Fields > 0 && (best.Fields == 0 || shape.Score > best.Score + 0.01))
            best = std::move(shape);
    }
    TCsvProposal p;
    TCsvOptions &o = p.Options;
    if (best.Fields == 0) {
        p.Notes << QStringLiteral("No separator gives more than one field per line.");
        return p;
    }
    const TRecords &records = best.Split.Records;
    o.Separator = best.Separator;
    o.Quoting = true;
    o.DecimalMark = DecimalMark(best);
    o.SkipLines = static_cast<int>(best.Split.Lines[best.First] - 1);
    p.FieldCount = best.Fields;
    p.Notes << QStringLiteral("Separator: %1 (%2 fields).")
                   .arg(SeparatorName(o.Separator))
                   .arg(best.Fields);
    if (o.SkipLines > 0)
        p.Notes << QStringLiteral("%1 line(s) before the data are skipped.").arg(o.SkipLines);
    if (o.DecimalMark == ',')
        p.Notes << QStringLiteral("Decimal comma.");
    // A header: a first record with texts where the records after it hold numbers or times.
    const auto &first = records[best.First];
    bool header = false;
    for (int c = 0; c < best.Fields; ++c)
        if (!IsValueLike(first[static_cast<std::size_t>(c)], o.DecimalMark)
            && (best.First + 1 >= records.size()
                || ColumnShare(records, best.First + 1, c,
                               [&](const std::string &t) { return IsValueLike(t, o.DecimalMark); })
                    >= 0.9))
            header = true;
    o.HeaderRow = header;
    QStringList names;
    std::size_t data = best.First;
    if (header) {
        for (const std::string &f : first)
            names << DecodeFileText(f).trimmed();
        p.Notes << QStringLiteral("The first line names the fields.");
        ++data;
        // Units: a second record of short texts, numbers after it.
        if (data + 1 < records.size()) {
            const auto &second = records[data];
            bool units = true;
            bool any = false;
            for (const std::string &f : second) {
                any = any || !f.empty();
                units = units && (f.empty() || (!IsValueLike(f, o.DecimalMark) && f.size() <= 12));
            }
            if (units && any) {
                o.UnitsRow = true;
                ++data;
                p.Notes << QStringLiteral("The second line holds units.");
            }
        }
    } else {
        p.Notes << QStringLiteral("No header: the fields are named Column 1, Column 2, ...");
    }
    FindTime(p, best, data, names);
    int confidence = static_cast<int>(best.Share * 100);
    if (!p.TimeFound)
        confidence -= 30;
    if (records.size() - best.First < 3)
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
