/*
 * Checks conversion between text and day numbers, where the whole part counts days from 1899-12-30
 * and the fraction is the time of day. The first tests read texts and encode fields, and the later
 * ones format numbers back into text. Both directions depend on the current regional settings, so
 * a test whose result depends on separators or patterns first installs its own through
 * ScopedRegional and keeps that object alive during the calls. Expected values are mostly compared
 * exactly, since a tolerance would hide an error in the last bit.
 */
#include "platform/text/DateTime.h"
#include "QtPrinters.h"
#include "platform/Exception.h"
#include "platform/text/Regional.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The date separator and the thousand separator are both a point here, so date texts must not be
// taken for grouped numbers.
TRegionalSettings DayFirstComma()
{
    TRegionalSettings s;
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.DateSeparator = u'.';
    s.TimeSeparator = u':';
    s.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return s;
}

// Only the date fields are set; the rest keep the defaults of TRegionalSettings.
TRegionalSettings MonthFirstPoint()
{
    TRegionalSettings s;
    s.DateSeparator = u'/';
    s.ShortDateFormat = QStringLiteral("m/d/yyyy");
    return s;
}

TEST(DateTime, TimeOfDayGivesExactFraction)
{
    const ScopedRegional regional(DayFirstComma());
    EXPECT_EQ(StrToDateTime(QStringLiteral("01:30:00")), 0.0625);
    EXPECT_EQ(StrToDateTime(QStringLiteral("12:00")), 0.5);
    EXPECT_EQ(StrToDateTime(QStringLiteral(" 06:00:00 ")), 0.25);
    // The fraction uses the regional decimal separator: 1.5 s is 1500 of the day's 86400000 ms.
    EXPECT_EQ(StrToDateTime(QStringLiteral("00:00:01,5")), 1500 / 86400000.0);
    EXPECT_EQ(StrToDateTime(QStringLiteral("00:00:00")), 0.0);
    EXPECT_EQ(StrToDateTime(QStringLiteral("23:59:59")), 86399000 / 86400000.0);
    // Hour 12 with AM is hour 0, while 1:30 pm is 13.5 / 24 = 0.5625.
    EXPECT_EQ(StrToDateTime(QStringLiteral("12:00 AM")), 0.0);
    EXPECT_EQ(StrToDateTime(QStringLiteral("1:30 pm")), 0.5625);
}

TEST(DateTime, DatesFollowTheShortDatePattern)
{
    {
        const ScopedRegional regional(DayFirstComma());
        EXPECT_EQ(StrToDateTime(QStringLiteral("30.12.1899")), 0.0);
        EXPECT_EQ(StrToDateTime(QStringLiteral("1.1.1900")), 2.0);
        EXPECT_EQ(StrToDateTime(QStringLiteral("15.12.2026 06:00")), 46371.25);
        // Before the epoch the time of day counts away from day 0 too.
        EXPECT_EQ(StrToDateTime(QStringLiteral("29.12.1899 06:00")), -1.25);
    }
    const ScopedRegional regional(MonthFirstPoint());
    EXPECT_EQ(StrToDateTime(QStringLiteral("12/15/2026")), 46371.0);
}

TEST(DateTime, UnconvertibleTextRaisesConversionError)
{
    const ScopedRegional regional(DayFirstComma());
    // Besides malformed text, the list holds well-formed fields out of range, a day that does not
    // exist, a lone number, a fourth time field and hour 13 with PM.
    for (const char *text :
         {"", "abc", "25:00:00", "12:60", "01:30:00x", "31.02.2020", "12", "1:2:3:4", "13:00 PM"}) {
        SCOPED_TRACE(text);
        try {
            StrToDateTime(QString::fromLatin1(text));
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date and time").arg(text));
        }
    }
}

TEST(DateTime, NowIsLocalDaysSinceEpoch)
{
    // Readings taken just before and after enclose Now(), so no tolerance is needed. Each is
    // converted with its own date, so the check also holds across midnight.
    const QDateTime before = QDateTime::currentDateTime();
    const TDateTime now = Now();
    const QDateTime after = QDateTime::currentDateTime();
    const auto days = [](const QDateTime &d) {
        return static_cast<double>(QDate(1899, 12, 30).daysTo(d.date()))
            + d.time().msecsSinceStartOfDay() / 86400000.0;
    };
    EXPECT_GE(now, days(before));
    EXPECT_LE(now, days(after));
}

TEST(DateTime, EncodeRejectsOutOfRangeFields)
{
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000));
    EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1));
    EXPECT_FALSE(TryEncodeDate(2021, 2, 29));
    // The optional is dereferenced, so this line relies on 2024 being accepted as a leap year,
    // unlike 2021 above.
    EXPECT_EQ(*TryEncodeDate(2024, 2, 29), 45351.0);
}

} // namespace

namespace {

TEST(DateTimeText, PatternElements)
{
    const ScopedRegional regional(DayFirstComma());
    // The time is 13:05:09.042, chosen so that the hour needs the 24-hour form and minutes,
    // seconds and milliseconds show whether zeros are padded: z gives 42 and zzz gives 042.
    const TDateTime t
        = 46371.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0 + 0.042 / 86400.0; // 15.12.2026
    const struct
    {
        const char *pattern;
        const char *text;
    } cases[] = {
        {"hh:mm:ss,z\"", "13:05:09,42"}, // an unterminated quote adds nothing
        {"hh:mm:ss", "13:05:09"},
        {"hh:mm", "13:05"},
        {"hh:ss", "13:09"},           // used as it stands: hours and seconds
        {"yyyy-mm-dd", "2026-12-15"}, // mm without an hour before it is the month
        {"dd.mm.yyyy hh", "15.12.2026 13"},
        {"hh' h 'mm", "13 h 05"}, // separators between hour and minutes allowed
        {"yy/m/d zzz", "26.12.15 042"},
        {"\"at\" hh", "at 13"},
        {"hh:nn", "13:05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), t), QString::fromUtf8(c.text))
            << c.pattern;
}

TEST(DateTimeText, RoundsToTheMillisecondWithCarry)
{
    const ScopedRegional regional(DayFirstComma());
    // 0.4 ms before midnight rounds up into the next day.
    const TDateTime t = 46371.0 + (86400.0 - 0.0004) / 86400.0;
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:mm:ss,zzz"), t),
              QStringLiteral("16.12.2026 00:00:00,000"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:mm:ss,z"), 0.5 + 0.0006 / 86400.0),
              QStringLiteral("12:00:00,1"));
}

TEST(DateTimeText, ShortDateAndDateTimeText)
{
    const ScopedRegional regional(DayFirstComma());
    EXPECT_EQ(DateToStr(46371.75), QStringLiteral("15.12.2026"));
    EXPECT_EQ(DateTimeToStr(46371.75), QStringLiteral("15.12.2026 18:00:00"));
    // A time of exactly midnight is left out of the text.
    EXPECT_EQ(DateTimeToStr(46371.0), QStringLiteral("15.12.2026"));
    // For a negative number the whole part is cut towards zero and the fraction taken without
    // sign: -1.25 is day -1 at 06:00.
    EXPECT_EQ(DateToStr(-1.25), QStringLiteral("29.12.1899"));
    EXPECT_EQ(TimeToStr(-1.25), QStringLiteral("06:00:00"));
    // Out of the calendar's range: no crash, no garbage.
    const double inf = std::numeric_limits<double>::infinity();
    // The powers of two lie at and near the limits of 64-bit integers, where converting a double
    // is undefined once it no longer fits. Only a non-empty text is required.
    for (double v : {1e300, -1e300, inf, std::nan(""), 0x1p63, -0x1p63, 0x1p62, 0x1p62 - 1024})
        EXPECT_FALSE(DateTimeToStr(v).isEmpty());
    // Doubles this large have no fractional part, so the time is midnight.
    EXPECT_EQ(TimeToStr(0x1p63), QStringLiteral("00:00:00"));
}

TEST(DateTime, TimeAloneIsReadFirstWhereBothSeparatorsAreTheSame)
{
    TRegionalSettings s = DayFirstComma();
    s.TimeSeparator = u'.';
    const ScopedRegional regional(s);
    // As a time this is 1 h 12 min, or 72 of 1440 minutes; the next line reads the same text as 1
    // December 2000. Which meaning applies depends on the function called.
    EXPECT_EQ(TryStrToTime(QStringLiteral(" 01.12.00 ")), 72.0 / 1440);
    EXPECT_EQ(TryStrToDateTime(QStringLiteral("01.12.00")), TryEncodeDate(2000, 12, 1));
    EXPECT_EQ(TryStrToTime(QStringLiteral("1.12.2000")), std::nullopt);
    EXPECT_EQ(TryStrToTime(QStringLiteral("01.12.00 x")), std::nullopt);
}

TEST(DateTimeText, MonthAndYearInTheRegionalLanguage)
{
    const struct
    {
        const char *Name;
        TRegionalSettings Regional;
        QString March, October;
    } cases[] = {
        {"default", TRegionalSettings(), QStringLiteral("Mar 2019"), QStringLiteral("Oct 1999")},
        {"German", TRegionalSettings::FromLocale(QLocale(QLocale::German)),
         QStringLiteral("M\u00e4r 2019"), QStringLiteral("Okt 1999")},
        {"Finnish", TRegionalSettings::FromLocale(QLocale(QLocale::Finnish)),
         QStringLiteral("maalis 2019"), QStringLiteral("loka 1999")},
    };
    for (const auto &c : cases) {
        // The settings are replaced for one pass only, so no language carries over into the next
        // row.
        const ScopedRegional regional(c.Regional);
        EXPECT_EQ(MonthYearToStr(43525.75), c.March) << c.Name; // 01.03.2019 18:00
        EXPECT_EQ(MonthYearToStr(36464), c.October) << c.Name;  // 31.10.1999
    }
    // Outside the calendar there is no month to name.
    EXPECT_EQ(MonthYearToStr(1e300), QString());
    EXPECT_EQ(MonthYearToStr(std::nan("")), QString());
}

} // namespace
