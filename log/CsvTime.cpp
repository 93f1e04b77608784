#include "log/CsvTime.h"
#include "log/CsvText.h"

#include "platform/Exception.h"
#include "platform/text/StrToFloat.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using csvtext::IsDigit;
using csvtext::Trimmed;

// 0001-01-01 00:00 and 9999-12-31 24:00 as day numbers.
constexpr double FirstDay = -693593.0;
constexpr double LastDay = 2958466.0;
constexpr std::int64_t NanosPerSecond = 1000000000;
constexpr Extended NanosPerDay = 86400e9L;

struct TCivilTime
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    std::int64_t Nanos = 0; // of the second, 0 .. 999999999
    int Offset = 0;         // seconds east of UTC
};

// Exactly Count digits at p (before e) as a number, p moved behind them; -1 when they are not.
int Digits(const char *&p, const char *e, int Count)
{
    if (e - p < Count)
        return -1;
    int n = 0;
    for (int i = 0; i < Count; ++i) {
        if (!IsDigit(p[i]))
            return -1;
        n = n * 10 + (p[i] - '0');
    }
    p += Count;
    return n;
}

// One or two digits.
int ShortDigits(const char *&p, const char *e)
{
    const int n = Digits(p, e, 1);
    if (n < 0 || p == e || !IsDigit(*p))
        return n;
    return n * 10 + (*p++ - '0');
}

// The nanoseconds of a fraction's digits at p: the first 9 count, the rest are read over.
std::int64_t FractionNanos(const char *&p, const char *e)
{
    std::int64_t n = 0;
    int count = 0;
    for (; p < e && IsDigit(*p); ++p, ++count)
        if (count < 9)
            n = n * 10 + (*p - '0');
    for (; count < 9; ++count)
        n *= 10;
    return n;
}

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static constexpr std::array<int, 12> Days {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : Days[static_cast<std::size_t>(m - 1)];
}

// Days from 1899-12-30 to the date (proleptic Gregorian calendar).
std::int64_t DayNumber(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m > 2 ? m - 3 : m + 9) + 2) / 5
        + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return std::int64_t {era} * 146097 + static_cast<std::int64_t>(doe) - 719468 + 25569;
}

// The time a civil date and time stand for, with the edges 24:00 and 23:59:60.
const char *ToDateTime(const TCivilTime &c, TDateTime &Time)
{
    if (c.Year < 1 || c.Month < 1 || c.Month > 12 || c.Day < 1
        || c.Day > DaysInMonth(c.Year, c.Month))
        return "no such day";
    std::int64_t seconds = 0;
    std::int64_t nanos = c.Nanos;
    if (c.Hour == 24 && c.Minute == 0 && c.Second == 0 && c.Nanos == 0) {
        seconds = 86400;
    } else if (c.Hour == 23 && c.Minute == 59 && c.Second == 60) {
        seconds = 86400; // a leap second: the next day's midnight
        nanos = 0;
    } else if (c.Hour > 23 || c.Minute > 59 || c.Second > 59) {
        return "no such time of day";
    } else {
        seconds = c.Hour * 3600 + c.Minute * 60 + c.Second;
    }
    const std::int64_t dayNanos = (seconds - c.Offset) * NanosPerSecond + nanos;
    const auto time = static_cast<double>(static_cast<Extended>(DayNumber(c.Year, c.Month, c.Day))
                                          + static_cast<Extended>(dayNanos) / NanosPerDay);
    if (!(time >= FirstDay && time <= LastDay))
        return "time beyond the calendar";
    Time = time;
    return nullptr;
}

// "+hh", "+hhmm" or "+hh:mm" (or "-") at p into seconds east of UTC; false for another text.
bool ReadOffset(const char *&p, const char *e, int &Offset, bool &TooFar)
{
    const bool west = *p++ == '-';
    const int hours = Digits(p, e, 2);
    if (hours < 0)
        return false;
    int minutes = 0;
    const bool colon = p < e && *p == ':';
    p += colon;
    // A colon must be followed by the minutes: "+01:" is no offset.
    if ((colon || p < e) && (minutes = Digits(p, e, 2)) < 0)
        return false;
    TooFar = minutes > 59 || hours * 60 + minutes > 14 * 60;
    Offset = (hours * 3600 + minutes * 60) * (west ? -1 : 1);
    return true;
}

constexpr const char *NotIso = "not an ISO 8601 date and time";
constexpr const char *NotNumber = "not a number";

// The long double of a PlainDecimal, loaded as a signed integer where it fits one: the same
// value, and a quicker load than an unsigned one.
Extended PlainNumber(strtofloat_detail::PlainDecimal Plain)
{
    using namespace strtofloat_detail;
    if (Plain.Mantissa >> 63)
        return PlainToExtended(Plain);
    auto v = static_cast<Extended>(static_cast<std::int64_t>(Plain.Mantissa));
    if (Plain.Fraction)
        v /= Pow10.Value[Plain.Fraction];
    return Plain.Negative ? -v : v;
}

// How many of the 8 bytes of Word (loaded from memory, little-endian) lead as digits: a byte
// b is one when b ^ '0' is at most 9, below 0x80 and without the 0x80 bit once 0x76 is added.
// A carry out of a byte comes only from a byte that is no digit, so the first of those is found.
int LeadingDigitCount(std::uint64_t Word)
{
    const std::uint64_t t = Word ^ 0x3030303030303030;
    const std::uint64_t notDigit = ((t + 0x7676767676767676) | t) & 0x8080808080808080;
    return notDigit ? std::countr_zero(notDigit) / 8 : 8;
}

// The value of the first Count (1 .. 8) digits of Word: moved to the top, behind zeros, and
// joined in pairs, fours and eights.
std::uint64_t LeadingDigitsValue(std::uint64_t Word, int Count)
{
    Word = (Word << (8 * (8 - Count))) & 0x0F0F0F0F0F0F0F0F;
    Word = (Word * 10 + (Word >> 8)) & 0x00FF00FF00FF00FF;
    Word = (Word * 100 + (Word >> 16)) & 0x0000FFFF0000FFFF;
    return (Word * 10000 + (Word >> 32)) & 0xFFFFFFFF;
}

// A whole number of 1 .. 15 digits at Pos that a byte ends other than the decimal mark, an
// exponent or a blank (as ScanPlainDecimal reads it then), read eight bytes at a time; Pos
// behind it. Nothing, Pos unchanged, for any other text and within 16 bytes of Last.
[[gnu::always_inline]] inline std::optional<std::uint64_t>
ScanWholeDigits(const char *&Pos, const char *Last, char DecimalMark)
{
    constexpr std::uint64_t Scale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    if constexpr (std::endian::native != std::endian::little)
        return std::nullopt;
    if (Last - Pos <= 16)
        return std::nullopt;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, Pos, sizeof first);
    std::memcpy(&second, Pos + 8, sizeof second);
    const int count = LeadingDigitCount(first);
    if (count == 0)
        return std::nullopt;
    std::uint64_t value = LeadingDigitsValue(first, count);
    int digits = count;
    if (count == 8) {
        const int more = LeadingDigitCount(second);
        if (more == 8)
            return std::nullopt;
        if (more > 0)
            value = value * Scale[more] + LeadingDigitsValue(second, more);
        digits += more;
    }
    const char next = Pos[digits];
    if (next == DecimalMark || next == 'e' || next == 'E' || next == ' ')
        return std::nullopt;
    Pos += digits;
    return value;
}

__extension__ using TInt128 = __int128;

// Start + Number / Units (Start, Number and Units whole) as the long double arithmetic rounds it,
// from integers and doubles: x = K + Rest / Units with K = Start + Number div Units. For
// 1 <= K < 2^22, x has the doubles' spacing u = 2^-Shift of K's binade, and the long double
// result s lies within u / 2^10 of x: Number / Units rounded to 64 bits is off by at most half a
// 64-bit unit of a quotient no greater than x, and so is the sum (u / 2^12 + u / 2^11). Then y,
// the double K + Rest / Units rounds to, is what s rounds to once x lies nearer to y than
// u (1/2 - 2^-10): the exact distance is R u / Units, R = Rest 2^Shift - (y - K) 2^Shift Units,
// an integer. Nothing for an x nearer to halfway between two doubles, and for other K.
template<std::uint64_t Units>
[[gnu::always_inline]] inline std::optional<double> WholeTime(std::uint64_t Number,
                                                              std::uint64_t Start)
{
    const std::uint64_t day = Start + Number / Units;
    const std::uint64_t rest = Number % Units;
    if (day == 0 || day >= std::uint64_t {1} << 22 || day < Start)
        return std::nullopt;
    const auto k = static_cast<double>(day);
    const double y = k + static_cast<double>(rest) * (1.0 / static_cast<double>(Units));
    const int shift = 53 - std::bit_width(day);
    const auto scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + shift) << 52);
    const auto units = static_cast<std::int64_t>((y - k) * scale); // exact: y is a multiple of u
    const TInt128 distance = (TInt128 {static_cast<std::int64_t>(rest)} << shift)
        - TInt128 {units} * static_cast<std::int64_t>(Units);
    const TInt128 magnitude = distance < 0 ? -distance : distance;
    if (1024 * magnitude >= TInt128 {511} * static_cast<std::int64_t>(Units))
        return std::nullopt;
    return y;
}

const char *ParseIso(std::string_view Text, TDateTime &Time)
{
    const char *p = Text.data();
    const char *const e = p + Text.size();
    TCivilTime c;
    c.Year = Digits(p, e, 4);
    if (c.Year < 0 || p == e || *p++ != '-' || (c.Month = Digits(p, e, 2)) < 0 || p == e
        || *p++ != '-' || (c.Day = Digits(p, e, 2)) < 0)
        return NotIso;
    if (p < e) {
        if (*p == 'T' || *p == 't')
            ++p;
        else if (*p == ' ')
            while (p < e && *p == ' ')
                ++p;
        else
            return NotIso;
        if ((c.Hour = Digits(p, e, 2)) < 0 || p == e || *p++ != ':'
            || (c.Minute = Digits(p, e, 2)) < 0)
            return NotIso;
        if (p < e && *p == ':') {
            ++p;
            if ((c.Second = Digits(p, e, 2)) < 0)
                return NotIso;
            if (p < e && (*p == '.' || *p == ',')) {
                if (++p == e || !IsDigit(*p))
                    return NotIso;
                c.Nanos = FractionNanos(p, e);
            }
        }
        bool tooFar = false;
        if (p < e && (*p == 'Z' || *p == 'z'))
            ++p;
        else if (p < e && (*p == '+' || *p == '-') && !ReadOffset(p, e, c.Offset, tooFar))
            return NotIso;
        if (p != e)
            return NotIso;
        if (tooFar)
            return "no such time zone offset";
    }
    return ToDateTime(c, Time);
}

constexpr std::array<const char *, 12> MonthNames {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int MonthName(const char *&p, const char *e)
{
    if (e - p < 3)
        return -1;
    for (std::size_t m = 0; m < MonthNames.size(); ++m)
        if (Lower(p[0]) == MonthNames[m][0] && Lower(p[1]) == MonthNames[m][1]
            && Lower(p[2]) == MonthNames[m][2]) {
            p += 3;
            return static_cast<int>(m) + 1;
        }
    return -1;
}

[[noreturn]] void InvalidPattern(const QString &Pattern, const char *Why)
{
    throw EConvertError(
        QStringLiteral("Invalid time pattern '%1': %2").arg(Pattern, QString::fromLatin1(Why)));
}

} // namespace

TTimeParser::TTimeParser(TTimeFormat Format, char DecimalMark, TDateTime ElapsedStart,
                         const QString &Pattern)
    : FFormat(Format)
    , FDecimalMark(DecimalMark)
    , FPattern(Pattern)
{
    switch (Format) {
    case TTimeFormat::Days:
        FWhole = true;
        break;
    case TTimeFormat::UnixS:
        FStart = 25569;
        FUnitsPerDay = 86400;
        FWhole = true;
        break;
    case TTimeFormat::UnixMs:
        FStart = 25569;
        FUnitsPerDay = 86400e3L;
        FWhole = true;
        break;
    case TTimeFormat::UnixUs:
        FStart = 25569;
        FUnitsPerDay = 86400e6L;
        FWhole = true;
        break;
    case TTimeFormat::UnixNs:
        FStart = 25569;
        FUnitsPerDay = 86400e9L;
        FWhole = true;
        break;
    case TTimeFormat::ElapsedS:
        FStart = ElapsedStart;
        FUnitsPerDay = 86400;
        if (ElapsedStart >= 0 && ElapsedStart < LastDay && ElapsedStart == std::floor(ElapsedStart))
            FWhole = true;
        break;
    case TTimeFormat::Iso:
        break;
    case TTimeFormat::Pattern:
        CompilePattern();
        break;
    }
    FWholeStart = FWhole ? static_cast<std::uint64_t>(FStart) : 0;
}

void TTimeParser::CompilePattern()
{
    const QByteArray bytes = FPattern.toUtf8();
    bool year = false;
    bool month = false;
    bool day = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const char c = bytes[i];
        qsizetype run = 1;
        while (i + run < bytes.size() && bytes[i + run] == c)
            ++run;
        TPatternItem item;
        if (c == '\\' && i + 1 < bytes.size()) {
            item.Literal = bytes[i + 1];
            i += 2;
            FItems.push_back(item);
            continue;
        }
        if (c == 'A' && i + 1 < bytes.size() && bytes[i + 1] == 'P') {
            item.Kind = 'A';
            i += 2;
            FItems.push_back(item);
            continue;
        }
        switch (c) {
        case 'y':
            if (run != 2 && run != 4)
                InvalidPattern(FPattern, "a year is yyyy or yy");
            year = true;
            break;
        case 'M':
            if (run > 3)
                InvalidPattern(FPattern, "a month is MMM, MM or M");
            month = true;
            break;
        case 'd':
        case 'H':
        case 'm':
        case 's':
            if (run > 2)
                InvalidPattern(FPattern, "a field has one or two letters");
            day = day || c == 'd';
            break;
        case 'z':
            if (run > 9)
                InvalidPattern(FPattern, "a fraction has at most 9 digits");
            break;
        default:
            item.Literal = c;
            ++i;
            FItems.push_back(item);
            continue;
        }
        item.Kind = c;
        item.Width = c == 'z' || c == 'y' || run == 2 || run == 3 ? static_cast<int>(run) : 0;
        FItems.push_back(item);
        i += run;
    }
    if (!year || !month || !day)
        InvalidPattern(FPattern, "it needs a year, a month and a day");
}

const char *TTimeParser::Parse(std::string_view Text, TDateTime &Time) const
{
    Text = Trimmed(Text);
    if (Text.empty())
        return "no time";
    switch (FFormat) {
    case TTimeFormat::Iso:
        return ParseIso(Text, Time);
    case TTimeFormat::Pattern:
        return ParsePattern(Text, Time);
    default:
        return ParseNumber(Text, Time);
    }
}

bool TTimeParser::IsNumber() const
{
    return FFormat != TTimeFormat::Iso && FFormat != TTimeFormat::Pattern;
}

// Inline in both of its callers: a time is read for every record.
[[gnu::always_inline]] inline std::optional<double>
TTimeParser::WholeNumberTime(std::uint64_t Number) const
{
    switch (FFormat) {
    case TTimeFormat::Days:
        return WholeTime<1>(Number, FWholeStart);
    case TTimeFormat::UnixS:
    case TTimeFormat::ElapsedS:
        return WholeTime<86400>(Number, FWholeStart);
    case TTimeFormat::UnixMs:
        return WholeTime<86'400'000>(Number, FWholeStart);
    case TTimeFormat::UnixUs:
        return WholeTime<86'400'000'000>(Number, FWholeStart);
    case TTimeFormat::UnixNs:
        return WholeTime<86'400'000'000'000>(Number, FWholeStart);
    default:
        return std::nullopt;
    }
}

// The number at Pos as a time, Pos behind it.
[[gnu::always_inline]] inline const char *TTimeParser::ScanTime(const char *&Pos, const char *Last,
                                                                TDateTime &Time) const
{
    using namespace strtofloat_detail;
    if (const std::optional<std::uint64_t> whole = ScanWholeDigits(Pos, Last, FDecimalMark)) {
        if (FWhole)
            if (const std::optional<double> time = WholeNumberTime(*whole))
                return InCalendar(*time, Time);
        return NumberTime(PlainNumber({*whole, 0, false}), Time);
    }
    const auto plain = ScanPlainDecimal(Pos, Last, FDecimalMark, 0);
    if (!plain) {
        const std::optional<Extended> number = ScanFloatCareful(Pos, Last, FDecimalMark, 0);
        return number ? NumberTime(*number, Time) : NotNumber;
    }
    if (FWhole && plain->Fraction == 0 && !plain->Negative)
        if (const std::optional<double> time = WholeNumberTime(plain->Mantissa))
            return InCalendar(*time, Time);
    return NumberTime(PlainNumber(*plain), Time);
}

const char *TTimeParser::ParseNumber(std::string_view Text, TDateTime &Time) const
{
    const char *p = Text.data();
    const char *const e = p + Text.size();
    TDateTime time = 0;
    const char *const why = ScanTime(p, e, time);
    if (p != e)
        return NotNumber;
    if (!why)
        Time = time;
    return why;
}

const char *TTimeParser::ParseNumberAt(const char *&Pos, const char *Last, TDateTime &Time) const
{
    return ScanTime(Pos, Last, Time);
}

const char *TTimeParser::NumberTime(Extended Number, TDateTime &Time) const
{
    return InCalendar(static_cast<double>(FStart + Number / FUnitsPerDay), Time);
}

const char *TTimeParser::InCalendar(double Value, TDateTime &Time)
{
    if (!(Value >= FirstDay && Value <= LastDay))
        return "time beyond the calendar";
    Time = Value;
    return nullptr;
}

const char *TTimeParser::ParsePattern(std::string_view Text, TDateTime &Time) const
{
    constexpr const char *Unfit = "does not fit the time pattern";
    const char *p = Text.data();
    const char *const e = p + Text.size();
    TCivilTime c;
    int pm = -1; // AP: 0 AM, 1 PM
    for (const TPatternItem &item : FItems) {
        int n = 0;
        switch (item.Kind) {
        case 0:
            if (p == e || *p != item.Literal)
                return Unfit;
            ++p;
            continue;
        case 'A':
            if (e - p < 2 || (Lower(p[0]) != 'a' && Lower(p[0]) != 'p') || Lower(p[1]) != 'm')
                return Unfit;
            pm = Lower(p[0]) == 'p';
            p += 2;
            continue;
        case 'z':
            n = Digits(p, e, item.Width);
            if (n < 0)
                return Unfit;
            c.Nanos = n;
            for (int i = item.Width; i < 9; ++i)
                c.Nanos *= 10;
            continue;
        case 'M':
            if (item.Width == 3) {
                if ((c.Month = MonthName(p, e)) < 0)
                    return Unfit;
                continue;
            }
            break;
        default:
            break;
        }
        n = item.Width ? Digits(p, e, item.Width) : ShortDigits(p, e);
        if (n < 0)
            return Unfit;
        switch (item.Kind) {
        case 'y':
            c.Year = item.Width == 4 ? n : n + (n >= 70 ? 1900 : 2000);
            break;
        case 'M':
            c.Month = n;
            break;
        case 'd':
            c.Day = n;
            break;
        case 'H':
            c.Hour = n;
            break;
        case 'm':
            c.Minute = n;
            break;
        default:
            c.Second = n;
            break;
        }
    }
    if (p != e)
        return Unfit;
    if (pm >= 0) {
        if (c.Hour < 1 || c.Hour > 12)
            return "no such time of day";
        c.Hour = c.Hour % 12 + 12 * pm;
    }
    return ToDateTime(c, Time);
}
