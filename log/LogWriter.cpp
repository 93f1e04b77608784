#include "log/LogWriter.h"

#include "platform/text/StrToFloat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Extended holds every double and Single exactly; the import rounds what it reads to the stored
// type, so a text reads back when that rounding gives the value again.
template<typename T> bool ReadsBack(const char *First, const char *Last, char Separator, T Value)
{
    const auto read = TryTextToFloat(First, Last, Separator);
    return read && static_cast<T>(*read) == Value;
}

} // namespace

TLogWriter::TLogWriter(QChar DecimalSeparator)
    : FSeparator(DecimalSeparator.unicode() < 0x80 ? static_cast<char>(DecimalSeparator.unicode())
                                                   : ',')
{
}

QString TLogWriter::CleanName(QString Name)
{
    Name.replace(u';', u',');
    Name.replace(u'\r', u' ');
    Name.replace(u'\n', u' ');
    return Name;
}

template<typename T> QString TLogWriter::Shortest(T Value) const
{
    char text[64];
    if (!std::isfinite(Value)) {
        const auto r = std::to_chars(text, text + sizeof text, Value);
        return QString::fromLatin1(text, r.ptr - text);
    }
    // The shortest round trip for a direct conversion; the import's goes through Extended and can
    // round twice, so longer texts are tried until one reads back.
    auto r = std::to_chars(text, text + sizeof text, Value);
    for (int digits = std::numeric_limits<T>::max_digits10;; ++digits) {
        for (char *p = text; p != r.ptr; ++p)
            if (*p == '.')
                *p = FSeparator;
        if (ReadsBack(text, r.ptr, FSeparator, Value) || digits > 40)
            break;
        r = std::to_chars(text, text + sizeof text, Value, std::chars_format::general, digits);
    }
    return QString::fromLatin1(text, r.ptr - text);
}

QString TLogWriter::Number(double Value) const
{
    return Shortest(Value);
}

QString TLogWriter::Number(Single Value) const
{
    return Shortest(Value);
}
