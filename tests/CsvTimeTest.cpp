// TTimeParser: the time texts of delimited logs, against the arithmetic its header gives, and
// the names of the formats.
#include "log/CsvTime.h"
#include "platform/Exception.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// Day + nanoseconds of the day / 86400e9 in long double, the day from QDate's calendar.
double Civil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, long long ns = 0,
             int offsetSeconds = 0)
{
    // Days count from 1899-12-30, so that date is 0, 1970-01-01 is 25569 and earlier dates are
    // negative, down to -693593 for 0001-01-01.
    const auto day = static_cast<long double>(QDate(1899, 12, 30).daysTo(QDate(y, mo, d)));
    // The offset is subtracted because the text gives local time: 12:00 at +05:30 is 43200 - 19800
    // = 23400 s, or 06:30 UTC. The result may be negative or exceed a day, which the sum below
    // carries into the neighbouring day. Integers keep the nanoseconds exact up to here.
    const long long nanos = ((h * 3600LL + mi * 60 + s) - offsetSeconds) * 1000000000LL + ns;
    // The sum is rounded to double once, at the very end. Rounding the fraction first and then
    // adding the day could differ in the last bit, and the tests compare without tolerance.
    return static_cast<double>(day + static_cast<long double>(nanos) / 86400e9L);
}

// Counterpart of Civil for the numeric formats, also with a single rounding at the end. Start is
// the day on which the count is 0: for Unix seconds, -86400 gives 25569 - 1 = 25568.
double Number(long double start, long double unitsPerDay, long double n)
{
    return static_cast<double>(start + n / unitsPerDay);
}

// One text and its outcome, either a time or a reason for refusal. The last two members have
// defaults, so a row names them only when it needs another decimal mark or a pattern.
struct TimeCase
{
    const char *Name;
    TTimeFormat Format;
    std::string Text;
    double Expected;    // when Reason is nullptr
    const char *Reason; // nullptr: it reads
    // Decimal mark of the number formats. ISO texts take a comma even while this is a point, and a
    // pattern spells out its own separator.
    char Mark = '.';
    const char *Pattern = "";
};

// The reasons tell apart a text of the wrong shape, a day or time of day that does not exist, and
// a result outside the calendar. Fraction digits past the ninth are cut, not rounded:
// ,123456789999 stays 123456789 ns. The leap second 23:59:60.5 becomes the following midnight and
// loses its half second, while :60 at any other minute is refused.
const TimeCase Cases[] = {
    {"iso with Z and ms", TTimeFormat::Iso, "2024-03-01T12:00:00.125Z",
     Civil(2024, 3, 1, 12, 0, 0, 125000000), nullptr},
    {"iso date alone", TTimeFormat::Iso, "2024-03-01", Civil(2024, 3, 1), nullptr},
    {"iso minutes, lower t", TTimeFormat::Iso, "2024-03-01t07:05", Civil(2024, 3, 1, 7, 5),
     nullptr},
    {"iso spaces instead of T", TTimeFormat::Iso, "  2024-03-01   07:05:09  ",
     Civil(2024, 3, 1, 7, 5, 9), nullptr},
    {"iso fraction comma, 12 digits", TTimeFormat::Iso, "2024-03-01T00:00:01,123456789999",
     Civil(2024, 3, 1, 0, 0, 1, 123456789), nullptr},
    {"iso tenth", TTimeFormat::Iso, "2000-01-01T00:00:00.1", Civil(2000, 1, 1, 0, 0, 0, 100000000),
     nullptr},
    {"iso offset +hh:mm", TTimeFormat::Iso, "2024-03-01T12:00:00+05:30",
     Civil(2024, 3, 1, 12, 0, 0, 0, 5 * 3600 + 1800), nullptr},
    {"iso offset -hhmm", TTimeFormat::Iso, "2024-03-01T12:00:00-0130",
     Civil(2024, 3, 1, 12, 0, 0, 0, -5400), nullptr},
    {"iso offset hh", TTimeFormat::Iso, "2024-03-01T12:00+14",
     Civil(2024, 3, 1, 12, 0, 0, 0, 50400), nullptr},
    {"iso offset beyond 14:00", TTimeFormat::Iso, "2024-03-01T12:00+14:01", 0,
     "no such time zone offset"},
    {"iso 24:00 is the next midnight", TTimeFormat::Iso, "2023-12-31T24:00:00.000",
     Civil(2024, 1, 1), nullptr},
    {"iso 24:00:01 fails", TTimeFormat::Iso, "2023-12-31T24:00:01", 0, "no such time of day"},
    {"iso leap second", TTimeFormat::Iso, "2016-12-31T23:59:60.5Z", Civil(2017, 1, 1), nullptr},
    {"iso :60 elsewhere fails", TTimeFormat::Iso, "2016-12-31T23:58:60", 0, "no such time of day"},
    {"iso Feb 29 of a leap year", TTimeFormat::Iso, "2024-02-29", Civil(2024, 2, 29), nullptr},
    {"iso Feb 29 of another year", TTimeFormat::Iso, "2023-02-29", 0, "no such day"},
    {"iso 1900 is no leap year", TTimeFormat::Iso, "1900-02-29", 0, "no such day"},
    {"iso month 13", TTimeFormat::Iso, "2023-13-01", 0, "no such day"},
    {"iso year 0", TTimeFormat::Iso, "0000-01-01", 0, "no such day"},
    {"iso first day", TTimeFormat::Iso, "0001-01-01", -693593.0, nullptr},
    {"iso before the first day", TTimeFormat::Iso, "0001-01-01T00:30+01:00", 0,
     "time beyond the calendar"},
    {"iso last midnight", TTimeFormat::Iso, "9999-12-31T24:00", 2958466.0, nullptr},
    {"iso before 1899", TTimeFormat::Iso, "1800-06-15T06:00", Civil(1800, 6, 15, 6), nullptr},
    {"iso hour 25", TTimeFormat::Iso, "2024-03-01T25:00", 0, "no such time of day"},
    {"iso text after", TTimeFormat::Iso, "2024-03-01T12:00:00Zx", 0,
     "not an ISO 8601 date and time"},
    {"iso blank before Z", TTimeFormat::Iso, "2024-03-01T12:00 Z", 0,
     "not an ISO 8601 date and time"},
    {"iso dot without digits", TTimeFormat::Iso, "2024-03-01T12:00:00.", 0,
     "not an ISO 8601 date and time"},
    {"iso one-digit month", TTimeFormat::Iso, "2024-3-01", 0, "not an ISO 8601 date and time"},
    {"iso T without time", TTimeFormat::Iso, "2024-03-01T", 0, "not an ISO 8601 date and time"},
    {"empty", TTimeFormat::Iso, "  ", 0, "no time"},
    {"days", TTimeFormat::Days, "45352.5", 45352.5, nullptr},
    {"days decimal comma", TTimeFormat::Days, "45352,25", 45352.25, nullptr, ','},
    {"days point under comma", TTimeFormat::Days, "45352.25", 0, "not a number", ','},
    {"days tenth", TTimeFormat::Days, "2.1", Number(0, 1, 2.1L), nullptr},
    {"unix s", TTimeFormat::UnixS, "1709294400", Number(25569, 86400, 1709294400.0L), nullptr},
    {"unix s fraction", TTimeFormat::UnixS, "1709294400.125", Number(25569, 86400, 1709294400.125L),
     nullptr},
    {"unix s negative", TTimeFormat::UnixS, "-86400", 25568.0, nullptr},
    {"unix s exponent", TTimeFormat::UnixS, "1.7e9", Number(25569, 86400, 1.7e9L), nullptr},
    {"unix ms", TTimeFormat::UnixMs, "1709294400125", Number(25569, 86400e3L, 1709294400125.0L),
     nullptr},
    {"unix us", TTimeFormat::UnixUs, "1709294400125001",
     Number(25569, 86400e6L, 1709294400125001.0L), nullptr},
    {"unix ns", TTimeFormat::UnixNs, "1709294400125000001",
     Number(25569, 86400e9L, 1709294400125000001.0L), nullptr},
    {"unix ms beyond the calendar", TTimeFormat::UnixMs, "1e300", 0, "time beyond the calendar"},
    {"unix s hex", TTimeFormat::UnixS, "0x10", 0, "not a number"},
    {"unix s inf", TTimeFormat::UnixS, "inf", 0, "not a number"},
    {"elapsed", TTimeFormat::ElapsedS, "90.5", Number(45000, 86400, 90.5L), nullptr},
    {"pattern day first", TTimeFormat::Pattern, "01.03.2024 12:00:00,125",
     Civil(2024, 3, 1, 12, 0, 0, 125000000), nullptr, '.', "dd.MM.yyyy HH:mm:ss,zzz"},
    {"pattern short fields", TTimeFormat::Pattern, "1/3/24 7:05", Civil(2024, 3, 1, 7, 5), nullptr,
     '.', "d/M/yy H:m"},
    {"pattern yy 70 is 1970", TTimeFormat::Pattern, "700101", Civil(1970, 1, 1), nullptr, '.',
     "yyMMdd"},
    {"pattern month names, 12 AM", TTimeFormat::Pattern, "MAR 01 2024 12:30 am",
     Civil(2024, 3, 1, 0, 30), nullptr, '.', "MMM dd yyyy HH:mm AP"},
    {"pattern 1 PM", TTimeFormat::Pattern, "2024-03-01 01:30 PM", Civil(2024, 3, 1, 13, 30),
     nullptr, '.', "yyyy-MM-dd HH:mm AP"},
    {"pattern hour 13 with AP", TTimeFormat::Pattern, "2024-03-01 13:30 PM", 0,
     "no such time of day", '.', "yyyy-MM-dd HH:mm AP"},
    {"pattern escaped letter", TTimeFormat::Pattern, "2024-03-01d", Civil(2024, 3, 1), nullptr, '.',
     "yyyy-MM-dd\\d"},
    {"pattern 24:00", TTimeFormat::Pattern, "2024-03-01 24:00", Civil(2024, 3, 2), nullptr, '.',
     "yyyy-MM-dd HH:mm"},
    {"pattern no such day", TTimeFormat::Pattern, "31.04.2024", 0, "no such day", '.',
     "dd.MM.yyyy"},
    {"pattern unfit", TTimeFormat::Pattern, "2024-03-01", 0, "does not fit the time pattern", '.',
     "dd.MM.yyyy"},
    {"pattern too few fraction digits", TTimeFormat::Pattern, "2024-03-01 1.2", 0,
     "does not fit the time pattern", '.', "yyyy-MM-dd s.zz"},
};

// Each row gets a parser of its own, since format, mark, start and pattern are fixed at
// construction. Reading reports failure through the returned text, with nullptr for success.
TEST(CsvTime, Parse)
{
    for (const TimeCase &c : Cases) {
        // The start day 45000 goes to each parser, but only the elapsed row counts from it: 90.5 s
        // gives 45000 + 90.5 / 86400. The Unix rows would fail if it leaked into them.
        const TTimeParser parser(c.Format, c.Mark, 45000.0, QString::fromUtf8(c.Pattern));
        // No row expects -1, so this value shows whether a failed reading wrote to the output.
        TDateTime time = -1;
        const char *reason = parser.Parse(c.Text, time);
        if (c.Reason) {
            EXPECT_STREQ(reason, c.Reason) << c.Name;
            EXPECT_EQ(time, -1) << c.Name << ": unchanged";
        } else {
            // The message is evaluated only when the check fails, and then reason is not null, so
            // streaming it is valid.
            EXPECT_EQ(reason, nullptr) << c.Name << ": " << reason;
            // Exact equality is meant here: a result one bit away from the single rounding fails.
            EXPECT_EQ(time, c.Expected) << c.Name;
        }
    }
}

// The millisecond times of a day, each against the header's arithmetic: a fast path that took
// the fraction as a double would be one bit off at some of them.
TEST(CsvTime, EveryMillisecondOfAnHourIsExact)
{
    // Both parsers serve the whole loop, so a reading that left something behind for the next one
    // would show up as a wrong time.
    const TTimeParser iso(TTimeFormat::Iso, '.');
    const TTimeParser ms(TTimeFormat::UnixMs, '.');
    // 7 has no common factor with 1000, so the steps pass through each millisecond value from 000
    // to 999 while the loop stays at about 514000 readings.
    for (int k = 0; k < 3600 * 1000; k += 7) {
        char text[40];
        // For example k = 61005 gives 13:01:01.005.
        std::snprintf(text, sizeof text, "2024-03-01T13:%02d:%02d.%03dZ", k / 60000 % 60,
                      k / 1000 % 60, k % 1000);
        TDateTime t = 0;
        ASSERT_EQ(iso.Parse(text, t), nullptr) << text;
        ASSERT_EQ(t, Civil(2024, 3, 1, 13, k / 60000 % 60, k / 1000 % 60, k % 1000 * 1000000LL))
            << text;
        // 1709298000000 is 2024-03-01T13:00:00Z in milliseconds, the hour of the ISO text, so both
        // parsers read the same instant.
        const long long epoch = 1709298000000LL + k;
        ASSERT_EQ(ms.Parse(std::to_string(epoch), t), nullptr);
        ASSERT_EQ(t, Number(25569, 86400e3L, static_cast<long double>(epoch))) << epoch;
    }
}

// Whole numbers of every number format, against the header's arithmetic: at random over the
// calendar (fixed seed) and in runs of consecutive numbers where the doubles' spacing changes
// (the first days after 1899-12-30, the days 2^15, 2^16 and 2^21) and at the calendar's end,
// where a quicker path than the long double one would be the first to be off by a bit.
TEST(CsvTime, WholeNumbersAreExact)
{
    // Start and UnitsPerDay restate the arithmetic for one format: day = Start + n / UnitsPerDay.
    struct Format
    {
        TTimeFormat Format;
        long double Start;
        long double UnitsPerDay;
    };
    // Elapsed seconds come with two starts. -0.25 lies before day 0 and is exact in binary, so
    // passing it to the parser as a double loses nothing.
    const Format formats[] = {{TTimeFormat::UnixS, 25569, 86400},
                              {TTimeFormat::UnixMs, 25569, 86400e3L},
                              {TTimeFormat::UnixUs, 25569, 86400e6L},
                              {TTimeFormat::UnixNs, 25569, 86400e9L},
                              {TTimeFormat::ElapsedS, 45000, 86400},
                              {TTimeFormat::ElapsedS, -0.25L, 86400},
                              {TTimeFormat::Days, 0, 1}};
    // Both bounds belong to the calendar: 0001-01-01, and the midnight that ends 9999-12-31.
    constexpr long double FirstDay = -693593;
    constexpr long double LastDay = 2958466;
    // In nanoseconds the last day is about 2.5e20, while long long ends near 9.22e18, so numberAt
    // caps its result here.
    constexpr long double MaxNumber = 9.2e18L; // within long long
    // One generator runs on through the formats, so reordering them changes the numbers drawn. The
    // distribution's algorithm is left to the standard library, so another library may draw others
    // from the same seed.
    std::mt19937_64 random(20240301);
    for (const Format &f : formats) {
        const TTimeParser parser(f.Format, '.', static_cast<double>(f.Start));
        // An ASSERT leaves only this lambda, so after a failure the loops go on with the next
        // number.
        const auto check = [&](long long n) {
            TDateTime t = 0;
            const long double expected = f.Start + static_cast<long double>(n) / f.UnitsPerDay;
            // The bounds are compared after rounding to double, as the parser's result is a double
            // too: a time that rounds onto a bound counts as inside.
            const bool inCalendar = static_cast<double>(expected) >= static_cast<double>(FirstDay)
                && static_cast<double>(expected) <= static_cast<double>(LastDay);
            const char *why = parser.Parse(std::to_string(n), t);
            ASSERT_EQ(why == nullptr, inCalendar) << n;
            if (inCalendar) {
                ASSERT_EQ(t, Number(f.Start, f.UnitsPerDay, static_cast<long double>(n))) << n;
            }
        };
        // Inverse of the arithmetic above, cut to a whole number: day 1 in Unix seconds is (1 -
        // 25569) * 86400 = -2209075200.
        const auto numberAt = [&](long double day) {
            return static_cast<long long>(std::min((day - f.Start) * f.UnitsPerDay, MaxNumber));
        };
        // The range reaches one day past each end of the calendar, so that refusals are drawn as
        // well.
        std::uniform_int_distribution<long long> anywhere(numberAt(FirstDay - 1),
                                                          numberAt(LastDay + 1));
        for (int i = 0; i < 1000000; ++i)
            check(anywhere(random));
        for (const long double day : {1.0L, 32768.0L, 65536.0L, 2097152.0L, LastDay}) {
            // Each run covers 20000 numbers below the day and 19999 above it, so it crosses the
            // point where the spacing changes.
            const long long first = numberAt(day) - 20000;
            for (long long n = first; n < first + 40000; ++n)
                check(n);
        }
    }
}

// A number read where a record goes on behind it, as the record's reader reads it: the same
// time as the number alone, and Pos just behind the number (and its blanks).
TEST(CsvTime, NumberAtStopsWhereTheNumberEnds)
{
    struct Case
    {
        const char *Number;
        const char *Tail;
    };
    // The digit runs have 1, 8, 9 and 13 to 18 digits, and the tails are full of digits behind
    // separators. A reader that takes several characters at once and runs past the end would get
    // another number or position.
    const Case cases[] = {
        {"1709294400125", ",20.013,1013.25,-4.9683,17"},
        {"1", ",2,3,4,5,6,7,8,9,10"},
        {"12345678", ",1,2,3,4,5,6,7,8,9"},
        {"123456789", ";1;2;3;4;5;6;7;8;9"},
        {"000000001709294400", "\t1\t2\t3\t4\t5\t6"},
        {"170929440012500", "\n1,2,3,4,5,6,7,8,9"},
        {"1709294400125000", ",1,2,3,4,5,6,7,8,9"},
        {"17092944001250000", ",1,2,3,4,5,6,7,8,9"},
        {"1709294400125.5", ",1,2,3,4,5,6,7,8,9"},
        {"1709294400125.", ",1,2,3,4,5,6,7,8,9"},
        {"1709294400125e-3", ",1,2,3,4,5,6,7,8,9"},
        {"1709294400125E2", ",1,2,3,4,5,6,7,8,9"},
        {"1709294400125  ", ",1,2,3,4,5,6,7,8,9"},
        {"  1709294400125", ",1,2,3,4,5,6,7,8,9"},
        {"-1709294400125", ",1,2,3,4,5,6,7,8,9"},
        {"+1709294400125", ",1,2,3,4,5,6,7,8,9"},
        {"99999999999999", ",1,2,3,4,5,6,7,8,9"},
    };
    // The same numbers lead to both outcomes: 1709294400125 is a day in 2024 as milliseconds, but
    // as seconds or days it lies beyond the calendar.
    for (const TTimeFormat format : {TTimeFormat::UnixMs, TTimeFormat::UnixS, TTimeFormat::Days}) {
        const TTimeParser parser(format, '.');
        for (const Case &c : cases) {
            TDateTime alone = -1;
            const char *aloneWhy = parser.Parse(c.Number, alone);
            const std::string text = std::string(c.Number) + c.Tail;
            const char *pos = text.data();
            TDateTime time = -1;
            const char *why = parser.ParseNumberAt(pos, text.data() + text.size(), time);
            // EXPECT_STREQ takes two null pointers as equal, so this covers success as well as
            // failure.
            EXPECT_STREQ(why, aloneWhy) << c.Number;
            // The position is checked even when a reason came back: a number outside the calendar
            // is still passed over in full.
            EXPECT_EQ(pos - text.data(), static_cast<std::ptrdiff_t>(std::strlen(c.Number)))
                << c.Number;
            if (!why) {
                EXPECT_EQ(time, alone) << c.Number;
            }
        }
    }
}

TEST(CsvTime, InvalidPatterns)
{
    // In turn: no date, no day, three y, four M, three d, ten z (one more than nanoseconds have
    // digits), and nothing at all.
    for (const char *pattern : {"HH:mm:ss", "yyyy-MM", "yyy-MM-dd", "yyyy-MMMM-dd", "yyyy-MM-ddd",
                                "yyyy-MM-dd zzzzzzzzzz", ""}) {
        try {
            TTimeParser(TTimeFormat::Pattern, '.', 0, QString::fromLatin1(pattern));
            ADD_FAILURE() << pattern << " was taken";
        } catch (const EConvertError &e) {
            // Only the start of the message is fixed; what follows may differ by pattern.
            EXPECT_TRUE(e.Message().startsWith(u"Invalid time pattern")) << pattern;
        }
    }
}

TEST(CsvTime, FormatNames)
{
    const std::pair<TTimeFormat, const char *> names[] = {
        {TTimeFormat::Days, "days"},          {TTimeFormat::Iso, "iso"},
        {TTimeFormat::UnixS, "unix-s"},       {TTimeFormat::UnixMs, "unix-ms"},
        {TTimeFormat::UnixUs, "unix-us"},     {TTimeFormat::UnixNs, "unix-ns"},
        {TTimeFormat::ElapsedS, "elapsed-s"}, {TTimeFormat::Pattern, "pattern"},
    };
    for (const auto &[format, name] : names) {
        EXPECT_EQ(TimeFormatName(format), QLatin1String(name));
        // The names convert both ways except for "pattern", which has a name but is not found by
        // it.
        if (format == TTimeFormat::Pattern)
            EXPECT_FALSE(TimeFormatFromName(QLatin1String(name)));
        else
            EXPECT_EQ(TimeFormatFromName(QLatin1String(name)), format) << name;
    }
    // The lookup is exact: neither upper case nor a trailing blank is forgiven.
    EXPECT_FALSE(TimeFormatFromName(QStringLiteral("ISO ")));
    EXPECT_FALSE(TimeFormatFromName(QString()));
}

} // namespace
