#include "platform/StrToFloat.h"
#include "QtPrinters.h"
#include "platform/Regional.h"

#include "TestRegional.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>

namespace {

struct ParseCase
{
    const char *Name;
    QChar Separator;
    const char *Text;
    std::optional<Extended> Expected; // nothing: refused
};

// Expected values are long double literals, which the compiler rounds correctly: the parser
// must give the same 80-bit value, not a double's.
const ParseCase ParseCases[] = {
    {"integer", u'.', "42", 42.0L},
    {"decimal point", u'.', "12.25", 12.25L},
    {"decimal comma", u',', "12,25", 12.25L},
    {"point refused under comma", u',', "12.25", std::nullopt},
    {"comma refused under point", u'.', "12,25", std::nullopt},
    {"tenth at extended precision", u'.', "0.1", 0.1L},
    {"separator first", u'.', ".5", 0.5L},
    {"separator last", u'.', "7.", 7.0L},
    {"separator alone", u'.', ".", std::nullopt},
    {"two separators", u'.', "1.2.3", std::nullopt},
    {"leading and trailing blanks", u'.', "   -3  ", -3.0L},
    {"plus sign", u'.', "+2.5", 2.5L},
    {"sign alone", u'.', "-", std::nullopt},
    {"two signs", u'.', "+-1", std::nullopt},
    {"blank after sign", u'.', "- 1", std::nullopt},
    {"exponent", u'.', "1.5e3", 1500.0L},
    {"capital exponent with sign", u'.', "25E-1", 2.5L},
    {"exponent plus", u'.', "1e+2", 100.0L},
    {"exponent without digits", u'.', "1e", std::nullopt},
    {"exponent without mantissa", u'.', "e5", std::nullopt},
    {"negative zero", u'.', "-0", -0.0L},
    {"leading zeros", u'.', "000123.4500", 123.45L},
    {"nineteen digits", u'.', "9999999999999999999", 9999999999999999999.0L},
    {"twenty digits", u'.', "12345678901234567891", 12345678901234567891.0L},
    {"thirty digits", u'.', "123456789012345678901234567890", 123456789012345678901234567890.0L},
    {"long fraction", u'.', "0.333333333333333333333333333333", 0.333333333333333333333333333333L},
    {"largest exact power", u'.', "1e27", 1e27L},
    {"beyond exact powers", u'.', "3e28", 3e28L},
    {"trailing zeros folded", u'.', "1000000000000000000000000000000e-3", 1e27L},
    {"small", u'.', "1.5e-27", 1.5e-27L},
    {"large", u'.', "1.7e308", 1.7e308L},
    {"beyond a double", u'.', "1e400", 1e400L},
    {"beyond 80 bits", u'.', "1e5000", std::nullopt},
    {"below 80 bits", u'.', "1e-5000", 0.0L},
    {"huge exponent", u'.', "1e99999999999999999999", std::nullopt},
    {"tab", u'.', "\t1", std::nullopt},
    {"thousands separator", u'.', "1,000", std::nullopt},
    {"inner blank", u'.', "1 000", std::nullopt},
    {"hexadecimal", u'.', "0x10", std::nullopt},
    {"infinity", u'.', "INF", std::nullopt},
    {"not a number", u'.', "NAN", std::nullopt},
    {"empty", u'.', "", std::nullopt},
    {"blanks only", u'.', "   ", std::nullopt},
};

TEST(StrToFloat, Grammar)
{
    for (const ParseCase &c : ParseCases) {
        SCOPED_TRACE(c.Name);
        const ScopedRegional regional(WithDecimalSeparator(c.Separator));
        const std::optional<Extended> got = TryStrToFloat(QString::fromLatin1(c.Text));
        ASSERT_EQ(got.has_value(), c.Expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.Expected);
            EXPECT_EQ(std::signbit(*got), std::signbit(*c.Expected));
        }
    }
}

TEST(StrToFloat, ScanStopsWhereTheGrammarEnds)
{
    const std::string text = " 12,5 ;x";
    const char *pos = text.data();
    const auto v = ScanFloat(pos, text.data() + text.size(), '.', ',');
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, 12.5L);
    EXPECT_EQ(*pos, ';');
}

TEST(StrToFloat, ErrorCarriesTheText)
{
    const ScopedRegional regional(WithDecimalSeparator(u'.'));
    try {
        StrToFloat(QStringLiteral("12a"));
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'12a' is not a valid floating point value"));
    }
    EXPECT_EQ(StrToFloat(QStringLiteral("2.5")), 2.5L);
}

TEST(StrToFloat, NarrowingOverflows)
{
    EXPECT_EQ(ExtendedToSingle(3.4e38L), 3.4e38f);
    EXPECT_EQ(ExtendedToSingle(-1e-50L), -0.0f); // below the range: no error
    EXPECT_EQ(ExtendedToSingle(static_cast<Extended>(FLT_MAX) * (1 + 0x1p-25L)),
              FLT_MAX); // rounds down
    EXPECT_EQ(ExtendedToDouble(1.7e308L), 1.7e308);
    for (const Extended tooLarge : {3.5e38L, -1e39L}) {
        try {
            ExtendedToSingle(tooLarge);
            FAIL() << "no overflow";
        } catch (const EOverflow &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Floating point overflow"));
        }
    }
    EXPECT_THROW(ExtendedToDouble(1e309L), EOverflow);
}

} // namespace
