#pragma once
// The user's regional settings: separators and date/time patterns used wherever numbers and times
// are shown or read. Taken from the system locale at first use; tests install their own with
// ScopedRegional.

#include <QChar>
#include <QString>

struct TRegionalSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy"); // d, m, y elements; mm is the month
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");    // h, n (minutes), s elements

    // Settings read from the system locale.
    static TRegionalSettings FromSystem();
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
