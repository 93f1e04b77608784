#pragma once
// A numeric display: the same Value semantics as the spin edit (read from the shown text,
// written with Decimals decimals, OnChange when the text changes), without spin buttons. While
// disabled its background is DisabledColor.

#include "platform/Types.h"
#include "platform/Widgets/NotifyEvent.h"

#include <QLineEdit>

class TPBNumEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Decimals 0, right-justified, empty.
    explicit TPBNumEdit(QWidget *Parent = nullptr);

    int Decimals() const { return FDecimals; }
    void SetDecimals(int Value) { FDecimals = Value; }

    Extended Value() const;
    // Shows Value with Decimals decimals; raises OnChange when the text changes.
    void SetValue(Extended Value);
    // Shows Value as SingleText does: as many decimals as it needs to read back unchanged.
    void SetSingleValue(Single Value);
    int AsInteger() const;
    void SetAsInteger(int Value);

    QString Text() const { return text(); }
    void SetText(const QString &Value);

    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor Value);

    TNotifyEvent OnChange;

private:
    int FDecimals = 0;
    TColor FDisabledColor = clBtnFace;
};
