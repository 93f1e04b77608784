/*
 * Turns the text of a time field into days since 1899-12-30, or into nothing when it does not fit.
 * The constructor splits a pattern into tokens once; Read then picks a reader by the format. ISO
 * and pattern texts are gathered into a TParts, which Days checks and converts, while the numeric
 * formats scale one number from a starting day. The digit helpers advance a position shared with
 * their caller, and both text readers accept a text only when that position has reached its end.
 */
#include "fuzz/reference/ReferenceTimeReader.h"

#include "fuzz/reference/ReferenceNumber.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

constexpr long double NanosecondsPerDay = 86400e9L;
// Day 0 is 1899-12-30, so earlier dates have negative numbers.
constexpr std::int64_t FirstDay = -693593; // 0001-01-01
constexpr std::int64_t LastDay = 2958466;  // 9999-12-31 24:00, i.e. 10000-01-01 00:00

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool LeapYear(int y)
{
    // A century is a leap year only when 400 divides it: 2000 is one, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table, so m must already be known to lie in 1 to 12.
int DaysInMonth(int y, int m)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : Days[m - 1];
}

// Days from 1899-12-30 to y-m-d of the proleptic Gregorian calendar, counted day by day over
// whole years and months: slow and plain.
std::int64_t DayNumber(int y, int m, int d)
{
    // For 1900-01-01 the years before it add up to 693595 days, and 693595 - 693593 gives day 2.
    std::int64_t days = 0;
    for (int year = 1; year < y; ++year)
        days += LeapYear(year) ? 366 : 365;
    for (int month = 1; month < m; ++month)
        days += DaysInMonth(y, month);
    days += d - 1;
    return days + FirstDay;
}

// Reads exactly Count digits at Pos into Value.
bool Digits(std::string_view Text, std::size_t &Pos, int Count, int &Value)
{
    // On failure Pos stays at the offending byte and Value is incomplete, so callers give up the
    // whole text.
    Value = 0;
    for (int i = 0; i < Count; ++i, ++Pos) {
        if (Pos >= Text.size() || !IsDigit(Text[Pos]))
            return false;
        Value = Value * 10 + (Text[Pos] - '0');
    }
    return true;
}

// Reads one or two digits at Pos into Value, two when there are.
bool OneOrTwoDigits(std::string_view Text, std::size_t &Pos, int &Value)
{
    if (!Digits(Text, Pos, 1, Value))
        return false;
    if (Pos < Text.size() && IsDigit(Text[Pos]))
        Value = Value * 10 + (Text[Pos++] - '0');
    return true;
}

bool Expect(std::string_view Text, std::size_t &Pos, char c)
{
    if (Pos >= Text.size() || Text[Pos] != c)
        return false;
    ++Pos;
    return true;
}

// A fraction's digits at Pos (at least one): the first 9 make the nanoseconds.
bool Fraction(std::string_view Text, std::size_t &Pos, TReferenceTimeReader::TParts &Parts,
              int Count = -1)
{
    // A negative Count takes any number of digits; otherwise exactly Count are needed. Digits
    // after the ninth are passed over and do not affect ZeroFraction either.
    const std::size_t first = Pos;
    std::int64_t ns = 0;
    int used = 0;
    while (Pos < Text.size() && IsDigit(Text[Pos]) && (Count < 0 || used < Count)) {
        if (used < 9) {
            ns = ns * 10 + (Text[Pos] - '0');
            Parts.ZeroFraction = Parts.ZeroFraction && Text[Pos] == '0';
        }
        ++used;
        ++Pos;
    }
    // Scales a short fraction up to nanoseconds: "25" is 25 after two digits and becomes 250000000
    // after seven more factors of ten.
    for (int i = std::min(used, 9); i < 9; ++i)
        ns *= 10;
    Parts.Nanoseconds = ns;
    return Pos > first && (Count < 0 || used == Count);
}

// In lower case, because ReadPattern lowers the text's letters before comparing.
const char *const MonthNames[]
    = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

} // namespace

TReferenceTimeReader::TReferenceTimeReader(TTimeFormat Format, char DecimalMark,
                                           TDateTime ElapsedStart, std::string_view Pattern)
    : FFormat(Format)
    , FDecimalMark(DecimalMark)
    , FElapsedStart(ElapsedStart)
{
    if (Format != TTimeFormat::Pattern)
        return;
    bool year = false, month = false, day = false;
    // The loop header does not advance i; each branch must take at least one byte of the pattern.
    for (std::size_t i = 0; i < Pattern.size();) {
        const char c = Pattern[i];
        // The run is the count of equal letters from i. What an element does not take is looked at
        // again as a new run, so "ddd" becomes a two-digit day and then a one-digit day.
        std::size_t run = 1;
        while (i + run < Pattern.size() && Pattern[i + run] == c)
            ++run;
        const auto add = [&](TElement e, int digits, std::size_t used) {
            FTokens.push_back({e, digits, c});
            i += used;
        };
        // Tested first, so that an escaped letter is plain text and not an element. A backslash at
        // the very end has nothing to escape and stands for itself.
        if (c == '\\' && i + 1 < Pattern.size()) {
            FTokens.push_back({TElement::Literal, 0, Pattern[i + 1]});
            i += 2;
        } else if (c == 'y' && run >= 4) {
            add(TElement::Year4, 4, 4), year = true;
        } else if (c == 'y' && run >= 2) {
            add(TElement::Year2, 2, 2), year = true;
        } else if (c == 'M' && run >= 3) {
            add(TElement::MonthName, 3, 3), month = true;
        } else if (c == 'M') {
            add(TElement::Month, static_cast<int>(run), run), month = true;
        } else if (c == 'd') {
            add(TElement::Day, static_cast<int>(std::min<std::size_t>(run, 2)),
                std::min<std::size_t>(run, 2)),
                day = true;
        } else if (c == 'H' || c == 'm' || c == 's') {
            const TElement e = c == 'H' ? TElement::Hour
                : c == 'm'              ? TElement::Minute
                                        : TElement::Second;
            const std::size_t used = std::min<std::size_t>(run, 2);
            add(e, static_cast<int>(used), used);
        } else if (c == 'z') {
            const std::size_t used = std::min<std::size_t>(run, 9);
            add(TElement::Fraction, static_cast<int>(used), used);
        } else if (c == 'A' && i + 1 < Pattern.size() && Pattern[i + 1] == 'P') {
            add(TElement::AmPm, 0, 2);
        } else {
            // Any other character must appear in the text as it is, a single "y" included.
            add(TElement::Literal, 0, 1);
        }
    }
    // A pattern has to give a full date; without a year, month or day ReadPattern refuses every
    // text.
    FPatternValid = year && month && day;
}

std::optional<TDateTime> TReferenceTimeReader::Read(std::string_view Text) const
{
    switch (FFormat) {
    case TTimeFormat::Iso:
        return ReadIso(Text);
    case TTimeFormat::Pattern:
        return ReadPattern(Text);
    default:
        return ReadNumber(Text);
    }
}

std::optional<TDateTime> TReferenceTimeReader::Days(TParts p)
{
    // The month is checked before DaysInMonth uses it as an index, and the year before DayNumber
    // counts up to it.
    if (p.Year < 1 || p.Year > 9999 || p.Month < 1 || p.Month > 12 || p.Day < 1
        || p.Day > DaysInMonth(p.Year, p.Month) || p.Minute > 59)
        return std::nullopt;
    std::int64_t day = DayNumber(p.Year, p.Month, p.Day);
    // Two times name the next midnight: 24:00 with nothing beyond it, and the leap second
    // 23:59:60, whose fraction is dropped. So 2016-12-31 23:59:60 becomes 2017-01-01 00:00. Both
    // are recognised on the clock as written, before the offset is applied.
    const bool midnight24 = p.Hour == 24 && p.Minute == 0 && p.Second == 0 && p.ZeroFraction;
    const bool leap = p.Hour == 23 && p.Minute == 59 && p.Second == 60;
    if (midnight24 || leap) {
        ++day;
        p.Hour = p.Minute = p.Second = 0;
        p.Nanoseconds = 0;
    } else if (p.Hour > 23 || p.Second > 59) {
        return std::nullopt;
    }
    // The bounds, exactly: seconds since the first day, and the nanoseconds beyond them.
    const std::int64_t secondOfDay = p.Hour * 3600 + p.Minute * 60 + p.Second;
    // The offset counts towards the bounds: 0001-01-01 00:00 at +01:00 comes to -3600 seconds and
    // is refused, though its date alone would pass.
    const std::int64_t seconds = (day - FirstDay) * 86400 + secondOfDay - p.OffsetSeconds;
    const std::int64_t lastSecond = (LastDay - FirstDay) * 86400;
    if (seconds < 0 || seconds > lastSecond || (seconds == lastSecond && p.Nanoseconds > 0))
        return std::nullopt;
    // The nanoseconds of the day are an exact integer, so the quotient is rounded once.
    const std::int64_t nanoseconds
        = (secondOfDay - p.OffsetSeconds) * std::int64_t {1000000000} + p.Nanoseconds;
    // The nanoseconds may be negative or exceed a day once the offset is taken off. 00:30 at
    // +01:00 is -1800 seconds, which moves the result back into the previous day.
    return static_cast<double>(static_cast<long double>(day)
                               + static_cast<long double>(nanoseconds) / NanosecondsPerDay);
}

// A number of StrToFloat's grammar: [sign] digits with at most one mark among them, at least one
// digit, then [e [sign] digits]. Blanks around it are ignored, tabs too, as around every time.
std::optional<TDateTime> TReferenceTimeReader::ReadNumber(std::string_view Text) const
{
    // ReadReferenceNumber drops spaces only, so tabs have to be trimmed here.
    const std::optional<Extended> read = ReadReferenceNumber(Trimmed(Text), FDecimalMark);
    if (!read)
        return std::nullopt;
    const long double number = *read;
    // These defaults leave the number as it is, a count of days, for a format without a case
    // below.
    long double start = 0, perDay = 1;
    switch (FFormat) {
    case TTimeFormat::UnixS:
        // 1970-01-01 is day 25569. In milliseconds, 43200000 is half a day and gives 25569.5.
        start = 25569, perDay = 86400;
        break;
    case TTimeFormat::UnixMs:
        start = 25569, perDay = 86400e3L;
        break;
    case TTimeFormat::UnixUs:
        start = 25569, perDay = 86400e6L;
        break;
    case TTimeFormat::UnixNs:
        start = 25569, perDay = 86400e9L;
        break;
    case TTimeFormat::ElapsedS:
        start = static_cast<long double>(FElapsedStart), perDay = 86400;
        break;
    default:
        break;
    }
    const long double days = start + number / perDay;
    // Written as a negation so that a NaN is refused as well. A number read as infinity fails one
    // of the bounds.
    if (!(days >= FirstDay && days <= LastDay))
        return std::nullopt;
    return static_cast<double>(days);
}

// YYYY-MM-DD[(T|t|spaces)hh:mm[:ss[(.|,)digits]][Z|z|(+|-)hh[[:]mm]]]
std::optional<TDateTime> TReferenceTimeReader::ReadIso(std::string_view Text) const
{
    const std::string_view s = Trimmed(Text);
    TParts p;
    std::size_t i = 0;
    if (!Digits(s, i, 4, p.Year) || !Expect(s, i, '-') || !Digits(s, i, 2, p.Month)
        || !Expect(s, i, '-') || !Digits(s, i, 2, p.Day))
        return std::nullopt;
    if (i == s.size())
        return Days(p);
    if (s[i] == 'T' || s[i] == 't') {
        ++i;
    } else if (s[i] == ' ') {
        while (i < s.size() && s[i] == ' ')
            ++i;
    } else {
        return std::nullopt;
    }
    if (!Digits(s, i, 2, p.Hour) || !Expect(s, i, ':') || !Digits(s, i, 2, p.Minute))
        return std::nullopt;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!Digits(s, i, 2, p.Second))
            return std::nullopt;
        // Either mark is taken here, whatever FDecimalMark is.
        if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
            ++i;
            if (!Fraction(s, i, p))
                return std::nullopt;
        }
    }
    if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
        ++i;
    } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        const int sign = s[i++] == '-' ? -1 : 1;
        int hours = 0, minutes = 0;
        if (!Digits(s, i, 2, hours))
            return std::nullopt;
        // After a colon the minutes are required; without one they may be absent, so "+02" and
        // "+0530" read, while "+05:" and "+053" do not.
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!Digits(s, i, 2, minutes))
                return std::nullopt;
        } else if (i < s.size() && !Digits(s, i, 2, minutes)) {
            return std::nullopt;
        }
        // Offsets reach 14:00 in both directions; 14:01 is refused.
        if (minutes > 59 || hours * 60 + minutes > 14 * 60)
            return std::nullopt;
        // "-05:30" gives -19800 seconds. Days subtracts the offset, so the resulting time is later
        // than the one written.
        p.OffsetSeconds = sign * (hours * 3600 + minutes * 60);
    }
    if (i != s.size())
        return std::nullopt;
    return Days(p);
}

std::optional<TDateTime> TReferenceTimeReader::ReadPattern(std::string_view Text) const
{
    if (!FPatternValid)
        return std::nullopt;
    const std::string_view s = Trimmed(Text);
    TParts p;
    int ampm = -1; // 0 AM, 1 PM
    std::size_t i = 0;
    for (const TToken &t : FTokens) {
        bool ok = true;
        switch (t.Element) {
        case TElement::Literal:
            ok = Expect(s, i, t.Literal);
            break;
        case TElement::Year4:
            ok = Digits(s, i, 4, p.Year);
            break;
        case TElement::Year2:
            ok = Digits(s, i, 2, p.Year);
            // Two-digit years run from 1970 to 2069: 70 becomes 1970 and 69 becomes 2069.
            p.Year += p.Year >= 70 ? 1900 : 2000;
            break;
        case TElement::MonthName:
            ok = false;
            // The length test keeps the three-byte comparison inside the text, and the loop stops
            // at the first match: "MAR" matches at m = 2 and gives month 3.
            for (int m = 0; m < 12 && !ok && i + 3 <= s.size(); ++m) {
                ok = true;
                for (int k = 0; k < 3; ++k)
                    ok = ok
                        && std::tolower(
                               static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]))
                            == MonthNames[m][k];
                if (ok)
                    p.Month = m + 1;
            }
            i += ok ? 3 : 0;
            break;
        case TElement::Fraction:
            // The text needs exactly as many digits as the pattern has z's: "zzz" reads "250" but
            // not "25".
            ok = Fraction(s, i, p, t.Digits);
            break;
        case TElement::AmPm:
            ok = i + 2 <= s.size() && (s[i + 1] == 'M' || s[i + 1] == 'm')
                && (s[i] == 'A' || s[i] == 'a' || s[i] == 'P' || s[i] == 'p');
            if (ok)
                ampm = s[i] == 'P' || s[i] == 'p';
            i += ok ? 2 : 0;
            break;
        default: {
            int *field = t.Element == TElement::Month ? &p.Month
                : t.Element == TElement::Day          ? &p.Day
                : t.Element == TElement::Hour         ? &p.Hour
                : t.Element == TElement::Minute       ? &p.Minute
                                                      : &p.Second;
            // A single letter in the pattern takes one or two digits, a double one exactly two.
            ok = t.Digits == 2 ? Digits(s, i, 2, *field) : OneOrTwoDigits(s, i, *field);
        }
        }
        if (!ok)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    // Applied after all tokens, since the marker may stand before or after the hour.
    if (ampm >= 0) {
        if (p.Hour < 1 || p.Hour > 12)
            return std::nullopt;
        // 12 counts as 0 within its half of the day: 12 AM gives 0, 12 PM gives 12 and 3 PM gives
        // 15.
        p.Hour = p.Hour % 12 + 12 * ampm;
    }
    return Days(p);
}
