#pragma once
// The user's regional settings: separators and date/time patterns used wherever numbers and times
// are shown or read. Taken from the system locale at first use; tests install their own with
// ScopedRegional.

#include <QChar>
#include <QString>

#include <array>

class QLocale;

struct TRegionalSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy"); // d, m, y elements; mm is the month
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");    // h, n (minutes), s elements
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0; // positive amounts: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 1;  // negative amounts: 0 "($1)", 1 "-$1", ... 15 "(1 $)"
    int CurrencyDecimals = 2;
    // Month names as they stand alone (a label "Mar 2019"), January first.
    std::array<QString, 12> ShortMonthNames = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec"),
    };

    // Settings read from the system locale.
    static TRegionalSettings FromSystem();
    // Settings of a given locale (the system's, or one that a test names).
    static TRegionalSettings FromLocale(const QLocale &Locale);
};

// The settings in force.
const TRegionalSettings &Regional();

// Installs settings for its lifetime and restores the previous ones afterwards.
class ScopedRegional
{
public:
    explicit ScopedRegional(const TRegionalSettings &settings);
    ~ScopedRegional();
    ScopedRegional(const ScopedRegional &) = delete;
    ScopedRegional &operator=(const ScopedRegional &) = delete;

private:
    TRegionalSettings FSaved;
};
