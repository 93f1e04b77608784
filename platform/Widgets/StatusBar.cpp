#include "platform/Widgets/StatusBar.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace {

constexpr int TextMargin = 3;

} // namespace

TStatusBar::TStatusBar(QWidget *Parent)
    : QWidget(Parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TStatusBar::SetPanelWidths(const std::vector<int> &Widths)
{
    FPanels.assign(Widths.size(), Panel {});
    for (std::size_t i = 0; i < Widths.size(); ++i)
        FPanels[i].Width = Widths[i];
    update();
}

int TStatusBar::PanelWidth(int Index) const
{
    return Index >= 0 && Index < PanelCount() ? FPanels[static_cast<std::size_t>(Index)].Width : 0;
}

QString TStatusBar::PanelText(int Index) const
{
    return Index >= 0 && Index < PanelCount() ? FPanels[static_cast<std::size_t>(Index)].Text
                                              : QString();
}

void TStatusBar::SetPanelText(int Index, const QString &Text)
{
    if (Index < 0 || Index >= PanelCount())
        return;
    QString &stored = FPanels[static_cast<std::size_t>(Index)].Text;
    if (stored == Text)
        return;
    stored = Text;
    update(PanelRect(Index));
    emit PanelTextChanged(Index, Text);
}

QSize TStatusBar::sizeHint() const
{
    int width = 0;
    for (const Panel &p : FPanels)
        width += p.Width;
    return {width, fontMetrics().height() + 2 * TextMargin + 2};
}

QRect TStatusBar::PanelRect(int Index) const
{
    int left = 0;
    for (int i = 0; i < Index; ++i)
        left += FPanels[static_cast<std::size_t>(i)].Width;
    return {left, 0, PanelWidth(Index), height()};
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < PanelCount(); ++i) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = PanelRect(i).adjusted(0, 1, -2, -1);
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(frame.rect.adjusted(TextMargin, 0, -TextMargin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         FPanels[static_cast<std::size_t>(i)].Text);
    }
}
