/*
 * Prepares the separators for the field scans, splits the header and words the error for a field
 * that is no number.
 */
#include "log/RecordParser.h"

#include "log/FileText.h"
#include "platform/Exception.h"

TRecordParser::TRecordParser(int FieldCount, QChar Separator)
    : FFieldCount(FieldCount)
    , FRegionalSeparator(Separator)
    , FSeparator(Separator.unicode() < 0x80 ? static_cast<char>(Separator.unicode()) : ',')
    , FAlternative(Separator == u',' ? '\0' : ',')
{
}

QStringList TRecordParser::ChannelNames(const QString &Header)
{
    QStringList names = Header.split(u';');
    names.removeFirst();
    return names;
}

void TRecordParser::FailField(const char *start, const char *end, bool endsAtSeparator) const
{
    const char *fieldEnd = end;
    // Without a ";" the field counts as empty: the row "5" quotes an empty text, "abc;1" quotes
    // "abc".
    if (endsAtSeparator) {
        const auto *semicolon = static_cast<const char *>(std::memchr(start, ';', end - start));
        fieldEnd = semicolon ? semicolon : start;
    }
    QString text
        = DecodeFileText(std::string_view(start, static_cast<std::size_t>(fieldEnd - start)));
    // Quotes the field as it was scanned: under "." the text "1,x" shows as "1.x".
    if (FRegionalSeparator != u',')
        text.replace(u',', FRegionalSeparator);
    throw EConvertError(InvalidFloatMessage(MessageExcerpt(text)));
}
