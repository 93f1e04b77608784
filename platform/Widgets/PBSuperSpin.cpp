/*
 * Keeps the shown text as the only value and raises OnChange from three places: Typed for
 * keystrokes, Commit for the end of editing, and SetText for code and spin steps. Each first
 * records the text in FAppliedText, which Commit compares with and falls back on. ApplyOnCommit
 * decides whether Typed or Commit reports typing. Show changes the text without an event, and the
 * textChanged signal refreshes the problem mark whatever the source.
 */
#include "platform/Widgets/PBSuperSpin.h"

#include "platform/Numeric.h"
#include "platform/Widgets/NumericText.h"
#include "platform/app/Application.h"
#include "platform/text/Regional.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <optional>

TPBSuperSpin::TPBSuperSpin(QWidget *Parent)
    : QAbstractSpinBox(Parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setWrapping(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Guarded([this] { Typed(); }); });
    connect(this, &QAbstractSpinBox::editingFinished, this,
            [this] { Guarded([this] { Commit(); }); });
    connect(lineEdit(), &QLineEdit::textChanged, this,
            [this] { Guarded([this] { MarkProblem(); }); });
}

void TPBSuperSpin::MarkProblem()
{
    FMark.Set(this, ReadTypedNumber(Text()).Problem);
}

void TPBSuperSpin::Typed()
{
    MarkProblem(); // textEdited may come before textChanged
    if (FApplyOnCommit || !Problem().isEmpty())
        return;
    FAppliedText = Text();
    RaiseEvent(OnChange, this);
}

void TPBSuperSpin::Commit()
{
    if (!FApplyOnCommit)
        return;
    // An emptied edit (a cut) commits no 0: it goes back like any other text that is no number.
    const std::optional<Extended> typed
        = Text().trimmed().isEmpty() ? std::nullopt : ReadTypedNumber(Text()).Value;
    if (!typed) {
        // Restoring the text also clears the mark, through textChanged.
        Show(FAppliedText);
        return;
    }
    // With limits 1 to 10, a typed 25 becomes 10; if 10 was already applied, the next test ends
    // the commit without an event.
    if (Limited() && (*typed < FMinValue || *typed > FMaxValue))
        Show(NumericText(std::clamp(*typed, FMinValue, FMaxValue), FDecimals));
    if (Text() == FAppliedText)
        return;
    // Recorded before the event, so that a second commit during the handler, for instance when it
    // moves the focus, finds nothing new to report.
    FAppliedText = Text();
    RaiseEvent(OnChange, this);
}

void TPBSuperSpin::Show(const QString &Value)
{
    if (Value != Text())
        lineEdit()->setText(Value);
}

Extended TPBSuperSpin::Value() const
{
    return NumericValue(Text());
}

void TPBSuperSpin::SetValue(Extended Value)
{
    if (Limited())
        Value = std::clamp(Value, FMinValue, FMaxValue);
    SetText(NumericText(Value, FDecimals));
}

void TPBSuperSpin::SetSingleValue(Single Value)
{
    SetText(SingleText(Value, FDecimals));
}

int TPBSuperSpin::AsInteger() const
{
    return TruncInt(Value());
}

void TPBSuperSpin::SetAsInteger(int Value)
{
    SetValue(Value);
}

QString TPBSuperSpin::Text() const
{
    return lineEdit()->text();
}

void TPBSuperSpin::SetText(const QString &Value)
{
    if (Value == Text())
        return;
    lineEdit()->setText(Value);
    lineEdit()->setCursorPosition(0); // a long number shows its leading digits
    FAppliedText = Value;
    RaiseEvent(OnChange, this);
}

void TPBSuperSpin::stepBy(int steps)
{
    // Steps are negative downwards: from 2 with Increment 0.5, -3 gives 0.5. Unreadable text
    // counts as 0 here. The result goes through SetValue, so it is clamped and applied at once,
    // even with ApplyOnCommit.
    Guarded([&] { SetValue(Value() + steps * FIncrement); });
}

void TPBSuperSpin::keyPressEvent(QKeyEvent *event)
{
    const bool keypadDecimal = event->modifiers() & Qt::KeypadModifier
        && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    if (!keypadDecimal) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    const QChar separator = Regional().DecimalSeparator;
    // A copy of the event with the key and text replaced; it goes straight to the base class, so
    // it does not pass through this method again.
    QKeyEvent typed(event->type(), separator == u',' ? Qt::Key_Comma : Qt::Key_Period,
                    event->modifiers(), QString(separator), event->isAutoRepeat(), event->count());
    QAbstractSpinBox::keyPressEvent(&typed);
    // Qt looks at the original event, so it must carry the outcome of the copy.
    event->setAccepted(typed.isAccepted());
}

QAbstractSpinBox::StepEnabled TPBSuperSpin::stepEnabled() const
{
    if (!Limited())
        return StepUpEnabled | StepDownEnabled;
    // Typed text may lie outside the limits: with 0 to 10, a typed 50 leaves only the down button
    // enabled.
    const Extended v = Value();
    StepEnabled e = StepNone;
    if (v < FMaxValue)
        e |= StepUpEnabled;
    if (v > FMinValue)
        e |= StepDownEnabled;
    return e;
}

QValidator::State TPBSuperSpin::validate(QString &input, int &) const
{
    return NumericInputState(input);
}
