/*
 * Converts between text, calendar fields and a double that counts days, with the time of day as
 * its fraction. Reading runs a Scanner over a trimmed copy of the text: ScanDate and ScanTime take
 * the separators from Regional() and pass their numbers to TryEncodeDate and TryEncodeTime for the
 * range checks. Either scan may stop before the end of the text, so the callers test that nothing
 * is left over. Writing goes through Decode, which rounds once to whole milliseconds, and
 * FormatDateTime, which DateToStr and TimeToStr call with a regional pattern.
 */
#include "platform/text/DateTime.h"

#include "platform/Exception.h"
#include "platform/Numeric.h"
#include "platform/text/Regional.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

constexpr double MSecsPerDay = 86400000.0;

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

// A left-to-right reader over the text being converted.
class Scanner
{
public:
    explicit Scanner(const QString &text)
        : FText(text)
    {
    }

    void SkipBlanks()
    {
        while (FPos < FText.size() && FText[FPos] == u' ')
            ++FPos;
    }
    bool AtEnd() const { return FPos >= FText.size(); }
    qsizetype Pos() const { return FPos; }
    void Rewind(qsizetype pos) { FPos = pos; }

    // Blanks before c are skipped and stay skipped when c is not there, so "1 / 2" reads like
    // "1/2".
    bool Char(QChar c)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    // An unsigned decimal of at most maxDigits digits; also reports how many digits it had.
    bool Number(int maxDigits, int &value, int &digits)
    {
        SkipBlanks();
        value = 0;
        digits = 0;
        // isDigit() accepts the digits of other scripts too; the bound of 128 leaves only 0 to 9,
        // for which subtracting u'0' gives the value.
        while (FPos < FText.size() && FText[FPos].isDigit() && FText[FPos].unicode() < 128) {
            // One digit too many fails the whole read instead of being left for the next one,
            // which also keeps value far from overflow.
            if (digits == maxDigits)
                return false;
            value = value * 10 + (FText[FPos].unicode() - u'0');
            ++digits;
            ++FPos;
        }
        return digits > 0;
    }

    // Matches a prefix without asking what follows: in "1:30 AMX" the AM is taken, and the X left
    // over makes the caller's end test fail.
    bool Word(const QString &word)
    {
        SkipBlanks();
        if (FText.mid(FPos, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
            FPos += word.size();
            return true;
        }
        return false;
    }

private:
    // A reference, so the text must outlive the scanner; the callers keep the trimmed copy in a
    // local variable for that.
    const QString &FText;
    qsizetype FPos = 0;
};

// The window runs from base to base + 99. With 2024 as the current year base is 1974: 74 gives
// 1974 and stays, while 73 gives 1973, falls below base and becomes 2073.
int ExpandTwoDigitYear(int year)
{
    // Two-digit years fall within 50 years of the current one.
    const int current = QDate::currentDate().year();
    const int base = current - 50;
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

// Order of day, month and year in the short date pattern, e.g. "dmy".
QString DateOrder()
{
    // The first appearance of each letter counts, so "yyyy-mm-dd" gives "ymd". Unless all three
    // letters are found the order is "dmy", and ScanDate can index three places.
    QString order;
    for (QChar c : Regional().ShortDateFormat) {
        const QChar l = c.toLower();
        if ((l == u'd' || l == u'm' || l == u'y') && !order.contains(l))
            order += l;
    }
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

std::optional<TDateTime> ScanDate(Scanner &in)
{
    const QChar sep = Regional().DateSeparator;
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    if (!in.Number(4, n[0], digits[0]) || !in.Char(sep) || !in.Number(4, n[1], digits[1]))
        return std::nullopt;
    int count = 2;
    if (in.Char(sep)) {
        if (!in.Number(4, n[2], digits[2]))
            return std::nullopt;
        count = 3;
    }
    const QString order = DateOrder();
    int day = 0, month = 0, year = QDate::currentDate().year();
    int yearDigits = 4;
    if (count == 3) {
        for (int i = 0; i < 3; ++i) {
            if (order[i] == u'd')
                day = n[i];
            else if (order[i] == u'm')
                month = n[i];
            else {
                year = n[i];
                yearDigits = digits[i];
            }
        }
    } else {
        // Two numbers are day and month in the pattern's order; the year is this year's.
        const bool monthFirst = order.indexOf(u'm') < order.indexOf(u'd');
        month = monthFirst ? n[0] : n[1];
        day = monthFirst ? n[1] : n[0];
    }
    // Goes by the digits typed, not the value: "05" is expanded, "0005" stays the year 5. With two
    // numbers yearDigits is still 4, so the current year passes unchanged.
    if (yearDigits <= 2)
        year = ExpandTwoDigitYear(year);
    return TryEncodeDate(year, month, day);
}

std::optional<TDateTime> ScanTime(Scanner &in)
{
    const QChar sep = Regional().TimeSeparator;
    int hour = 0, min = 0, sec = 0, msec = 0, digits = 0;
    if (!in.Number(4, hour, digits) || !in.Char(sep) || !in.Number(4, min, digits))
        return std::nullopt;
    if (in.Char(sep)) {
        if (!in.Number(4, sec, digits))
            return std::nullopt;
        if (in.Char(Regional().DecimalSeparator)) {
            if (!in.Number(3, msec, digits))
                return std::nullopt;
            // The digits are a decimal fraction, scaled up to milliseconds: ".5" is 500 and ".05"
            // is 50.
            for (; digits < 3; ++digits)
                msec *= 10;
        }
    }
    if (in.Word(QStringLiteral("AM"))) {
        if (hour == 0 || hour > 12)
            return std::nullopt;
        // The twelfth hour comes first in each half of the day: 12 AM becomes 0 and, below, 12 PM
        // becomes 12 and 1 PM becomes 13.
        hour %= 12;
    } else if (in.Word(QStringLiteral("PM"))) {
        if (hour == 0 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + 12;
    }
    return TryEncodeTime(hour, min, sec, msec);
}

} // namespace

TDateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto days = static_cast<double>(Epoch().daysTo(now.date()));
    return days + now.time().msecsSinceStartOfDay() / MSecsPerDay;
}

std::optional<TDateTime> TryEncodeDate(int Year, int Month, int Day)
{
    if (Year < 1 || Year > 9999)
        return std::nullopt;
    const QDate date(Year, Month, Day);
    if (!date.isValid())
        return std::nullopt;
    return static_cast<double>(Epoch().daysTo(date));
}

std::optional<TDateTime> TryEncodeTime(int Hour, int Min, int Sec, int MSec)
{
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0
        || MSec > 999)
        return std::nullopt;
    // At most 86399999, which fits an int.
    const int ms = ((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec;
    return ms / MSecsPerDay;
}

std::optional<TDateTime> TryStrToDateTime(const QString &Text)
{
    const QString text = Text.trimmed();
    Scanner in(text);
    // A date is tried first, so where both separators are the same character "10.12" is a date.
    // When no valid date can be read, the time is read from the start of the text again.
    if (std::optional<TDateTime> date = ScanDate(in)) {
        in.SkipBlanks();
        if (in.AtEnd())
            return date;
        const std::optional<TDateTime> time = ScanTime(in);
        in.SkipBlanks();
        if (!time || !in.AtEnd())
            return std::nullopt;
        // Before the epoch the time of day counts away from it, as the day number does.
        return *date < 0 ? *date - *time : *date + *time;
    }
    return TryStrToTime(text);
}

std::optional<TDateTime> TryStrToTime(const QString &Text)
{
    const QString text = Text.trimmed();
    Scanner in(text);
    const std::optional<TDateTime> time = ScanTime(in);
    in.SkipBlanks();
    if (!time || !in.AtEnd())
        return std::nullopt;
    return time;
}

TDateTime StrToDateTime(const QString &Text)
{
    if (const std::optional<TDateTime> value = TryStrToDateTime(Text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(Text));
}

namespace {

// The fields of a date-time, rounded to the nearest millisecond.
struct DateTimeFields
{
    int Year = 0, Month = 0, Day = 0, DayOfWeek = 0;
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
};

// Splits -1.25 into day -1 and a distance of 0.25, which is 06:00 on 1899-12-29. NaN fails the
// range comparison as well and leaves every field 0.
DateTimeFields Decode(TDateTime value)
{
    DateTimeFields f;
    // Beyond 2^62 days a double holds no time of day, and the day number would overflow the
    // 64-bit arithmetic below: no date, midnight.
    if (!(std::fabs(value) < 0x1p62))
        return f;
    // The day number counts toward zero; the time of day is the distance from it either way.
    std::int64_t day = Trunc(value);
    std::int64_t ms = Round(std::fabs(static_cast<Extended>(value) - day) * 86400000.0L);
    // Rounding can reach a full day: 0.9999999999 gives 86400000 ms, which becomes midnight of the
    // next day. Adding one is right before the epoch too, since later days have higher numbers
    // there as well.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++day;
    }
    f.Hour = static_cast<int>(ms / 3600000);
    f.Min = static_cast<int>(ms / 60000 % 60);
    f.Sec = static_cast<int>(ms / 1000 % 60);
    f.MSec = static_cast<int>(ms % 1000);
    const QDate date = Epoch().addDays(day);
    // Outside these years the date fields stay 0, which the formatting code takes as no date; the
    // time of day is kept.
    if (date.isValid() && date.year() >= 1 && date.year() <= 9999) {
        f.Year = date.year();
        f.Month = date.month();
        f.Day = date.day();
        f.DayOfWeek = date.dayOfWeek();
    }
    return f;
}

QString Padded(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

// Takes the pattern in runs of the same letter, ignoring case, and lets the length of a run choose
// the form.
QString FormatDateTime(const QString &Pattern, TDateTime Value)
{
    const DateTimeFields f = Decode(Value);
    const QLocale locale = QLocale::system();
    QString out;
    QChar lastLetter; // "m" directly after an hour element means minutes
    for (qsizetype i = 0; i < Pattern.size();) {
        const QChar c = Pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = Pattern.indexOf(c, i + 1);
            if (close < 0)
                break; // an unterminated quote runs to the end and adds nothing
            out += Pattern.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < Pattern.size() && Pattern[i + n].toLower() == c.toLower())
            ++n;
        QChar token = c.toLower();
        // Only letters change lastLetter, so the colon in "hh:mm" does not part the two. Once
        // minutes are written it holds n, and a further "mm" is the month again.
        if (token == u'm' && lastLetter == u'h')
            token = u'n';
        if (c.isLetter())
            lastLetter = token;
        const int count = static_cast<int>(n);
        switch (token.unicode()) {
        case u'y':
            out += count <= 2 ? Padded(f.Year % 100, 2) : Padded(f.Year, 4);
            break;
        case u'm':
            // Without a date the month is 0, for which there is no name; January stands in, as
            // Monday does for the day below. The numeric forms show the 0.
            if (count >= 4)
                out += locale.monthName(f.Month ? f.Month : 1, QLocale::LongFormat);
            else if (count == 3)
                out += locale.monthName(f.Month ? f.Month : 1, QLocale::ShortFormat);
            else
                out += Padded(f.Month, count);
            break;
        case u'd':
            if (count >= 4)
                out += locale.dayName(f.DayOfWeek ? f.DayOfWeek : 1, QLocale::LongFormat);
            else if (count == 3)
                out += locale.dayName(f.DayOfWeek ? f.DayOfWeek : 1, QLocale::ShortFormat);
            else
                out += Padded(f.Day, count);
            break;
        case u'h':
            // A run longer than two letters is padded like two, and a value wider than its run is
            // not cut: "h" shows 13 in full.
            out += Padded(f.Hour, std::min(count, 2));
            break;
        case u'n':
            out += Padded(f.Min, std::min(count, 2));
            break;
        case u's':
            out += Padded(f.Sec, std::min(count, 2));
            break;
        case u'z':
            out += count >= 3 ? Padded(f.MSec, 3) : QString::number(f.MSec);
            break;
        case u':':
            out += QString(count, Regional().TimeSeparator);
            break;
        case u'/':
            out += QString(count, Regional().DateSeparator);
            break;
        default:
            // Copied from the pattern, not from token, to keep upper and lower case as written.
            out += Pattern.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString DateToStr(TDateTime Value)
{
    return FormatDateTime(Regional().ShortDateFormat, Value);
}

QString MonthYearToStr(TDateTime Value)
{
    const DateTimeFields f = Decode(Value);
    if (f.Month < 1 || f.Month > 12)
        return {};
    return Regional().ShortMonthNames[static_cast<std::size_t>(f.Month - 1)] + u' '
        + QString::number(f.Year);
}

QString TimeToStr(TDateTime Value)
{
    return FormatDateTime(Regional().LongTimeFormat, Value);
}

QString DateTimeToStr(TDateTime Value)
{
    const DateTimeFields f = Decode(Value);
    // Tests the rounded fields rather than the fraction: 5.9999999999 rounds to midnight of day 6
    // and shows the date alone.
    if (f.Hour == 0 && f.Min == 0 && f.Sec == 0 && f.MSec == 0)
        return DateToStr(Value);
    return DateToStr(Value) + u' ' + TimeToStr(Value);
}
