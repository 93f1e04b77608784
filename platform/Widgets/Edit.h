#pragma once
// A one-line text edit whose OnChange follows every change of the text, typed or set in code.

#include "platform/Widgets/NotifyEvent.h"

#include <QLineEdit>

class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *Parent = nullptr);

    QString Text() const { return text(); }
    // Replaces the text; raises OnChange when it differs.
    void SetText(const QString &Value);

    TNotifyEvent OnChange;
};
