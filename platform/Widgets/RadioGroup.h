#pragma once
// A radio group: a framed list of items, one radio button each, of which at most one is
// selected (ItemIndex, -1 for none).
//
// Clicking an item that is not selected selects it and raises OnClick; clicking the selected
// item or the group's own area raises nothing. Setting ItemIndex in code clamps it into
// -1..Count-1 and raises OnClick when the selection changes to an item. A double-click on the
// group's own area (frame, caption, the space between items) raises OnDblClick, which derived
// groups may publish; one on an item goes to that item's button.

#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/NotifyEvent.h"
#include "platform/Widgets/RadioButton.h"

#include <QString>
#include <QStringList>

#include <vector>

class QVBoxLayout;

class TRadioGroup : public TGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(const QString &Caption, QWidget *Parent = nullptr);

    int Count() const { return static_cast<int>(FButtons.size()); }
    QString Item(int Index) const;
    // Removes every item and its button; ItemIndex becomes -1 (no event).
    void ClearItems();
    // Adds an item and its button at the end.
    void AddItem(const QString &Text);
    // Adds an item and its button for each text, laying the group out once.
    void AddItems(const QStringList &Texts);
    // Changes the caption of an item's button only.
    void SetItem(int Index, const QString &Text);
    // The button of an item; nullptr outside 0..Count-1.
    TRadioButton *Buttons(int Index) const;

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);

    TNotifyEvent OnClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    TNotifyEvent OnDblClick;

private:
    void ButtonClicked(TRadioButton *button);
    void ShowSelection();

    QVBoxLayout *FLayout;
    std::vector<TRadioButton *> FButtons;
    int FItemIndex = -1;
};
