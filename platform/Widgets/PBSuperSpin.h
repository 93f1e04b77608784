#pragma once
// A numeric spin edit: Value is read by parsing the shown text, writing Value shows it with
// Decimals decimals and raises OnChange when the text changes; typing and the spin buttons
// (steps of Increment) change the text and raise OnChange too. With ApplyOnCommit, typing
// raises OnChange only when the edit is committed. A typed text that is no number under the
// regional settings (ReadTypedNumber) is marked red with the reason as tool tip and raises no
// OnChange, so the setting keeps the last number typed.

#include "platform/Types.h"
#include "platform/Widgets/NotifyEvent.h"
#include "platform/Widgets/ProblemMark.h"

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
    // Shows a stored Single setting as it is (SingleText; the limits do not apply), so that
    // OnChange, when raised, writes back the same Single.
    void SetSingleValue(Single Value);
    // Value truncated toward zero, and the same write for an integer.
    int AsInteger() const;
    void SetAsInteger(int Value);

    QString Text() const;
    // Replaces the text; raises OnChange when it differs.
    void SetText(const QString &Value);

    // For a setting whose change rebuilds or reallocates, so that typing 10 over 6 never
    // applies 1 on the way: typed text raises OnChange only when the edit is committed (Enter,
    // the focus leaving; spin steps and writes in code apply at once as always). A committed
    // value beyond the limits is brought to the nearest one; a text that is no number goes back
    // to the last one applied.
    bool ApplyOnCommit() const { return FApplyOnCommit; }
    void SetApplyOnCommit(bool Value) { FApplyOnCommit = Value; }

    // Why the shown text is no number; empty when it is one.
    const QString &Problem() const { return FMark.Problem(); }

    TNotifyEvent OnChange;

    void stepBy(int steps) override;

protected:
    // The keypad's decimal key types the regional decimal separator, whichever of "." and ","
    // the keyboard's layout gives it.
    void keyPressEvent(QKeyEvent *event) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    bool Limited() const { return FMaxValue > FMinValue; }
    void MarkProblem();
    void Typed();
    void Commit();
    // Shows Value without raising OnChange.
    void Show(const QString &Value);

    int FDecimals = 0;
    Extended FIncrement = 1;
    Extended FMinValue = 0;
    Extended FMaxValue = 0;
    bool FApplyOnCommit = false;
    QString FAppliedText; // the text OnChange last went out for
    TProblemMark FMark;
};
