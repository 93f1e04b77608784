/*
 * Pins down the text that numbers turn into: pattern output, general and shortest forms, axis
 * labels without rounding noise, and the caption left when a pattern's number is taken out. Two
 * sets of regional settings, one with a decimal comma and one with a decimal point, are put in
 * force by a ScopedRegional for as long as it lives, and most tests run a table of cases under one
 * or both. The expected texts are compared character by character, so padding, sign, grouping and
 * exponent form all count.
 */
#include "platform/text/Format.h"
#include "QtPrinters.h"
#include "platform/Exception.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Currency format 3 puts the symbol after the amount with a space, and negative format 8 does the
// same behind a leading minus: -3 reads "-3,00 EUR".
TRegionalSettings Comma()
{
    TRegionalSettings s;
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.CurrencyString = QStringLiteral("EUR");
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    s.CurrencyDecimals = 2;
    return s;
}

// Currency format 0 puts the symbol straight before the amount, and negative format 0 uses
// parentheses instead of a minus: -3 reads "($3.00)". CurrencyDecimals keeps its default here, and
// the %m cases rely on that being two.
TRegionalSettings Point()
{
    TRegionalSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.CurrencyString = QStringLiteral("$");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    return s;
}

// One pattern and value with the text expected under each set of settings; the texts are UTF-8.
struct FormatCase
{
    const char *pattern;
    Extended value;
    const char *comma; // under a decimal comma
    const char *point; // under a decimal point
};

TEST(Format, ConversionsFollowTheRegionalSettings)
{
    // The precision means different things: decimals for %f, %n and %m, but significant digits for
    // %g and %e, so "%.3e" of -12345 gives -1.23E+004. %g turns to an exponent when the whole part
    // needs more digits than the precision (1234.5 at three digits is 1.23E3) or when the number
    // is very small. A negative that rounds to zero loses its sign.
    const FormatCase cases[] = {
        {"%f", 1.5L, "1,50", "1.50"},
        {"%.1f V", 12.25L, "12,3 V", "12.3 V"}, // decimal rounding: half away from zero
        {"%.0f", 2.5L, "3", "3"},
        {"%.3f", -0.0004L, "0,000", "0.000"},
        {"%8.2f|", 3.14159L, "    3,14|", "    3.14|"},
        {"%-8.2f|", 3.14159L, "3,14    |", "3.14    |"},
        {"%g", 0.1L + 0.2L, "0,3", "0.3"},
        {"%g", 1e20L, "1E20", "1E20"},
        {"%g", 0.00001L, "0,00001", "0.00001"},
        {"%g", 0.0000123L, "0,0000123", "0.0000123"},
        {"%g", 0.00000123L, "1,23E-6", "1.23E-6"},
        {"%.3g", 1234.5L, "1,23E3", "1.23E3"},
        {"%e", 1.5L, "1,50000000000000E+000", "1.50000000000000E+000"},
        {"%.3e", -12345.0L, "-1,23E+004", "-1.23E+004"},
        {"%n", 1234567.891L, "1.234.567,89", "1,234,567.89"},
        {"%.0n", -999.5L, "-1.000", "-1,000"},
        {"%m", 1234.5L, "1.234,50 EUR", "$1,234.50"},
        {"%m", -3.0L, "-3,00 EUR", "($3.00)"},
        {"%0:f", 2.0L, "2,00", "2.00"},
        {"100%% at %.0f", 7.0L, "100% at 7", "100% at 7"},
        {"mbar", 1.0L, "mbar", "mbar"},
        {"", 1.0L, "", ""},
        {"%F", 1.0L, "1,00", "1.00"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.pattern);
        {
            // The inner block ends the comma settings before the point settings are made, so the
            // two never overlap.
            const ScopedRegional r(Comma());
            EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.comma));
        }
        const ScopedRegional r(Point());
        EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.point));
    }
}

// There are two messages: one for a conversion that cannot print a floating-point number or is cut
// short, one for a pattern that asks for more arguments than the single one given. "%1:f" is of
// the second kind, as indexes count from 0. Both quote the whole pattern.
TEST(Format, BadPatternsRaiseTheConversionError)
{
    const ScopedRegional r(Point());
    struct Bad
    {
        const char *pattern;
        const char *message;
    };
    const Bad cases[] = {
        {"%d", "Format '%d' invalid or incompatible with argument"},
        {"%s", "Format '%s' invalid or incompatible with argument"},
        {"%x V", "Format '%x V' invalid or incompatible with argument"},
        {"50%", "Format '50%' invalid or incompatible with argument"},
        {"%*f", "Format '%*f' invalid or incompatible with argument"},
        {"%f %f", "No argument for format '%f %f'"},
        {"%1:f", "No argument for format '%1:f'"},
    };
    for (const Bad &b : cases) {
        SCOPED_TRACE(b.pattern);
        // Caught by hand because the message is compared too; reaching ADD_FAILURE means that
        // nothing was raised.
        try {
            Format(QString::fromUtf8(b.pattern), 1.0L);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(b.message));
        }
    }
}

// Sixteen whole digits exceed the fifteen kept, so 1234567890123456 is rounded and takes an
// exponent. On the small side 0.00001 is still written out and 0.000001 is not. Negative zero
// reads "0".
TEST(Format, FloatToStrIsGeneralWithFifteenDigits)
{
    const ScopedRegional r(Comma());
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const struct
    {
        Extended value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {-0.0L, "0"},
        {1.5L, "1,5"},
        {-2, "-2"},
        {123456789012345.0L, "123456789012345"},
        {1234567890123456.0L, "1,23456789012346E15"},
        {1.0L / 3, "0,333333333333333"},
        {0.00001L, "0,00001"},
        {0.000001L, "1E-6"},
        {1.5e-7L, "1,5E-7"},
        {static_cast<double>(0.1f), "0,100000001490116"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.text)) << c.text;
}

// A label is held to 14 significant digits and also to 14 decimals, whichever cuts sooner.
// 123456789.123456789 is cut by the digits to 123456789.12346, while 0.000012345678901234 is cut
// by the decimals to 0.0000123456789, its last zero dropped.
TEST(Format, DenoisedLabelsDropAccumulatedNoise)
{
    const ScopedRegional r(Point());
    // Noise in the 15th significant digit shows in FloatToStr, not in the label.
    EXPECT_EQ(FloatToStr(1.00000000000001L), QStringLiteral("1.00000000000001"));
    EXPECT_EQ(FloatToStrDenoised(1.00000000000001L), QStringLiteral("1"));
    // Thirty additions of 0.1, which has no exact binary form, lead from -10 to about -7; the
    // label must read as exactly -7.
    Extended v = -10; // value-axis lines made by repeated addition
    for (int i = 0; i < 30; ++i)
        v += 0.1L;
    EXPECT_EQ(FloatToStrDenoised(v), QStringLiteral("-7"));
    EXPECT_EQ(FloatToStrDenoised(0.30000000000000004L), QStringLiteral("0.3"));
    EXPECT_EQ(FloatToStrDenoised(1.0000000000000002L), QStringLiteral("1"));
    EXPECT_EQ(FloatToStrDenoised(0.123456789012345678L), QStringLiteral("0.12345678901235"));
    EXPECT_EQ(FloatToStrDenoised(0.000012345678901234L), QStringLiteral("0.0000123456789"));
    EXPECT_EQ(FloatToStrDenoised(2.5e-16L), QStringLiteral("0"));
    EXPECT_EQ(FloatToStrDenoised(123456789.123456789L), QStringLiteral("123456789.12346"));
    EXPECT_EQ(FloatToStrDenoised(-20), QStringLiteral("-20"));
    EXPECT_EQ(FloatToStrDenoised(1e20L), QStringLiteral("1E20"));
}

// The second argument is the distance between labels. With 14 fixed decimals, -2E-29 would read
// "0"; a tiny step keeps such digits, yet 3E-46 is still far below a step of 1E-29 and so counts
// as zero.
TEST(Format, DenoisedLabelsOfTinyStepsKeepTheirDigits)
{
    const ScopedRegional r(Point());
    // A scale of values 1E-29 apart: each label its own number, the noise at zero still zero.
    Extended v = -5e-29L;
    for (int i = 0; i < 3; ++i)
        v += 1e-29L;
    EXPECT_EQ(FloatToStrDenoised(v, 1e-29L), QStringLiteral("-2E-29"));
    EXPECT_EQ(FloatToStrDenoised(-2e-29L, 1e-29L), QStringLiteral("-2E-29"));
    EXPECT_EQ(FloatToStrDenoised(3e-46L, 1e-29L), QStringLiteral("0"));
    EXPECT_EQ(FloatToStrDenoised(0.000012345L, 0.000001L), QStringLiteral("0.000012345"));
    // Steps of ordinary size keep the 14 decimals.
    EXPECT_EQ(FloatToStrDenoised(0.30000000000000004L, 0.1L), QStringLiteral("0.3"));
    EXPECT_EQ(FloatToStrDenoised(2.5e-16L, 0.5L), QStringLiteral("0"));
}

// FloatToStr of a Single shows its binary noise: 78.13885f read "78.1388473510742".
TEST(Format, SingleToStrHasTheFewestDigitsThatReadBack)
{
    // 16777217 is 2^24 + 1, which a Single cannot hold: the literal itself becomes 16777216, and
    // that is what must be printed.
    const struct
    {
        const char *Name;
        Single Value;
        const char *Point; // under a decimal point
        const char *Comma; // under a decimal comma
    } cases[] = {
        {"generator output", 78.1388473510742f, "78.13885", "78,13885"},
        {"a tenth", 0.1f, "0.1", "0,1"},
        {"whole", 50, "50", "50"},
        {"negative", -12.35f, "-12.35", "-12,35"},
        {"nine digits needed", 16777217.0f, "16777216", "16777216"},
        {"tiny", 1.5e-7f, "1.5E-7", "1,5E-7"},
        {"largest", std::numeric_limits<Single>::max(), "3.4028235E38", "3,4028235E38"},
        {"zero", 0, "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        {
            const ScopedRegional r(Point());
            EXPECT_EQ(SingleToStr(c.Value), QString::fromLatin1(c.Point));
        }
        const ScopedRegional r(Comma());
        EXPECT_EQ(SingleToStr(c.Value), QString::fromLatin1(c.Comma));
    }
}

// In a picture "0" forces a digit and "#" allows one, so 42 under "0000" gains two zeros and
// 1234567.5 under "#,##0.0#" ends after one decimal. The comma and point of the picture stand for
// grouping and decimal mark; the characters printed come from the settings.
TEST(Format, FormatFloatPictures)
{
    const struct
    {
        const char *pattern;
        Extended value;
        const char *comma;
    } cases[] = {
        {"##0.00", 3.14159L, "3,14"}, {"##0.00", 0.005L, "0,01"},
        {"##0.00", -0.5L, "-0,50"},   {"##0.00", 12345.678L, "12345,68"},
        {"##0.00", 0, "0,00"},        {"#,##0.0#", 1234567.5L, "1.234.567,5"},
        {"0000", 42, "0042"},         {"##0.00 bar", 1, "1,00 bar"},
    };
    const ScopedRegional r(Comma());
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.comma))
            << c.pattern;
}

// The conversion is removed with its width and precision, "%%" becomes "%", and blanks at the ends
// go while those inside stay. A lone "%" yields an empty caption instead of an error, unlike in
// Format.
TEST(Format, PatternTextIsWhatThePatternPrintsAroundItsNumber)
{
    const struct
    {
        const char *Pattern;
        const char *Caption;
    } cases[] = {
        {"", ""},       {"%.1f °C", "°C"},         {"%8.2f bar", "bar"},      {"%g%%", "%"},
        {"m/s", "m/s"}, {"%-6.3e V rms", "V rms"}, {"%.1f  m / s ", "m / s"}, {"%", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PatternText(QString::fromUtf8(c.Pattern)), QString::fromUtf8(c.Caption))
            << c.Pattern;
}

} // namespace
