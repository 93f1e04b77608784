#include "platform/Widgets/RadioGroup.h"

#include "platform/app/Application.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keeps a layout switched off while many buttons come or go: every button shown in or hidden
// from a visible group would otherwise lay the whole group out again at once, which makes a
// list of thousands of channels take seconds. The layout runs once afterwards.
class LayoutPause
{
public:
    explicit LayoutPause(QLayout *layout)
        : FLayout(layout)
    {
        FLayout->setEnabled(false);
    }
    ~LayoutPause()
    {
        FLayout->setEnabled(true);
        FLayout->invalidate();
    }
    LayoutPause(const LayoutPause &) = delete;
    LayoutPause &operator=(const LayoutPause &) = delete;

private:
    QLayout *FLayout;
};

} // namespace

TRadioGroup::TRadioGroup(const QString &Caption, QWidget *Parent)
    : TGroupBox(Caption, Parent)
    , FLayout(new QVBoxLayout(this))
{
    FLayout->setAlignment(Qt::AlignTop);
}

QString TRadioGroup::Item(int Index) const
{
    const TRadioButton *b = Buttons(Index);
    return b ? b->text() : QString();
}

void TRadioGroup::ClearItems()
{
    const LayoutPause pause(FLayout);
    for (TRadioButton *b : FButtons) {
        FLayout->removeWidget(b);
        b->hide();
        b->deleteLater(); // a handler of this very button may still be running
    }
    FButtons.clear();
    FItemIndex = -1;
}

void TRadioGroup::AddItem(const QString &Text)
{
    auto *b = new TRadioButton(Text, this);
    connect(b, &QAbstractButton::clicked, this,
            [this, b] { Guarded([this, b] { ButtonClicked(b); }); });
    FButtons.push_back(b);
    FLayout->addWidget(b);
    b->show();
}

void TRadioGroup::AddItems(const QStringList &Texts)
{
    const LayoutPause pause(FLayout);
    for (const QString &text : Texts)
        AddItem(text);
}

void TRadioGroup::SetItem(int Index, const QString &Text)
{
    if (TRadioButton *b = Buttons(Index))
        b->setText(Text);
}

TRadioButton *TRadioGroup::Buttons(int Index) const
{
    return Index >= 0 && Index < Count() ? FButtons[static_cast<std::size_t>(Index)] : nullptr;
}

void TRadioGroup::SetItemIndex(int Value)
{
    Value = std::clamp(Value, -1, Count() - 1);
    if (Value == FItemIndex)
        return;
    FItemIndex = Value;
    ShowSelection();
    if (Value >= 0)
        RaiseEvent(OnClick, this);
}

void TRadioGroup::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    Guarded([this] { RaiseEvent(OnDblClick, this); });
}

void TRadioGroup::ButtonClicked(TRadioButton *button)
{
    const auto it = std::find(FButtons.begin(), FButtons.end(), button);
    if (it == FButtons.end())
        return;
    SetItemIndex(static_cast<int>(it - FButtons.begin()));
}

void TRadioGroup::ShowSelection()
{
    for (int i = 0; i < Count(); ++i)
        FButtons[static_cast<std::size_t>(i)]->setChecked(i == FItemIndex);
}
