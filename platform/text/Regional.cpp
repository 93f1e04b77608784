/*
 * Holds one process-wide settings object, filled from the system locale the first time anything
 * asks for it. Locale patterns are rewritten into the d/m/y and h/n/s letters used here, and
 * whatever the locale does not usefully supply keeps the struct's default. Regional() hands out a
 * reference to that object, so a scoped replacement shows through references already held.
 */
#include "platform/text/Regional.h"

#include <QLocale>

namespace {

TRegionalSettings &Current()
{
    static TRegionalSettings settings = TRegionalSettings::FromSystem();
    return settings;
}

QChar FirstOr(const QString &s, QChar fallback)
{
    // Only the first UTF-16 unit of a longer separator is kept.
    return s.isEmpty() ? fallback : s.front();
}

// Qt date pattern ("dd.MM.yy", "M/d/yyyy") to ours (d, m, y), keeping the separators.
QString DatePatternFromQt(const QString &qt)
{
    QString out;
    for (QChar c : qt) {
        if (c == u'M')
            out += u'm';
        else if (c == u'd' || c == u'y')
            out += c;
        else if (c.isLetter())
            continue; // weekday names and the like have no place in a short date
        else
            out += c;
    }
    return out;
}

// Qt time pattern ("HH:mm:ss", "h:mm:ss AP") to ours (h, n, s).
QString TimePatternFromQt(const QString &qt)
{
    // Minutes become n because m means the month here; "h:mm:ss AP" turns into "h:nn:ss", losing
    // the blank and the marker.
    QString out;
    for (QChar c : qt) {
        if (c == u'H' || c == u'h')
            out += u'h';
        else if (c == u'm')
            out += u'n';
        else if (c == u's')
            out += c;
        else if (!c.isLetter() && c != u' ')
            out += c;
    }
    return out;
}

QChar FirstSeparator(const QString &pattern, QChar fallback)
{
    // Quotes are skipped because the pattern rewriting lets them through; "dd.mm.yy" gives '.'.
    for (QChar c : pattern)
        if (!c.isLetter() && c != u'\'')
            return c;
    return fallback;
}

} // namespace

TRegionalSettings TRegionalSettings::FromSystem()
{
    return FromLocale(QLocale::system());
}

TRegionalSettings TRegionalSettings::FromLocale(const QLocale &locale)
{
    TRegionalSettings s;
    s.DecimalSeparator = FirstOr(locale.decimalPoint(), u'.');
    s.ThousandSeparator = FirstOr(locale.groupSeparator(), u',');
    const QString date = DatePatternFromQt(locale.dateFormat(QLocale::ShortFormat));
    // Pattern and separator are replaced together or not at all, so they cannot disagree.
    if (date.contains(u'd') && date.contains(u'm') && date.contains(u'y')) {
        s.ShortDateFormat = date;
        s.DateSeparator = FirstSeparator(date, u'/');
    }
    const QString time = TimePatternFromQt(locale.timeFormat(QLocale::LongFormat));
    if (time.contains(u'h') && time.contains(u'n')) {
        s.LongTimeFormat = time;
        s.TimeSeparator = FirstSeparator(time, u':');
    }
    if (!locale.currencySymbol().isEmpty()) {
        s.CurrencyString = locale.currencySymbol();
        // Where the symbol stands, and whether a space parts it from the amount.
        const QString sample = locale.toCurrencyString(1.0);
        const bool before = sample.startsWith(s.CurrencyString);
        const bool spaced = sample.contains(u' ') || sample.contains(QChar(0xA0));
        // "1 $" gives 1 + 2 = 3, and its negative "-1 $" is 8.
        s.CurrencyFormat = (before ? 0 : 1) + (spaced ? 2 : 0);
        s.NegCurrFormat = before ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
    }
    for (int m = 1; m <= 12; ++m) {
        const QString name = locale.standaloneMonthName(m, QLocale::ShortFormat);
        if (!name.isEmpty())
            s.ShortMonthNames[static_cast<std::size_t>(m - 1)] = name;
    }
    return s;
}

const TRegionalSettings &Regional()
{
    return Current();
}

// The copy is taken before the body overwrites the settings; nested scopes must end in reverse
// order.
ScopedRegional::ScopedRegional(const TRegionalSettings &settings)
    : FSaved(Current())
{
    Current() = settings;
}

ScopedRegional::~ScopedRegional()
{
    Current() = FSaved;
}
