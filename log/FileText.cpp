/*
 * Turns raw file bytes into QStrings and cuts texts down for quoting in messages. The functions
 * share no state, and decoding picks one encoding for a whole text, never a mix.
 */
#include "log/FileText.h"

#include <QByteArrayView>

#include <array>

namespace {

// Windows-1252 at 80..9F hex; the five bytes it leaves undefined keep their C1 code point.
constexpr std::array<char16_t, 32> Cp1252High {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

QString DecodeWindows1252(std::string_view Bytes)
{
    QString text(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : Bytes) {
        // Outside 80..9F hex a byte is its own code point: B0 gives U+00B0, while 80 takes entry
        // 0, U+20AC.
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t {b});
    }
    return text;
}

bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

} // namespace

QString DecodeFileText(std::string_view Bytes)
{
    const QByteArrayView view(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    // One malformed sequence sends the whole text to Windows-1252: B0 43 is not valid UTF-8, so it
    // reads as "°C".
    return view.isValidUtf8() ? QString::fromUtf8(view) : DecodeWindows1252(Bytes);
}

std::string_view WithoutByteOrderMark(std::string_view Bytes)
{
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    // substr clamps its count, so Bytes shorter than the mark merely compare unequal.
    return Bytes.substr(0, Bom.size()) == Bom ? Bytes.substr(Bom.size()) : Bytes;
}

QString MessageExcerpt(const QString &Text, int MaxChars)
{
    qsizetype length = Text.size();
    if (length > MaxChars) {
        length = MaxChars;
        // With MaxChars 64, a pair straddling units 64 and 65 leaves 63.
        if (Text.at(length - 1).isHighSurrogate())
            --length; // never half a character
    }
    QString excerpt = Text.left(length);
    for (QChar &c : excerpt)
        if (IsControl(c))
            c = QChar::ReplacementCharacter;
    if (length < Text.size())
        excerpt += u'…';
    return excerpt;
}
