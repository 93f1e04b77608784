/*
 * Settles a byte limit by falling through three sources: the caller's size, the stored setting
 * parsed by ParseMemorySize, then a share of physical memory.
 */
#include "shared/MemoryBound.h"

#include <QRegularExpression>
#include <QSettings>

#include <cmath>
#include <unistd.h>

const QString MemorySettingKey = QStringLiteral("follow/memory");

std::optional<std::int64_t> ParseMemorySize(const QString &Text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*(?:([kmgt])(?:i?b)?|b)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(Text);
    if (!m.hasMatch())
        return std::nullopt;
    const int power = QStringLiteral("kmgt").indexOf(m.captured(2).toLower()) + 1;
    // "1.5G" has power 3 and gives 1.5 * 1073741824 = 1610612736 bytes.
    const long double bytes = m.captured(1).toDouble() * std::pow(1024.0L, power);
    // The upper limit also keeps the cast below within std::int64_t.
    if (!(bytes >= 1) || bytes > static_cast<long double>(std::int64_t {1} << 62))
        return std::nullopt;
    return static_cast<std::int64_t>(bytes);
}

std::int64_t DefaultMemoryBound()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::int64_t {1} << 30;
    // Widening pages first keeps the product from overflowing where long has 32 bits.
    return std::int64_t {pages} * pageSize / 4;
}

std::int64_t MemoryBound(const std::optional<std::int64_t> &Given)
{
    if (Given)
        return *Given;
    const QSettings settings(QStringLiteral("Kymo"), QStringLiteral("TKymo_Demo1"));
    // An absent setting reads as empty text, which the pattern rejects for want of a digit.
    if (const auto set = ParseMemorySize(settings.value(MemorySettingKey).toString()))
        return *set;
    return DefaultMemoryBound();
}
