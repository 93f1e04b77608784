#include "platform/DateTime.h"
#include "platform/Exception.h"
#include "platform/Regional.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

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
    EXPECT_EQ(StrToDateTime(QStringLiteral("00:00:01,5")), 1500 / 86400000.0);
    EXPECT_EQ(StrToDateTime(QStringLiteral("00:00:00")), 0.0);
    EXPECT_EQ(StrToDateTime(QStringLiteral("23:59:59")), 86399000 / 86400000.0);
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
    for (const char *text : {"", "abc", "25:00:00", "12:60", "01:30:00x", "31.02.2020", "12",
                             "1:2:3:4", "13:00 PM"}) {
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
    EXPECT_EQ(*TryEncodeDate(2024, 2, 29), 45351.0);
}

} // namespace
