#pragma once
// A numeric spin edit: Value is read by parsing the shown text, writing Value shows it with
// Decimals decimals and raises OnChange when the text changes; typing and the spin buttons
// (steps of Increment) change the text and raise OnChange too.

#include "platform/Types.h"
#include "platform/Widgets/NotifyEvent.h"

#include <QAbstractSpinBox>

class TPBSuperSpin : public QAbstractSpinBox
{
    Q_OBJECT

public:
    // Decimals 0, Increment 1, no limits, text right-justified and empty.
    explicit TPBSuperSpin(QWidget *Parent = nullptr);

    int Decimals() const { return FDecimals; }
    void SetDecimals(int Value) { FDecimals = Value; }
    Extended Increment() const { return FIncrement; }
    void SetIncrement(Extended Value) { FIncrement = Value; }
    // Limits of the spin buttons and of SetValue; none while MaxValue is not above MinValue.
    Extended MinValue() const { return FMinValue; }
    void SetMinValue(Extended Value) { FMinValue = Value; }
    Extended MaxValue() const { return FMaxValue; }
    void SetMaxValue(Extended Value) { FMaxValue = Value; }

    // The number the shown text reads as (0 for an empty text).
    Extended Value() const;
    void SetValue(Extended Value);
    // Value truncated toward zero, and the same write for an integer.
    int AsInteger() const;
    void SetAsInteger(int Value);

    QString Text() const;
    // Replaces the text; raises OnChange when it differs.
    void SetText(const QString &Value);

    TNotifyEvent OnChange;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    bool Limited() const { return FMaxValue > FMinValue; }

    int FDecimals = 0;
    Extended FIncrement = 1;
    Extended FMinValue = 0;
    Extended FMaxValue = 0;
};
