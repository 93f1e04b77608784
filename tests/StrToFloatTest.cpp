/*
 * Checks the reading of decimal texts into 80-bit, double and Single values, first against
 * written-out expectations for the grammar, the errors and the narrowing. The faster scans are
 * then held against slower references: ScanFloat, ScanSingle and ScanDouble against
 * ScanFloatCareful, and ScanSingleByProduct against ScanSingle. Random texts, and texts built
 * close to the points where rounding tips over, feed helpers that compare results bit for bit as
 * well as the place where the scan stopped. Two last tests search for mantissas on which a simpler
 * calculation gives another result. Generators have fixed seeds, so a failure comes back on each
 * run.
 */
#include "platform/text/StrToFloat.h"
#include "QtPrinters.h"
#include "platform/text/Regional.h"

#include "TestRegional.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct ParseCase
{
    const char *Name;
    // The only decimal separator in force for this text; the other of point and comma is then
    // refused.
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
        // TryStrToFloat takes no separator argument and goes by the regional settings, so they
        // have to be in place before the call.
        const ScopedRegional regional(WithDecimalSeparator(c.Separator));
        const std::optional<Extended> got = TryStrToFloat(QString::fromLatin1(c.Text));
        // An ASSERT, because the values are dereferenced next; a mismatch ends the whole test at
        // this case.
        ASSERT_EQ(got.has_value(), c.Expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.Expected);
            // -0 and 0 compare equal, so the sign needs a check of its own.
            EXPECT_EQ(std::signbit(*got), std::signbit(*c.Expected));
        }
    }
}

// ScanFloat moves pos past what it has read and leaves the rest to the caller. Here the comma
// counts as the alternative separator, the blanks on both sides belong to the number, and the scan
// stops at the semicolon without an error.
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
    // A number all the same, beyond the range: an overflow, not a text that is no number.
    for (const char *text : {"1e4933", "-1e5000", "1e99999999999999999999"}) {
        // The largest 80-bit value is about 1.19e4932, so 1e4933 is just too large. TryStrToFloat
        // answers nothing for such a text as it does for a malformed one; StrToFloat tells the two
        // apart by the type of its exception.
        SCOPED_TRACE(text);
        try {
            StrToFloat(QString::fromLatin1(text));
            ADD_FAILURE() << "no error";
        } catch (const EOverflow &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Floating point overflow"));
        }
    }
    EXPECT_EQ(StrToFloat(QStringLiteral("2.5")), 2.5L);
}

TEST(StrToFloat, NarrowingOverflows)
{
    EXPECT_EQ(ExtendedToSingle(3.4e38L), 3.4e38f);
    EXPECT_EQ(ExtendedToSingle(-1e-50L), -0.0f); // below the range: no error
    // FLT_MAX is 2^128 * (1 - 2^-24), and the point from which values round up to infinity is
    // 2^128 * (1 - 2^-25). This value lies just below that point, so it is larger than FLT_MAX and
    // still no overflow: the check has to look at the rounded result, not compare with FLT_MAX
    // first.
    EXPECT_EQ(ExtendedToSingle(static_cast<Extended>(FLT_MAX) * (1 + 0x1p-25L)),
              FLT_MAX); // rounds down
    EXPECT_EQ(ExtendedToDouble(1.7e308L), 1.7e308);
    // Both are beyond the largest Single, about 3.4028e38, one on each side of zero.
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

// ScanFloat's inline way for common numbers against the reference: the careful scan, which
// takes every text through its own digit scan. Both must agree on the 80-bit value bit for bit
// (so on what any narrowing stores), and on where they stop; ScanSingle on that value rounded.
void ExpectAsReference(const std::string &text, char separator, char alternative)
{
    const char *const first = text.data();
    const char *const last = first + text.size();
    // Each scan moves its own pointer, so that the stops can be compared afterwards.
    const char *fastPos = first;
    const char *referencePos = first;
    const std::optional<Extended> fast = ScanFloat(fastPos, last, separator, alternative);
    const std::optional<Extended> reference
        = strtofloat_detail::ScanFloatCareful(referencePos, last, separator, alternative);
    // This leaves only the helper, not the test, which is why the random loops ask HasFailure
    // themselves. When both scans refuse the text, their stops are not compared.
    ASSERT_EQ(fast.has_value(), reference.has_value()) << '"' << text << '"';
    if (!fast)
        return;
    // Compared by value and sign instead of by bytes, since an 80-bit value is stored with padding
    // bytes that carry no meaning. The scans give no NaN, which would differ from itself.
    EXPECT_TRUE(*fast == *reference && std::signbit(*fast) == std::signbit(*reference))
        << '"' << text << "\" gives " << std::hexfloat << *fast << " instead of " << *reference;
    EXPECT_EQ(fastPos - first, referencePos - first) << '"' << text << '"';

    // Straight to a Single: as the 80-bit value rounds to one, infinity for an overflow.
    const char *singlePos = first;
    const std::optional<Single> single = ScanSingle(singlePos, last, separator, alternative);
    // A number too large for a Single is still a number here: "1e400" must give infinity, not
    // nothing.
    ASSERT_TRUE(single.has_value());
    const auto rounded = static_cast<Single>(*reference);
    // The bit patterns also tell -0 from 0, which == would not.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*single), std::bit_cast<std::uint32_t>(rounded))
        << '"' << text << "\" gives " << std::hexfloat << *single << " instead of " << rounded;
    EXPECT_EQ(singlePos - first, referencePos - first) << '"' << text << '"';
}

// Texts of the grammar and around it: blanks, signs, 0 to 40 digits with a separator anywhere,
// exponents, and now and then a stray byte.
std::string RandomNumberText(std::mt19937_64 &random)
{
    // A number from 0 to n - 1; n must be above 0.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto digits = [&](int n) {
        std::string d;
        for (int i = 0; i < n; ++i)
            d += static_cast<char>('0' + pick(10));
        return d;
    };
    std::string text(static_cast<std::size_t>(pick(3) == 0 ? pick(3) : 0), ' ');
    // Two separate draws: the first leaves the sign out half of the time, the second then picks a
    // blank, a plus or a minus, so one text in four gets a sign.
    text += "  +-"[pick(4)] == ' ' ? "" : std::string(1, "  +-"[pick(4)]);
    // Three texts in four have at most 19 digits, which fit a 64-bit mantissa; the others may have
    // up to 40 and go beyond it.
    const int count = pick(4) == 0 ? pick(41) : pick(20);
    // 0 puts the separator before the first digit and count behind the last one, so count 0 can
    // give a separator standing alone. The loop below runs up to and including count for that last
    // place.
    const int separatorAt = pick(count + 2); // count + 1: none
    for (int i = 0; i <= count; ++i) {
        if (i == separatorAt)
            text += pick(2) ? '.' : ',';
        // Zeros come up more often than other digits, for leading and trailing runs of them.
        if (i < count)
            text += pick(5) == 0 ? '0' : digits(1)[0];
    }
    // One text in six gets an exponent of up to three digits: far beyond a Single or a double, but
    // within the 80-bit range.
    if (pick(6) == 0)
        text += std::string(1, "eE"[pick(2)]) + (pick(2) ? "-" : "") + digits(1 + pick(3));
    text += std::string(static_cast<std::size_t>(pick(3) == 0 ? pick(3) : 0), ' ');
    // The stray byte may land anywhere, also before the first or behind the last character, and
    // may be a second separator, sign or exponent letter.
    if (pick(20) == 0)
        text.insert(static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1)), 1,
                    "x;.,e -+"[pick(8)]);
    return text;
}

// A plain decimal of at most 19 digits near the point halfway between below and the next value
// of its type above it: the texts whose narrowing depends on the last bit of the 80-bit value.
template<typename T> std::string NearHalfwayText(std::mt19937_64 &random, T below)
{
    // The sum of two neighbours needs only one bit more than T has, so it is exact in 80 bits, and
    // so is its half.
    const Extended halfway
        = (static_cast<Extended>(below) + std::nextafter(below, std::numeric_limits<T>::max())) / 2;
    const int fraction = static_cast<int>(random() % 23);
    // Scaling makes the fraction digits part of a whole number; adding -1, 0 or 1 then gives texts
    // just below, near and just above the halfway point.
    const Extended scaled
        = halfway * std::pow(10.0L, fraction) + static_cast<Extended>(random() % 3) - 1;
    // 1e19 is the first number with 20 digits. A tiny halfway point with -1 added falls below 0.
    // Both cases give the plain text "0" instead.
    if (!(scaled >= 0 && scaled < 1e19L))
        return "0";
    std::string digits = std::to_string(static_cast<unsigned long long>(std::llroundl(scaled)));
    if (fraction == 0)
        return digits;
    // Zeros are put in front until one digit is left before the point: "5" with fraction 3 becomes
    // "0005" and then "0.005".
    if (static_cast<int>(digits.size()) <= fraction)
        digits.insert(0, static_cast<std::size_t>(fraction + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(fraction), 1, '.');
    return digits;
}

TEST(StrToFloat, InlineWayAgreesWithTheCarefulScanBitForBit)
{
    // Among these, 16777217 is 2^24 + 1, halfway between two Singles, and goes to the even one,
    // 16777216; 16777219 is halfway too and goes up to 16777220. 9007199254740993 is the same case
    // for doubles, 2^53 + 1. Others lie around the limits of a Single, of 80 bits and of 19
    // digits, or break the grammar.
    const std::vector<std::string> handPicked = {"0",
                                                 "-0",
                                                 "+0.000",
                                                 "0.1",
                                                 "-0.1",
                                                 "12.25",
                                                 " 7 ",
                                                 "  -3.5  ",
                                                 ".5",
                                                 "7.",
                                                 "1,5",
                                                 "16777216",
                                                 "16777217",
                                                 "16777219",
                                                 "-16777217",
                                                 "33554435",
                                                 "0.30000001192092896",
                                                 "9007199254740992",
                                                 "9007199254740993",
                                                 "9999999999999999999",
                                                 "18446744073709551615",
                                                 "0.0000000000000000000001",
                                                 "1.000000000000000000001",
                                                 "0.0005810452566947788",
                                                 "0.03664481690973816",
                                                 "0.003384263667793413",
                                                 "0.0007872675487305969",
                                                 "0.0008583546441514045",
                                                 "0.00008576321488362737",
                                                 "340282346638528859811704183484516925440",
                                                 "3.4028235e38",
                                                 "3.5e38",
                                                 "-1e39",
                                                 "1e-40",
                                                 "1e-46",
                                                 "1e-50",
                                                 "1.4e-45",
                                                 "1e400",
                                                 "1e5000",
                                                 "123456789012345678901234567890",
                                                 "0.333333333333333333333333333333",
                                                 "1.5e",
                                                 "e5",
                                                 "-",
                                                 ".",
                                                 "",
                                                 "   ",
                                                 "1 000",
                                                 "INF",
                                                 "NAN",
                                                 "1..2",
                                                 "1.2.3",
                                                 "\t1",
                                                 "+-1",
                                                 "1;2",
                                                 "45658.00001157407"};
    // Each text is read once with the point and the comma as its alternative, and once with the
    // comma alone, where a point is a foreign byte at which both scans must behave alike.
    for (const std::string &text : handPicked)
        for (const auto &[separator, alternative] : {std::pair {'.', ','}, std::pair {',', '\0'}})
            ExpectAsReference(text, separator, alternative);

    std::mt19937_64 random(13);
    for (int i = 0; i < 200000; ++i) {
        ExpectAsReference(RandomNumberText(random), '.', ',');
        // Patterns below 0x7f000000 are the Singles from 0 up to just under 2^127, those below the
        // normal range included. Infinity and NaN are left out, and the next value up is always
        // finite.
        const auto single
            = std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7f000000u));
        ExpectAsReference(NearHalfwayText(random, single), '.', 0);
        // Doubles from 2^-12 to 2^53.
        const double scale = std::ldexp(1.0, static_cast<int>(random() % 66) - 12);
        // The shift leaves 53 random bits, so the factor lies from 1 up to 2 and scale alone sets
        // the power of two.
        const double dbl = scale * (1 + static_cast<double>(random() >> 11) * 0x1p-53);
        ExpectAsReference(NearHalfwayText(random, dbl), '.', 0);
        // Stops at the first text that fails; going on could print a message for each of the
        // remaining rounds.
        if (HasFailure())
            return;
    }
}

// ScanDouble against the careful scan's 80-bit value rounded to a double, bit for bit, and on
// where it stops: common texts, texts around doubles' halfway points, and random texts.
void ExpectDoubleAsReference(const std::string &text, char separator, char alternative)
{
    const char *const first = text.data();
    const char *const last = first + text.size();
    const char *fastPos = first;
    const char *referencePos = first;
    const std::optional<double> fast = ScanDouble(fastPos, last, separator, alternative);
    const std::optional<Extended> reference
        = strtofloat_detail::ScanFloatCareful(referencePos, last, separator, alternative);
    ASSERT_EQ(fast.has_value(), reference.has_value()) << '"' << text << '"';
    if (!fast)
        return;
    // The reference is rounded twice, from the text to 80 bits and from there to a double.
    // ScanDouble has to give this value, even where the double nearest to the text is another one.
    const auto rounded = static_cast<double>(*reference);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(rounded))
        << '"' << text << "\" gives " << std::hexfloat << *fast << " instead of " << rounded;
    EXPECT_EQ(fastPos - first, referencePos - first) << '"' << text << '"';
}

TEST(StrToFloat, DoubleWayAgreesWithThe80BitValueRoundedBitForBit)
{
    // 9007199254740993 and 4503599627370497.5 lie exactly halfway between two doubles and go to
    // the even neighbour, 9007199254740992 and 4503599627370498. The last text has 20 digits, one
    // more than the 19 that always fit a 64-bit mantissa.
    const char *const handPicked[] = {"0",
                                      "-0",
                                      "+0.000",
                                      "0.1",
                                      "-0.1",
                                      "45658.00001157",
                                      "45658.99998843",
                                      "1",
                                      "2",
                                      "0.5",
                                      "0.25",
                                      "1024",
                                      "9007199254740992",
                                      "9007199254740993",
                                      "0.0000000000000000001",
                                      "4503599627370497.5",
                                      " 7 ",
                                      ".5",
                                      "7.",
                                      "1e5",
                                      "1.5e",
                                      "1 000",
                                      "",
                                      "99999999999999999999"};
    for (const char *text : handPicked)
        for (const auto &[separator, alternative] : {std::pair {'.', ','}, std::pair {',', '\0'}})
            ExpectDoubleAsReference(text, separator, alternative);

    std::mt19937_64 random(29);
    for (int i = 0; i < 200000; ++i) {
        ExpectDoubleAsReference(RandomNumberText(random), '.', ',');
        // Powers from 2^-40 to 2^59, so the neighbours' distance goes from tiny fractions to more
        // than 1.
        const double scale = std::ldexp(1.0, static_cast<int>(random() % 100) - 40);
        const double dbl = scale * (1 + static_cast<double>(random() >> 11) * 0x1p-53);
        ExpectDoubleAsReference(NearHalfwayText(random, dbl), '.', 0);
        if (HasFailure())
            return;
    }
}

// The texts whose 80-bit value lies exactly halfway between two doubles while the text does not:
// rounded twice they give another double than the division of the mantissa by the power of ten.
// Found by search, so that the test holds such cases whatever the random texts above meet.
TEST(StrToFloat, DoubleWayRoundsTwiceWhereThe80BitValueIsHalfway)
{
    std::mt19937_64 random(31);
    int found = 0;
    for (int i = 0; i < 4'000'000 && found < 40; ++i) {
        // At most 53 bits, so the conversion to double below is exact and the division is the only
        // rounding in once.
        const std::uint64_t mantissa = (random() >> 11) | 1; // up to 2^53
        const int fraction = 5 + static_cast<int>(random() % 15);
        const double once
            = static_cast<double>(mantissa) / strtofloat_detail::Pow10Double.Value[fraction];
        // Powers of ten up to 10^27 are exact in 80 bits, so this rounds at the division and again
        // at the narrowing, as the reference does.
        const auto twice = static_cast<double>(static_cast<Extended>(mantissa)
                                               / strtofloat_detail::Pow10.Value[fraction]);
        // An 80-bit value has 11 bits more than a double. The results part only where rounding to
        // 80 bits lands exactly on a halfway point and so loses on which side the quotient lay;
        // most mantissas are skipped here.
        if (once == twice)
            continue;
        ++found;
        const strtofloat_detail::PlainDecimal plain {mantissa, fraction, false};
        // The expected value is the one rounded twice, so a plain division of doubles would fail
        // on each mantissa that gets here.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(strtofloat_detail::PlainToDouble(plain)),
                  std::bit_cast<std::uint64_t>(twice))
            << mantissa << " / 10^" << fraction;
    }
    // A search that found too few cases would otherwise pass while checking little or nothing.
    EXPECT_EQ(found, 40);
}

// The product way to a Single against ScanSingle, bit for bit and in where it stops: for random
// texts, for texts near the halfway points between Singles, and with a line break behind them for
// the way that checks no bounds.
TEST(StrToFloat, ProductWayAgreesWithTheDivisionBitForBit)
{
    const auto expectSame = [](const std::string &number) {
        // The second round appends a line break and uses the variant that checks no bounds. That
        // variant needs a byte that cannot belong to a number before the end of the text, or it
        // would read on past it.
        for (const bool ended : {false, true}) {
            const std::string text = ended ? number + '\n' : number;
            const char *const last = text.data() + text.size();
            const char *divisionPos = text.data();
            const char *productPos = text.data();
            const auto division = ScanSingle(divisionPos, last, '.');
            const auto product = ended ? ScanSingleByProduct<true>(productPos, last, '.')
                                       : ScanSingleByProduct(productPos, last, '.');
            ASSERT_EQ(product.has_value(), division.has_value()) << '"' << number << '"';
            // Both refused the text, so there is no value to compare; the round with the line
            // break still follows.
            if (!division)
                continue;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*product),
                      std::bit_cast<std::uint32_t>(*division))
                << '"' << number << "\" gives " << std::hexfloat << *product << " instead of "
                << *division;
            EXPECT_EQ(productPos - text.data(), divisionPos - text.data()) << '"' << number << '"';
        }
    };
    std::mt19937_64 random(37);
    for (int i = 0; i < 200000; ++i) {
        expectSame(RandomNumberText(random));
        const float scale = std::ldexp(1.0f, static_cast<int>(random() % 60) - 30);
        // The shift leaves 23 random bits, as many as a Single stores behind its leading 1, so the
        // sum is exact and each Single in the range can come up.
        expectSame(
            NearHalfwayText(random, scale * (1 + static_cast<float>(random() >> 41) * 0x1p-23f)));
        if (HasFailure())
            return;
    }
}

// Mantissas over powers of ten whose product, rounded to a Single, is another Single than the
// quotient's 80-bit value rounded: found by search, so that the test holds such cases whatever
// the texts above meet.
TEST(StrToFloat, ProductWayFallsBackNearHalfwayPoints)
{
    using namespace strtofloat_detail;
    std::mt19937_64 random(41);
    int found = 0;
    for (int i = 0; i < 20'000'000 && found < 40; ++i) {
        // From 10^1 to 10^19; with fraction 0 there would be nothing to divide by.
        const int fraction = 1 + static_cast<int>(random() % 19);
        // Near a halfway point between Singles: the quotient of a Single's neighbours' midpoint.
        const float below = std::ldexp(1.0f + static_cast<float>(random() >> 41) * 0x1p-23f,
                                       static_cast<int>(random() % 40) - 20);
        // below is positive, so 2 * below lies above it and the neighbour taken is the next larger
        // Single.
        const Extended halfway
            = (static_cast<Extended>(below) + std::nextafter(below, 2 * below)) / 2;
        const Extended scaled = halfway * Pow10.Value[fraction];
        // Below 2^53 the mantissa converts to a double without rounding. At least 1 keeps the
        // unsigned mantissa from wrapping around when 1 is taken off it in the next step.
        if (!(scaled >= 1 && scaled < 0x1p53L))
            continue;
        const auto mantissa = static_cast<std::uint64_t>(std::llroundl(scaled)) + random() % 3 - 1;
        // A negative power of ten has no exact binary form, so the factor is already rounded
        // before the product is. Close to a halfway point that small error can move the result to
        // the other side, to the neighbouring Single.
        const auto product
            = static_cast<Single>(static_cast<double>(mantissa) * Pow10Negative.Value[fraction]);
        const auto reference
            = static_cast<Single>(static_cast<Extended>(mantissa) / Pow10.Value[fraction]);
        // Only mantissas on which the bare product goes wrong are of use here.
        if (product == reference)
            continue;
        ++found;
        const PlainDecimal plain {mantissa, fraction, false};
        // The bare product is known to be wrong for this mantissa, so PlainToSingleByProduct must
        // notice how near the halfway point is and get the quotient's value in another way.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlainToSingleByProduct(plain)),
                  std::bit_cast<std::uint32_t>(reference))
            << mantissa << " / 10^" << fraction;
    }
    // Makes sure that the search did meet 40 such mantissas, so that the check above has really
    // run.
    EXPECT_EQ(found, 40);
}

} // namespace
