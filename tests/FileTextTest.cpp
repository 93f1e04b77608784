// Texts from a file's bytes: names as UTF-8 or Windows-1252, excerpts for messages.
#include "log/FileText.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Bytes that form valid UTF-8 are read as such; one broken sequence turns the whole text over to
// Windows-1252, where each byte is a character. So the lone C3 at the end of "half a sequence"
// comes out as Ã.
TEST(FileText, NamesReadAsUtf8OrWindows1252)
{
    // The literals are split before "C" and "e" because a hex escape takes in every hex digit that
    // follows it.
    const std::pair<std::string, QString> cases[] = {
        {"Temp \xC2\xB0"
         "C",
         QStringLiteral("Temp °C")},
        {"Temp \xB0"
         "C",
         QStringLiteral("Temp °C")},
        {"\x80 \x96 \x9F", QStringLiteral("€ – Ÿ")},
        {"\x81\x8D\x8F\x90\x9D", QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         QStringLiteral("Grüße €")},
        {"half a sequence \xC3", QStringLiteral("half a sequence Ã")},
        {"", QString()},
    };
    for (const auto &[bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(DecodeFileText(bytes), text);
    }
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFTime;A"), "Time;A");
    EXPECT_EQ(WithoutByteOrderMark("Time;A"), "Time;A");
    // Two of the mark's three bytes are not a mark and must stay.
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

TEST(FileText, MessageExcerptIsShortAndPrintable)
{
    const QString sixtyFour(64, u'7');
    // The last case is 65 UTF-16 units long. A cut at 64 would halve the surrogate pair, so the
    // excerpt keeps 63.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("1,5x"), QStringLiteral("1,5x")},
        {sixtyFour, sixtyFour},
        {sixtyFour + u'8', sixtyFour + u'…'},
        {QString(1 << 20, u'9'), QString(64, u'9') + u'…'},
        {QStringLiteral("a\u0000b\tc\u007Fd\u0085"),
         QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\uFFFD")},
        {QString(63, u'x') + QStringLiteral("\U0001F600"), QString(63, u'x') + u'…'},
    };
    for (const auto &[text, excerpt] : cases) {
        SCOPED_TRACE(text.left(70).toStdString());
        EXPECT_EQ(MessageExcerpt(text), excerpt);
    }
}

} // namespace
