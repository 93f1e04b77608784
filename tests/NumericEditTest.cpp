// The numeric spin edit and the numeric display.
#include "QtPrinters.h"
#include "platform/Widgets/NumericText.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/text/Regional.h"

#include <QLineEdit>
#include <QTest>

#include "TestRegional.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// A one-decimal spin edit as the viewer's setup panel has them, counting its OnChange.
struct Spin
{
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
    int changes = 0;
};

// A number written with at least Decimals decimals under the decimal separator Sep.
template<typename Number> struct TextCase
{
    const char *Name;
    QChar Sep;
    Number Value;
    int Decimals;
    const char *Text;
};

template<typename Number, std::size_t N, typename Write>
void ExpectTexts(const TextCase<Number> (&cases)[N], Write write)
{
    for (const TextCase<Number> &c : cases) {
        SCOPED_TRACE(c.Name);
        const ScopedRegional regional(WithDecimalSeparator(c.Sep));
        EXPECT_EQ(write(c.Value, c.Decimals), QString::fromLatin1(c.Text));
    }
}

TEST(NumericText, WrittenWithDecimalsReadFromText)
{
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
    EXPECT_EQ(NumericValue(QString()), 0);
    EXPECT_EQ(NumericValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(NumericInputState(QStringLiteral("1,5e")), QValidator::Intermediate);
    EXPECT_EQ(NumericInputState(QStringLiteral("1x")), QValidator::Invalid);
    EXPECT_EQ(NumericInputState(QStringLiteral("-")), QValidator::Intermediate);
}

TEST(NumericText, SingleShownWithTheDecimalsItNeeds)
{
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
    for (Single v : {3.4028235e38f, -1.17549435e-38f, 0.7f, 123.456f, 20.402f, 2.01201f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(static_cast<Single>(NumericValue(SingleText(v, 1))), v) << "reads back";
    }
}

TEST(PBSuperSpin, WritingValueRaisesOnChangeOnlyWhenTheTextChanges)
{
    const ScopedRegional regional(WithDecimalSeparator(u'.'));
    Spin spin;
    EXPECT_EQ(spin.s.Text(), QString());
    EXPECT_EQ(spin.s.Value(), 0) << "an empty text reads as 0";
    spin.s.SetValue(20.402L);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("20.4"));
    EXPECT_EQ(spin.s.Value(), 20.4L) << "the value is what is shown";
    EXPECT_EQ(spin.changes, 1);
    spin.s.SetValue(20.43L);
    EXPECT_EQ(spin.changes, 1) << "same text";
    spin.s.SetValue(-3);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("-3.0"));
    EXPECT_EQ(spin.changes, 2);
    EXPECT_EQ(spin.s.AsInteger(), -3);
    spin.s.SetAsInteger(7);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("7.0"));
    EXPECT_EQ(spin.s.alignment() & Qt::AlignRight, Qt::AlignRight);
}

TEST(PBSuperSpin, TypingAndSpinningRaiseOnChange)
{
    const ScopedRegional regional(WithDecimalSeparator(u','));
    Spin spin;
    auto *edit = spin.s.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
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
    EXPECT_EQ(spin.changes, 6);
}

TEST(PBSuperSpin, LimitsWhenMaxValueIsAboveMinValue)
{
    Spin spin;
    spin.s.SetDecimals(0);
    spin.s.SetIncrement(1);
    spin.s.SetMinValue(0);
    spin.s.SetMaxValue(50);
    spin.s.SetValue(51);
    EXPECT_EQ(spin.s.Text(), QStringLiteral("50"));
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
    display.SetValue(50.04L);
    EXPECT_EQ(display.Text(), QStringLiteral("50.0"));
    EXPECT_EQ(display.Value(), 50);
    EXPECT_EQ(changes, 1);
    display.SetDisabledColor(clMoneyGreen);
    EXPECT_EQ(display.palette().color(QPalette::Disabled, QPalette::Base),
              QColor(0xC0, 0xDC, 0xC0));
}

} // namespace
