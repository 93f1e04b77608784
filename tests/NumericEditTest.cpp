// The numeric spin edit and the numeric display.
#include "QtPrinters.h"
#include "platform/Widgets/NumericText.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/text/Regional.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "TestRegional.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace {

// A one-decimal spin edit as the viewer's setup panel has them, counting its OnChange.
struct Spin
{
    // The handler goes in after the setup calls, so changes counts what the test itself does to
    // the edit. It captures this, which ties it to the address of this one object.
    Spin()
    {
        s.SetDecimals(1);
        s.SetIncrement(0.1L);
        s.OnChange = [this](QObject *sender) {
            EXPECT_EQ(sender, &s);
            ++changes;
        };
    }
    TPBSuperSpin s;
    // Runs on from construction and is not reset, so the tests compare running totals.
    int changes = 0;
};

// A number written with at least Decimals decimals under the decimal separator Sep.
template<typename Number> struct TextCase
{
    const char *Name;
    QChar Sep;
    Number Value;
    // A lower limit where Single values are written (1.1851 with 1 keeps four decimals); the
    // Extended cases come out with exactly this many.
    int Decimals;
    const char *Text;
};

// The array is taken by reference so that N is deduced from the table. Write is called with the
// value and the decimals, and its result must compare with a QString.
template<typename Number, std::size_t N, typename Write>
void ExpectTexts(const TextCase<Number> (&cases)[N], Write write)
{
    for (const TextCase<Number> &c : cases) {
        SCOPED_TRACE(c.Name);
        // Lives for one round of the loop, so a case runs under its own separator and not under
        // that of the case before.
        const ScopedRegional regional(WithDecimalSeparator(c.Sep));
        EXPECT_EQ(write(c.Value, c.Decimals), QString::fromLatin1(c.Text));
    }
}

TEST(NumericText, WrittenWithDecimalsReadFromText)
{
    // 0.25 is exact in binary, so that case is a true tie: 0.3 shows rounding away from zero,
    // where rounding to even would give 0.2.
    const TextCase<Extended> cases[] = {
        {"rounds to one decimal", u'.', 20.402L, 1, "20.4"},
        {"half away from zero", u'.', 0.25L, 1, "0.3"},
        {"negative", u'.', -10, 1, "-10.0"},
        {"decimal comma", u',', 12.25L, 2, "12,25"},
        {"no decimals", u'.', 3.7L, 0, "4"},
        {"no thousands separator", u'.', 1234567.5L, 1, "1234567.5"},
    };
    ExpectTexts(cases, NumericText);
    const ScopedRegional comma(WithDecimalSeparator(u','));
    EXPECT_EQ(NumericValue(QStringLiteral("12,5")), 12.5L);
    // Empty text and text that is no number both come back as 0, so a caller that must tell them
    // apart from a typed 0 needs ReadTypedNumber.
    EXPECT_EQ(NumericValue(QString()), 0);
    EXPECT_EQ(NumericValue(QStringLiteral("abc")), 0);
    // Intermediate means the text may still grow into a number, as "1,5e" into "1,5e3" or "-" into
    // "-1". No further typing can rescue "1x", so it is Invalid.
    EXPECT_EQ(NumericInputState(QStringLiteral("1,5e")), QValidator::Intermediate);
    EXPECT_EQ(NumericInputState(QStringLiteral("1x")), QValidator::Invalid);
    EXPECT_EQ(NumericInputState(QStringLiteral("-")), QValidator::Intermediate);
}

TEST(NumericText, SingleShownWithTheDecimalsItNeeds)
{
    // Digits are chosen for the precision of a Single: widened to Extended, 1.1851f would show a
    // tail of further digits. 16777217 is 2^24 + 1, which a Single can't hold, so the literal
    // itself is already 16777216.
    const TextCase<Single> cases[] = {
        {"exchange rate", u'.', 1.1851f, 1, "1.1851"},
        {"exchange rate, decimal comma", u',', 1.8291f, 1, "1,8291"},
        {"small sensor value", u'.', 0.004f, 1, "0.004"},
        {"whole number keeps one decimal", u'.', 110.0f, 1, "110.0"},
        {"negative", u'.', -10.0f, 1, "-10.0"},
        {"negative temperature, decimal comma", u',', -12.35f, 1, "-12,35"},
        {"no decimals for a count", u'.', 4.0f, 0, "4"},
        {"float precision, not more", u'.', 16777217.0f, 1, "16777216.0"},
        {"too small for fixed notation", u'.', 1e-45f, 1, "1E-045"},
        {"small, still fixed", u'.', 2.5e-7f, 1, "0.00000025"},
    };
    ExpectTexts(cases, SingleText);
    const ScopedRegional comma(WithDecimalSeparator(u','));
    // The largest finite Single, the smallest normal one (negated) and fractions that have no
    // exact binary form.
    for (Single v : {3.4028235e38f, -1.17549435e-38f, 0.7f, 123.456f, 20.402f, 2.01201f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(static_cast<Single>(NumericValue(SingleText(v, 1))), v) << "reads back";
    }
}

// A point typed under a decimal comma was read as a thousands separator: "20.5" became 205.
TEST(NumericText, TypedNumbersNeverChangeMagnitude)
{
    // Grouping must be exact: one to three digits, then groups of three, all before the decimal
    // separator. Under a comma "1.000,5" is thus 1000.5 and "1.0000" is no number, while "1000,5"
    // passes because it has no groups at all.
    const struct
    {
        const char *Name;
        QChar Sep; // decimal separator; the other of "." and "," separates thousands
        const char *Text;
        std::optional<Extended> Value;
    } cases[] = {
        {"point under a decimal comma", u',', "20.5", std::nullopt},
        {"grouped thousands", u',', "1.000,5", 1000.5L},
        {"grouped millions, negative", u',', "-1.234.567", -1234567},
        {"ungrouped", u',', "1000,5", 1000.5L},
        {"group of four", u',', "1.0000", std::nullopt},
        {"group of two", u',', "12.34,5", std::nullopt},
        {"first group of four", u',', "1000.000", std::nullopt},
        {"nothing before the group", u',', ".500", std::nullopt},
        {"separator in the decimals", u',', "1,000.5", std::nullopt},
        {"separator in the exponent", u',', "1e1.000", std::nullopt},
        {"blanks around", u',', " 2.500 ", 2500},
        {"grouped under a decimal point", u'.', "1,000.5", 1000.5L},
        {"comma under a decimal point", u'.', "20,5", std::nullopt},
        {"empty reads as 0", u'.', "", 0},
        {"letters", u'.', "abc", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ScopedRegional regional(WithDecimalSeparator(c.Sep));
        const TTypedNumber read = ReadTypedNumber(QString::fromLatin1(c.Text));
        // An empty optional equals only another empty one, so a refused text can't pass for a 0
        // here.
        EXPECT_EQ(read.Value, c.Value);
        // A problem is given exactly when there is no value. Empty text counts as a number, 0, and
        // has no problem.
        EXPECT_EQ(read.Problem.isEmpty(), c.Value.has_value()) << read.Problem.toStdString();
        EXPECT_EQ(NumericValue(QString::fromLatin1(c.Text)), c.Value.value_or(0));
    }
    const ScopedRegional comma(WithDecimalSeparator(u','));
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("abc")).Problem,
              QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_TRUE(ReadTypedNumber(QStringLiteral("20.5")).Problem.contains(QStringLiteral("\",\"")))
        << "the reason names the decimal separator";
    EXPECT_EQ(NumericInputState(QStringLiteral("20.")), QValidator::Intermediate)
        << "a thousands separator may be typed";
    // Finnish: a comma for decimals, a no-break space between thousands; a point is neither.
    const ScopedRegional finnish(TRegionalSettings::FromLocale(QLocale(QLocale::Finnish)));
    EXPECT_EQ(NumericInputState(QStringLiteral("20.5")), QValidator::Intermediate)
        << "typable, so that it shows as no number rather than as 205";
    // Typable and readable are separate questions: the input state lets the point stand, and
    // reading the finished text refuses it.
    EXPECT_FALSE(ReadTypedNumber(QStringLiteral("20.5")).Value.has_value());
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("20,5")).Value, 20.5L);
}

TEST(PBSuperSpin, WritingValueRaisesOnChangeOnlyWhenTheTextChanges)
{
    const ScopedRegional regional(WithDecimalSeparator(u'.'));
    Spin spin;
    EXPECT_EQ(spin.s.Text(), QString());
    EXPECT_EQ(spin.s.Value(), 0) << "an empty text reads as 0";
    // The value is kept as its text: 20.402 is written as "20.4" and read back from there, so the
    // digits beyond the shown decimals are gone.
    spin.s.SetValue(20.402L);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("20.4"));
    EXPECT_EQ(spin.s.Value(), 20.4L) << "the value is what is shown";
    EXPECT_EQ(spin.changes, 1);
    // 20.43 also rounds to "20.4", so the text stays as it is and OnChange is not raised.
    spin.s.SetValue(20.43L);
    EXPECT_EQ(spin.changes, 1) << "same text";
    spin.s.SetValue(-3);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("-3.0"));
    EXPECT_EQ(spin.changes, 2);
    EXPECT_EQ(spin.s.AsInteger(), -3);
    spin.s.SetAsInteger(7);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("7.0"));
    // Masked because alignment() may carry vertical flags too.
    EXPECT_EQ(spin.s.alignment() & Qt::AlignRight, Qt::AlignRight);
}

TEST(PBSuperSpin, TypingAndSpinningRaiseOnChange)
{
    const ScopedRegional regional(WithDecimalSeparator(u','));
    Spin spin;
    // Typing goes to the line edit inside the spin edit, which is found as its child.
    auto *edit = spin.s.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // The texts on the way are "1", "12", "12," and "12,5"; a separator still waiting for its
    // decimals counts as a change too.
    QTest::keyClicks(edit, QStringLiteral("12,5"));
    EXPECT_EQ(spin.s.Text(), QStringLiteral("12,5"));
    EXPECT_EQ(spin.changes, 4) << "one per keystroke";
    EXPECT_EQ(spin.s.Value(), 12.5L);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(spin.s.Text(), QStringLiteral("12,5")) << "no letters";
    spin.s.stepBy(1);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("12,6"));
    spin.s.stepBy(-3);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("12,3"));
    // Four keystrokes, none for the refused letter, and one for either stepBy call: the step of -3
    // is a single change, not three.
    EXPECT_EQ(spin.changes, 6);
}

TEST(PBSuperSpin, TypedTextThatIsNoNumberIsMarkedAndNotApplied)
{
    const ScopedRegional regional(WithDecimalSeparator(u','));
    Spin spin;
    std::vector<Extended> applied;
    // Replaces the counting handler of Spin. It reads Value() inside the call, so the list holds
    // what a user of the edit would have applied.
    spin.s.OnChange = [&](QObject *) { applied.push_back(spin.s.Value()); };
    spin.s.setToolTip(QStringLiteral("own tip"));
    auto *edit = spin.s.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // The problem must not be empty, or an edit with neither tip nor problem would match on two
    // empty strings.
    const auto marked = [&] {
        return spin.s.palette().color(QPalette::Text) == QColor(Qt::red)
            && spin.s.toolTip() == spin.s.Problem() && !spin.s.Problem().isEmpty();
    };

    QTest::keyClicks(edit, QStringLiteral("20.5"));
    EXPECT_EQ(spin.s.Text(), QStringLiteral("20.5")) << "the point is kept, not dropped";
    // "2" and "20" are numbers and are applied; "20." and "20.5" are not and raise no OnChange.
    EXPECT_EQ(applied, (std::vector<Extended> {2, 20})) << "never 205";
    EXPECT_TRUE(marked());

    edit->clear();
    // Emptied after the edit is cleared, so that a value applied by the clearing itself doesn't
    // stay in the list.
    applied.clear();
    QTest::keyClicks(edit, QStringLiteral("1.000,5"));
    // Seven keystrokes give four values: "1", then nothing for "1.", "1.0" and "1.00", then
    // "1.000", "1.000," and "1.000,5".
    EXPECT_EQ(applied, (std::vector<Extended> {1, 1000, 1000, 1000.5L}));
    EXPECT_FALSE(marked());
    EXPECT_EQ(spin.s.toolTip(), QStringLiteral("own tip"));
    EXPECT_EQ(spin.s.Value(), 1000.5L);

    spin.s.SetValue(7); // a value set in code is a number: no mark
    // Puts the cursor behind "7,0", so that the point lands at the end.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("x.")); // the letter is refused, the point kept
    EXPECT_EQ(spin.s.Text(), QStringLiteral("7,0."));
    EXPECT_TRUE(marked());
    spin.s.SetValue(8);
    EXPECT_FALSE(marked());
}

// The keypad's decimal key gives "." or "," by the keyboard's layout; the edit types the
// regional separator either way.
TEST(PBSuperSpin, KeypadDecimalKeyTypesTheRegionalSeparator)
{
    for (const QChar sep : {u',', u'.'}) {
        const ScopedRegional regional(WithDecimalSeparator(sep));
        for (const Qt::Key key : {Qt::Key_Period, Qt::Key_Comma}) {
            Spin spin;
            // The keypad modifier is what sets these keys apart from the main keyboard's. They are
            // sent to the spin edit itself, not to its inner line edit.
            QTest::keyClick(&spin.s, Qt::Key_2, Qt::KeypadModifier);
            QTest::keyClick(&spin.s, key, Qt::KeypadModifier);
            QTest::keyClick(&spin.s, Qt::Key_5, Qt::KeypadModifier);
            EXPECT_EQ(spin.s.Text(), QStringLiteral("2") + sep + QStringLiteral("5"));
            EXPECT_EQ(spin.s.Value(), 2.5L);
            EXPECT_TRUE(spin.s.Problem().isEmpty());
        }
    }
}

// With no decimals the texts hold no separator, so no regional settings are needed.
TEST(PBSuperSpin, LimitsWhenMaxValueIsAboveMinValue)
{
    Spin spin;
    spin.s.SetDecimals(0);
    spin.s.SetIncrement(1);
    spin.s.SetMinValue(0);
    spin.s.SetMaxValue(50);
    spin.s.SetValue(51);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("50"));
    // Stepping obeys the same limit as SetValue: 50 + 1 stays at 50.
    spin.s.stepBy(1);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("50"));
    spin.s.SetValue(-4);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("0"));
}

TEST(PBNumEdit, SameValueSemantics)
{
    const ScopedRegional regional(WithDecimalSeparator(u'.'));
    TPBNumEdit display;
    display.SetDecimals(1);
    int changes = 0;
    display.OnChange = [&](QObject *) { ++changes; };
    display.SetValue(50);
    // 50.04 is shown as "50.0" like the 50 before it, so the value stays 50 and OnChange is not
    // raised again.
    display.SetValue(50.04L);
    EXPECT_EQ(display.Text(), QStringLiteral("50.0"));
    EXPECT_EQ(display.Value(), 50);
    EXPECT_EQ(changes, 1);
    display.SetDisabledColor(clMoneyGreen);
    EXPECT_EQ(display.palette().color(QPalette::Disabled, QPalette::Base),
              QColor(0xC0, 0xDC, 0xC0));
}

} // namespace
