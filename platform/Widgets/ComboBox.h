#pragma once
// A drop-down list: OnChange follows the user's choice; ItemIndex set in code raises nothing.

#include "platform/Widgets/NotifyEvent.h"

#include <QComboBox>

class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *Parent = nullptr);

    int ItemIndex() const { return currentIndex(); }
    // -1 or an index outside the list shows no item.
    void SetItemIndex(int Value);

    TNotifyEvent OnChange;
};
