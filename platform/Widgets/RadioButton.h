#pragma once
// One item of a radio group: a radio button with its own font colour and style, background
// colour and double-click event. Its check mark is set by the group alone.

#include "platform/Types.h"
#include "platform/Widgets/NotifyEvent.h"

#include <QRadioButton>

class TRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit TRadioButton(const QString &Caption, QWidget *Parent = nullptr);

    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    bool Bold() const { return font().bold(); }
    bool Italic() const { return font().italic(); }
    void SetFontStyle(bool Bold, bool Italic);
    // The background behind the button and its caption.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // Raised by a double-click on the button, after the click of its first press.
    TNotifyEvent OnDblClick;

protected:
    // The whole row is the item's, the blank right of its caption included, so that a click
    // there selects this item and a double-click there reaches this item's OnDblClick.
    bool hitButton(const QPoint &pos) const override;
    void nextCheckState() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TColor FFontColor = clWindowText;
    TColor FColor = clBtnFace;
};
