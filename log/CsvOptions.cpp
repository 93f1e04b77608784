/*
 * Translates time formats to their command-line names and back through one shared table.
 */
#include "log/CsvOptions.h"

#include <array>

namespace {

struct TFormatName
{
    TTimeFormat Format;
    const char16_t *Name;
};

// A new format needs a row here and a larger array size; without a row its name is empty.
constexpr std::array<TFormatName, 8> FormatNames {{
    {TTimeFormat::Days, u"days"},
    {TTimeFormat::Iso, u"iso"},
    {TTimeFormat::UnixS, u"unix-s"},
    {TTimeFormat::UnixMs, u"unix-ms"},
    {TTimeFormat::UnixUs, u"unix-us"},
    {TTimeFormat::UnixNs, u"unix-ns"},
    {TTimeFormat::ElapsedS, u"elapsed-s"},
    {TTimeFormat::Pattern, u"pattern"},
}};

} // namespace

QString TimeFormatName(TTimeFormat Format)
{
    for (const TFormatName &n : FormatNames)
        if (n.Format == Format)
            return QString::fromUtf16(n.Name);
    return QString();
}

std::optional<TTimeFormat> TimeFormatFromName(const QString &Name)
{
    // The comparison is case-sensitive, so "ISO" finds nothing; "pattern" is passed over and gives
    // none.
    for (const TFormatName &n : FormatNames)
        if (n.Format != TTimeFormat::Pattern && Name == QStringView(n.Name))
            return n.Format;
    return std::nullopt;
}
