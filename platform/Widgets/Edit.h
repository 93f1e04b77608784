#pragma once
// A one-line text edit whose OnChange follows every change of the text, typed or set in code.

#include "platform/Widgets/NotifyEvent.h"
#include "platform/Widgets/ProblemMark.h"

#include <QLineEdit>

class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *Parent = nullptr);

    QString Text() const { return text(); }
    // Replaces the text; raises OnChange when it differs.
    void SetText(const QString &Value);

    // Marks the text as one that cannot be used: red, with Message as the tool tip. An empty
    // Message takes the mark away and gives the field its own tool tip back.
    void SetProblem(const QString &Message);
    const QString &Problem() const { return FMark.Problem(); }

    TNotifyEvent OnChange;
    // Raised when the focus leaves the field for another control (not when the window or a
    // menu takes it).
    TNotifyEvent OnExit;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    TProblemMark FMark;
};
