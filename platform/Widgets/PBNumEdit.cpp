/*
 * Shows a number as text and keeps no other copy of it: the setters format into SetText, and the
 * getters parse what is shown. OnChange comes from textEdited for typing and from SetText for
 * code.
 */
#include "platform/Widgets/PBNumEdit.h"

#include "platform/Numeric.h"
#include "platform/Widgets/NumericText.h"
#include "platform/app/Application.h"
#include "platform/draw/Color.h"

#include <QValidator>

namespace {

// Lets through only what a number can be made of.
class NumericValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Intermediate text stays in the field, so a number can be typed step by step; only Invalid
    // input is refused.
    State validate(QString &input, int &) const override { return NumericInputState(input); }
};

} // namespace

TPBNumEdit::TPBNumEdit(QWidget *Parent)
    : QLineEdit(Parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new NumericValidator(this));
    connect(this, &QLineEdit::textEdited, this,
            [this] { Guarded([this] { RaiseEvent(OnChange, this); }); });
}

Extended TPBNumEdit::Value() const
{
    // The result carries the rounding of the display: after SetValue(1.26) with one decimal it is
    // 1.3.
    return NumericValue(text());
}

void TPBNumEdit::SetValue(Extended Value)
{
    SetText(NumericText(Value, FDecimals));
}

void TPBNumEdit::SetSingleValue(Single Value)
{
    SetText(SingleText(Value, FDecimals));
}

int TPBNumEdit::AsInteger() const
{
    return TruncInt(Value());
}

void TPBNumEdit::SetAsInteger(int Value)
{
    SetValue(Value);
}

void TPBNumEdit::SetText(const QString &Value)
{
    if (Value == text())
        return;
    setText(Value);
    setCursorPosition(0); // a long number shows its leading digits
    RaiseEvent(OnChange, this);
}

void TPBNumEdit::SetDisabledColor(TColor Value)
{
    FDisabledColor = Value;
    QPalette p = palette();
    // Only the Disabled group changes, so the enabled field keeps its background.
    p.setColor(QPalette::Disabled, QPalette::Base, ToQColor(Value));
    setPalette(p);
}
