/*
 * Works out which field, or which pair of date and time fields, gives a log its time and in what
 * format, by running candidate formats over sampled values. Find is the way in: a chosen format
 * goes to FixedFormat, chosen columns are tested directly, and with neither of them Search goes
 * through the fields. Text fields are matched by TextFit, and a field of bare dates is then joined
 * with a time of day by PairTime; plain numbers are judged in NumberTime by header name, digit
 * count and size. Candidates are tried in a fixed order and the first that fits wins, so
 * reordering a list or a loop changes what is proposed. Columns count from 0 in the code and from
 * 1 in the notes, and a date column of -1 means none.
 */
#include "log/CsvDetectorTime.h"
#include "log/CsvText.h"

#include "log/CsvTime.h"
#include "platform/Exception.h"
#include "platform/text/StrToFloat.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

using csvtext::IsDigit;
using csvtext::Trimmed;

// A format is accepted on these values alone; a value further down that does not fit it goes
// unnoticed here.
constexpr std::size_t MaxValues = 200; // values of a field looked at
constexpr int MaxColumns = 256;        // fields searched for a time

bool IsNumber(std::string_view Text, char Mark)
{
    return !Text.empty() && TryTextToFloat(Text.data(), Text.data() + Text.size(), Mark);
}

// The orders of day, month and year a date can be written in, each strict (two digits) first.
struct TDateOrder
{
    const char *Name;
    std::array<const char *, 2> Patterns;
};
// The position matters twice: DayFirst and MonthFirst index this table, and where several orders
// still fit at the end of TextFit the earliest entry is taken.
constexpr std::array<TDateOrder, 6> DateOrders {{
    {"day.month.year", {"dd.MM.yyyy", "d.M.yyyy"}},
    {"day/month/year", {"dd/MM/yyyy", "d/M/yyyy"}},
    {"month/day/year", {"MM/dd/yyyy", "M/d/yyyy"}},
    {"year/month/day", {"yyyy/MM/dd", "yyyy/M/d"}},
    {"day-month-year", {"dd-MM-yyyy", "d-M-yyyy"}},
    {"day.month.year", {"dd.MM.yy", "d.M.yy"}},
}};
// These are positions in DateOrders and must move with their entries. They are the two orders that
// can both read a text such as "05/01/2024".
constexpr std::size_t DayFirst = 1, MonthFirst = 2; // the orders a slash leaves open

// A date written with two of the same mark before any blank: "01.05.2024", "5/1/2024 8:00".
bool LooksLikeDate(std::string_view Text)
{
    // Also keeps front() off an empty text.
    if (Text.empty() || !IsDigit(Text.front()))
        return false;
    int dots = 0, slashes = 0, dashes = 0;
    for (const char c : Text) {
        // Marks after the date do not count, so the point of a fraction in "01.05.2024 08:00:00.5"
        // does not make a third dot.
        if (c == ' ' || c == 'T')
            break;
        dots += c == '.';
        slashes += c == '/';
        dashes += c == '-';
    }
    return dots == 2 || slashes == 2 || dashes == 2;
}

// The times of day Values may hold after their date, strict before loose: "" (none), then
// HH:mm:ss with the fraction the first value shows, HH:mm:ss, HH:mm, with AM/PM when written.
QStringList Clocks(const std::vector<std::string> &Values, bool WithNone)
{
    // The caller takes the first clock that reads all its values, so the order of this list is the
    // order of preference. The candidates are drawn from the first value only; whether they suit
    // the others is for the caller to test.
    QStringList clocks;
    if (WithNone)
        clocks << QString();
    if (Values.empty())
        return clocks;
    const std::string_view first = Values.front();
    const bool ap = first.size() > 2 && (first.ends_with("M") || first.ends_with("m"))
        && (first[first.size() - 2] == 'A' || first[first.size() - 2] == 'P'
            || first[first.size() - 2] == 'a' || first[first.size() - 2] == 'p');
    QString fraction;
    // The last colon stands before the seconds when there are any. In "08:15:30.250" the scan
    // passes "30", meets the point and counts three digits, which gives the fraction ".zzz"; the
    // mark is kept as written, so a comma gives ",zzz".
    const std::size_t colon = first.rfind(':');
    if (colon != std::string_view::npos) {
        std::size_t p = colon + 1;
        while (p < first.size() && IsDigit(first[p]))
            ++p;
        if (p < first.size() && (first[p] == '.' || first[p] == ',')) {
            std::size_t digits = 0;
            while (p + 1 + digits < first.size() && IsDigit(first[p + 1 + digits]))
                ++digits;
            // With no digit or more than nine after the mark, no fraction is offered and only the
            // clocks without one remain.
            if (digits >= 1 && digits <= 9)
                fraction = QLatin1Char(first[p]) + QString(static_cast<qsizetype>(digits), u'z');
        }
    }
    QStringList rests;
    if (!fraction.isEmpty())
        rests << QStringLiteral(":mm:ss") + fraction;
    rests << QStringLiteral(":mm:ss") << QStringLiteral(":mm");
    // For "08:15:30.250" this yields HH:mm:ss.zzz, H:mm:ss.zzz, HH:mm:ss, H:mm:ss, HH:mm and H:mm,
    // in that order; for "8:15 PM" just H:mm:ss AP and H:mm AP.
    for (const QString &rest : rests)
        for (const char *hours : {"HH", "H"}) {
            if (ap && hours[1])
                continue; // a 12-hour clock is written unpadded as often as not
            clocks << QLatin1String(hours) + rest + (ap ? QStringLiteral(" AP") : QString());
        }
    return clocks;
}

// The name of a time field: "time", "timestamp", "epoch_ms", "Time [s]", ...; its unit follows
// ("ms", "s", ...) or is empty.
std::optional<QString> TimeName(const QString &Name)
{
    // The first alternative must match the whole name, the second only its start. So "Time [s]"
    // gives the unit "s", while "timestamp_utc" passes through the second and has no unit. Being
    // static, the expression is built once.
    static const QRegularExpression name(
        QStringLiteral("^(time|timestamp|datetime|date_time|epoch|unix|unix_?time|zeit|t|elapsed|"
                       "elapsed_?time|seconds)(?:[ _-]?[\\[(]?(s|sec|ms|us|ns)[\\])]?)?$|"
                       "^(epoch|unix|timestamp)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = name.match(Name.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // An empty string, unlike nullopt, says that the name is a time's but gives no unit;
    // NumberTime relies on the difference.
    return match.captured(2).toLower();
}

// An epoch unit from the digits of a number's integer part.
std::optional<TTimeFormat> EpochByDigits(std::string_view Sample)
{
    // Counting stops at the first character that is neither digit nor sign, so "1714550400.25" has
    // ten digits and is taken as seconds. Each finer unit adds three digits; lengths between the
    // groups, such as 11 or 14, decide nothing.
    std::size_t digits = 0;
    for (const char c : Sample)
        if (IsDigit(c))
            ++digits;
        else if (c != '+' && c != '-')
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

std::optional<TTimeFormat> EpochByUnit(const QString &Unit)
{
    if (Unit == u"ns")
        return TTimeFormat::UnixNs;
    if (Unit == u"us")
        return TTimeFormat::UnixUs;
    if (Unit == u"ms")
        return TTimeFormat::UnixMs;
    // "s" and "sec" are left open on purpose of the caller's next test: seconds may be epoch or
    // elapsed time, which the digit count then tells apart.
    return std::nullopt;
}

// Times read in order: how many steps go back, and how far they reach in all.
struct TOrderCost
{
    int Backwards = 0;
    double Span = 0;
    // Steps back weigh first and the span only breaks a tie. "01/02/2024", "02/02/2024",
    // "03/02/2024" never go back either way, but span 2 days read day first and 60 read month
    // first, so day first costs less.
    bool operator<(const TOrderCost &Other) const
    {
        return Backwards != Other.Backwards ? Backwards < Other.Backwards : Span < Other.Span;
    }
};

TOrderCost OrderCost(const TTimeParser &Parser, const std::vector<std::string> &Values)
{
    TOrderCost cost;
    TDateTime last = 0;
    bool any = false;
    for (const std::string &v : Values) {
        TDateTime t = 0;
        // Parse gives a true result when a text does not read. Such a value is passed over, and
        // the next is compared with the last one that did read.
        if (Parser.Parse(v, t))
            continue;
        if (any) {
            cost.Backwards += t < last;
            cost.Span += std::fabs(t - last);
        }
        last = t;
        any = true;
    }
    return cost;
}

// Returned as text so that it can go into one arg call together with other texts.
QString Field(int Column)
{
    return QString::number(Column + 1);
}

} // namespace

// First is the first data record, after the header and units row. The limit on FFields bounds only
// the searches over all fields; a column the user chose is looked at even beyond it.
TCsvDetectorTime::TCsvDetectorTime(const TCsvSampleRecords &Records, std::size_t First, int Fields,
                                   char DecimalMark, char Separator, const QStringList &Names)
    : FRecords(Records)
    , FFirst(First)
    , FFields(std::min(Fields, MaxColumns))
    , FDecimalMark(DecimalMark)
    , FSeparator(Separator)
    , FNames(Names)
{
}

// Column must not be negative. A column past the end of the records gives an empty list, which
// callers rely on when they ask for the field after the last. Blank and absent fields are dropped,
// so an index in the result is not a record number.
std::vector<std::string> TCsvDetectorTime::Values(int Column) const
{
    std::vector<std::string> values;
    for (std::size_t r = FFirst; r < FRecords.size() && values.size() < MaxValues; ++r) {
        const auto &record = FRecords[r];
        if (Column >= static_cast<int>(record.size()))
            continue;
        const std::string_view text = Trimmed(record[static_cast<std::size_t>(Column)]);
        if (!text.empty())
            values.emplace_back(text);
    }
    return values;
}

// Both columns must not be negative. A record lacking either part is left out whole, so a date is
// never joined with another record's time: "2024-05-01" and "08:00:00" become "2024-05-01
// 08:00:00".
std::vector<std::string> TCsvDetectorTime::Joined(int DateColumn, int TimeColumn) const
{
    std::vector<std::string> values;
    const auto last = static_cast<std::size_t>(std::max(DateColumn, TimeColumn));
    for (std::size_t r = FFirst; r < FRecords.size() && values.size() < MaxValues; ++r) {
        const auto &record = FRecords[r];
        if (last >= record.size())
            continue;
        const std::string_view date = Trimmed(record[static_cast<std::size_t>(DateColumn)]);
        const std::string_view time = Trimmed(record[static_cast<std::size_t>(TimeColumn)]);
        if (!date.empty() && !time.empty())
            values.push_back(std::string(date) + ' ' + std::string(time));
    }
    return values;
}

// One text that does not read rules the format out. No texts at all count as a failure too,
// otherwise a blank field would fit every format.
bool TCsvDetectorTime::Reads(const TTimeParser &Parser, const std::vector<std::string> &Texts) const
{
    if (Texts.empty())
        return false;
    TDateTime t = 0;
    for (const std::string &text : Texts)
        if (Parser.Parse(text, t))
            return false;
    return true;
}

bool TCsvDetectorTime::ReadsAs(int Column, int DateColumn, TTimeFormat Format,
                               const QString &Pattern) const
{
    // The parser is built inside the try because Pattern may be what a user typed, and a malformed
    // one raises EConvertError.
    try {
        const TTimeParser parser(Format, FDecimalMark, 25569.0, Pattern);
        return Reads(parser, DateColumn >= 0 ? Joined(DateColumn, Column) : Values(Column));
    } catch (const EConvertError &) {
        return false; // a pattern that is none reads nothing
    }
}

std::optional<TCsvDetectorTime::TTextFit> TCsvDetectorTime::TextFit(int Column) const
{
    const std::vector<std::string> values = Values(Column);
    if (values.empty())
        return std::nullopt;
    // ISO goes first and is reported by an empty Pattern, which PairTime and TextTime test for.
    if (Reads(TTimeParser(TTimeFormat::Iso, FDecimalMark), values)) {
        // A date such as "2024-05-01" has exactly ten characters; one longer value is enough for
        // the field to count as holding times as well.
        const bool dateOnly = std::all_of(values.begin(), values.end(),
                                          [](const std::string &v) { return v.size() == 10; });
        return TTextFit {QString(), dateOnly, false};
    }
    // Only the first value is checked, to spare other fields the many pattern trials below.
    if (!LooksLikeDate(values.front()))
        return std::nullopt;
    const QStringList clocks = Clocks(values, true);
    std::array<QString, DateOrders.size()> fits;
    // For each order, the strict pattern is tried with every clock before the loose one. The inner
    // break leaves only the clocks; the test after them ends the order once it has a fit, so each
    // order keeps its first.
    for (std::size_t o = 0; o < DateOrders.size(); ++o)
        for (const char *date : DateOrders[o].Patterns) {
            for (const QString &clock : clocks) {
                const QString pattern
                    = QLatin1String(date) + (clock.isEmpty() ? QString() : u' ' + clock);
                if (Reads(TTimeParser(TTimeFormat::Pattern, FDecimalMark, 0, pattern), values)) {
                    fits[o] = pattern;
                    break;
                }
            }
            if (!fits[o].isEmpty())
                break;
        }
    bool ambiguous = false;
    if (!fits[DayFirst].isEmpty() && !fits[MonthFirst].isEmpty()) {
        // No value above 12 tells day from month: the order under which the times run on wins.
        ambiguous = true;
        const TTimeParser dayFirst(TTimeFormat::Pattern, FDecimalMark, 0, fits[DayFirst]);
        const TTimeParser monthFirst(TTimeFormat::Pattern, FDecimalMark, 0, fits[MonthFirst]);
        // On equal cost, as with a single value, day first stays. Clearing the loser is what lets
        // the loop below pick the winner; the ambiguity is still reported, so that the proposal
        // carries its note and lower confidence.
        if (OrderCost(monthFirst, values) < OrderCost(dayFirst, values))
            fits[DayFirst].clear();
        else
            fits[MonthFirst].clear();
    }
    // Date and clock are joined by a blank, so a pattern without one is a date alone.
    for (const QString &fit : fits)
        if (!fit.isEmpty())
            return TTextFit {fit, !fit.contains(u' '), ambiguous};
    return std::nullopt;
}

std::optional<TCsvTimeGuess> TCsvDetectorTime::PairTime(int DateColumn, int TimeColumn,
                                                        const TTextFit &Date) const
{
    if (DateColumn == TimeColumn)
        return std::nullopt;
    const std::vector<std::string> times = Values(TimeColumn);
    // Requires a time of day with a colon, so a field of plain numbers beside a date is not taken
    // for its time. Values drops empty texts, which makes the inner front() valid.
    if (times.empty() || !IsDigit(times.front().front())
        || times.front().find(':') == std::string::npos)
        return std::nullopt;
    const std::vector<std::string> joined = Joined(DateColumn, TimeColumn);
    TCsvTimeGuess g;
    g.Found = true;
    g.DateColumn = DateColumn;
    g.TimeColumn = TimeColumn;
    g.Ambiguous = Date.Ambiguous;
    // An ISO date is first tried with its time as one ISO text. If that does not read, the date is
    // spelled as a pattern and the clocks are tried: "2024-05-01" with "8:05:00 PM" leads to
    // "yyyy-MM-dd H:mm:ss AP".
    if (Date.Pattern.isEmpty() && Reads(TTimeParser(TTimeFormat::Iso, FDecimalMark), joined)) {
        g.Format = TTimeFormat::Iso;
        g.Note = QStringLiteral("Time: the date in field %1 and the time of day in field %2.")
                     .arg(Field(DateColumn), Field(TimeColumn));
        return g;
    }
    const QString date = Date.Pattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : Date.Pattern;
    for (const QString &clock : Clocks(times, false)) {
        const QString pattern = date + u' ' + clock;
        if (Reads(TTimeParser(TTimeFormat::Pattern, FDecimalMark, 0, pattern), joined)) {
            g.Format = TTimeFormat::Pattern;
            g.Pattern = pattern;
            g.Note = QStringLiteral("Time: the date in field %1 and the time of day in field %2, "
                                    "as \"%3\".")
                         .arg(Field(DateColumn), Field(TimeColumn), pattern);
            return g;
        }
    }
    return std::nullopt;
}

std::optional<TCsvTimeGuess> TCsvDetectorTime::TextTime(int Column,
                                                        std::optional<int> DateColumn) const
{
    const auto fit = TextFit(Column);
    if (!fit)
        return std::nullopt;
    // An unset DateColumn allows the search for a time of day; -1 forbids it, and the dates are
    // then taken as the time by themselves. The same happens when no field pairs with them.
    if (fit->DateOnly && DateColumn.value_or(0) != -1) {
        // A date alone, then the time of day: the field after it first, else any other.
        if (auto pair = PairTime(Column, Column + 1, *fit))
            return pair;
        for (int t = 0; t < FFields; ++t)
            if (t != Column + 1)
                if (auto pair = PairTime(Column, t, *fit))
                    return pair;
    }
    TCsvTimeGuess g;
    g.Found = true;
    g.TimeColumn = Column;
    g.Ambiguous = fit->Ambiguous;
    if (fit->Pattern.isEmpty()) {
        g.Format = TTimeFormat::Iso;
        g.Note = QStringLiteral("Time: ISO 8601 texts in field %1.").arg(Column + 1);
    } else {
        g.Format = TTimeFormat::Pattern;
        g.Pattern = fit->Pattern;
        g.Note = QStringLiteral("Time: \"%1\" in field %2.").arg(fit->Pattern, Field(Column));
    }
    return g;
}

std::optional<TCsvTimeGuess> TCsvDetectorTime::DateFor(int TimeColumn) const
{
    // The reverse of the search in TextTime: the time of day is given, and the leftmost field of
    // bare dates that reads together with it is used.
    for (int d = 0; d < FFields; ++d) {
        if (d == TimeColumn)
            continue;
        const auto fit = TextFit(d);
        if (fit && fit->DateOnly)
            if (auto pair = PairTime(d, TimeColumn, *fit))
                return pair;
    }
    return std::nullopt;
}

std::optional<TCsvTimeGuess> TCsvDetectorTime::NumberTime(int Column, bool ByName) const
{
    const std::vector<std::string> values = Values(Column);
    if (values.empty())
        return std::nullopt;
    const auto numbers = std::count_if(values.begin(), values.end(), [&](const std::string &v) {
        return IsNumber(v, FDecimalMark);
    });
    // A tenth of the values may be something else: of 200, at least 180 must be numbers.
    if (static_cast<double>(numbers) < 0.9 * static_cast<double>(values.size()))
        return std::nullopt;
    // Without a header the name is empty and so no time name. With ByName set, such a field is
    // therefore turned down, and only a field the user chose gets further.
    const QString name = Column < FNames.size() ? FNames[Column] : QString();
    const auto unit = TimeName(name);
    if (ByName && !unit)
        return std::nullopt;
    TCsvTimeGuess g;
    g.Found = true;
    g.TimeColumn = Column;
    const bool plainTime = name.trimmed().compare(u"time", Qt::CaseInsensitive) == 0;
    const auto epoch = unit ? EpochByUnit(*unit) : std::nullopt;
    const auto byDigits = EpochByDigits(values.front());
    const auto days = [&] {
        return std::all_of(values.begin(), values.end(), [&](const std::string &v) {
            const auto n = TryTextToFloat(v.data(), v.data() + v.size(), FDecimalMark);
            return n && *n >= 10000 && *n < 100000;
        });
    };
    // The unit in the name and the digit count go before day numbers. Under a semicolon, a field
    // named just "time" is then taken as days whatever its size; otherwise the name must lack a
    // unit and all values lie from 10000 to below 100000. So 45413.5 under "Timestamp" is a day
    // number, but under "Time [s]" elapsed seconds.
    if (!epoch && !byDigits
        && ((FSeparator == ';' && plainTime) || (unit && unit->isEmpty() && days()))) {
        g.Format = TTimeFormat::Days;
        g.Note = QStringLiteral("Time: day numbers in field %1.").arg(Column + 1);
    } else if (epoch || byDigits) {
        // A unit in the name outranks the digits: "epoch_ms" is milliseconds at any length,
        // whereas "timestamp" with 1714550400 is seconds by its ten digits.
        g.Format = epoch ? *epoch : *byDigits;
        g.Note = QStringLiteral("Time: Unix epoch (%1) in field %2.")
                     .arg(TimeFormatName(g.Format), Field(Column));
    } else {
        g.Format = TTimeFormat::ElapsedS;
        g.Note = QStringLiteral("Time: seconds in field %1, counted from the start set below.")
                     .arg(Column + 1);
    }
    return g;
}

std::optional<TCsvTimeGuess> TCsvDetectorTime::Search(const TCsvFixed &Fixed) const
{
    // With a date field chosen, only a pair with that field will do; no other time is proposed in
    // its place.
    if (Fixed.DateColumn && *Fixed.DateColumn >= 0) {
        const auto fit = TextFit(*Fixed.DateColumn);
        if (!fit)
            return std::nullopt;
        for (int t = 0; t < FFields; ++t)
            if (auto pair = PairTime(*Fixed.DateColumn, t, *fit))
                return pair;
        return std::nullopt;
    }
    // All fields are tried as text before any as a number, so ISO texts in field 5 win over a
    // field 1 named "Time" that holds seconds.
    for (int c = 0; c < FFields; ++c)
        if (auto g = TextTime(c, Fixed.DateColumn))
            return g;
    for (int c = 0; c < FFields; ++c)
        if (auto g = NumberTime(c, true))
            return g;
    return std::nullopt;
}

std::optional<TCsvTimeGuess> TCsvDetectorTime::FixedFormat(const TCsvFixed &Fixed) const
{
    // Fixed.TimeFormat must be set; Find calls this only then.
    const TTimeFormat format = *Fixed.TimeFormat;
    const QString pattern = format == TTimeFormat::Pattern ? Fixed.TimePattern : QString();
    std::vector<int> columns;
    int date = Fixed.DateColumn.value_or(-1);
    if (Fixed.TimeColumn) {
        columns.push_back(*Fixed.TimeColumn);
    } else {
        // A search without the format may find the right field at once. Its result counts only if
        // it came to the same format, and then its field is tried first, together with its date
        // field unless the user decided about that.
        TCsvFixed open = Fixed;
        open.TimeFormat.reset();
        if (const auto g = Search(open); g && g->Format == format) {
            columns.push_back(g->TimeColumn);
            if (!Fixed.DateColumn)
                date = g->DateColumn;
        }
        // Then the fields named a time, then every other.
        for (int named : {1, 0})
            for (int c = 0; c < FFields; ++c)
                if (TimeName(c < FNames.size() ? FNames[c] : QString()).has_value() == (named == 1))
                    columns.push_back(c);
    }
    TCsvTimeGuess g;
    g.Format = format;
    g.Pattern = pattern;
    g.TimeColumn = columns.empty() ? 0 : columns.front();
    g.DateColumn = date;
    // The first column that reads wins. A column may be listed twice, which costs no more than a
    // repeated test, and the date field is passed over as it cannot be its own time of day.
    for (const int c : columns)
        if (c != date && ReadsAs(c, date, format, pattern)) {
            g.Found = true;
            g.TimeColumn = c;
            g.Note = QStringLiteral("Time: field %1, read as chosen.").arg(c + 1);
            return g;
        }
    return std::nullopt;
}

TCsvTimeGuess TCsvDetectorTime::Find(const TCsvFixed &Fixed) const
{
    std::optional<TCsvTimeGuess> found;
    const int column = Fixed.TimeColumn.value_or(-1);
    const int date = Fixed.DateColumn.value_or(-1);
    if (Fixed.TimeFormat) {
        found = FixedFormat(Fixed);
    } else if (column >= 0 && date >= 0) {
        // Both fields are chosen, so nothing else is searched: if the date field holds more than
        // dates, or the two do not read together, no time is found.
        if (const auto fit = TextFit(date); fit && fit->DateOnly)
            found = PairTime(date, column, *fit);
    } else if (column >= 0) {
        // Tried in turn: texts with date and time in this field, a date field to go with it, its
        // bare dates alone, and last its numbers, whatever the header calls them. The date field
        // is searched only if the user has left it open, as -1 asks for none.
        const auto fit = TextFit(column);
        if (fit && !fit->DateOnly)
            found = TextTime(column, -1);
        if (!found && !Fixed.DateColumn)
            found = DateFor(column);
        if (!found && fit)
            found = TextTime(column, -1);
        if (!found)
            found = NumberTime(column, false);
    } else {
        found = Search(Fixed);
    }
    if (found)
        return *found;
    // The user's choices are handed back even though they read nothing, so that they are not lost
    // from the proposal. An unset column of -1 becomes field 0, as options need a valid index.
    TCsvTimeGuess none;
    none.TimeColumn = std::max(column, 0);
    none.DateColumn = date;
    none.Format = Fixed.TimeFormat.value_or(TTimeFormat::Iso);
    none.Pattern = Fixed.TimeFormat ? Fixed.TimePattern : QString();
    none.Note = column >= 0 || Fixed.TimeFormat
        ? QStringLiteral("The time chosen does not read field %1: choose another field or format.")
              .arg(none.TimeColumn + 1)
        : QStringLiteral("No time field found: field 1 is taken for the time, which may be "
                         "wrong.");
    return none;
}
