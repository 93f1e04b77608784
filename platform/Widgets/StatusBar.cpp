/*
 * Draws a row of framed text panels whose widths are worked out afresh from the texts, the font
 * and the bar's width whenever they are asked for. ShownWidths measures the texts and lets
 * FitPanelWidths divide the bar; painting, tool tips and ShownWidth all go through it. Nothing
 * derived is cached, so a changed text or width needs no more than update().
 */
#include "platform/Widgets/StatusBar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <algorithm>
#include <numeric>

namespace {

constexpr int TextMargin = 3;
constexpr int FrameGap = 2; // between a panel's frame and the next panel

long long Sum(const std::vector<int> &v)
{
    return std::accumulate(v.begin(), v.end(), 0LL);
}

} // namespace

std::vector<int> FitPanelWidths(const std::vector<int> &Widths, const std::vector<int> &Needed,
                                int Available)
{
    const std::size_t n = Widths.size();
    std::vector<int> shown(n);
    if (n == 0)
        return shown;
    // A negative width counts as 0. Being 64 bits wide, room also makes the products below 64-bit.
    const long long room = std::max(Available, 0);
    std::vector<int> wanted(n);
    for (std::size_t i = 0; i < n; ++i)
        wanted[i] = std::max(Widths[i], Needed[i]);
    const long long wantedSum = Sum(wanted);
    const long long neededSum = Sum(Needed);
    if (wantedSum <= room) {
        shown = wanted;
    } else if (neededSum <= room) {
        // Own widths 100 and 100, needs 40 and 60, room 150: the 50 spare pixels are shared over a
        // lack of 60 and 40, giving 70 and 80. The divisor is above 0, because wantedSum exceeds
        // room and neededSum does not.
        for (std::size_t i = 0; i < n; ++i)
            shown[i] = Needed[i]
                + static_cast<int>((wanted[i] - Needed[i]) * (room - neededSum)
                                   / (wantedSum - neededSum));
    } else {
        // Needs of 40 and 60 in 50 pixels become 20 and 30. neededSum is above room here and so
        // cannot be 0.
        for (std::size_t i = 0; i < n; ++i)
            shown[i] = static_cast<int>(Needed[i] * room / neededSum);
    }
    // The last panel takes the free space of the first case and the pixels lost to integer
    // division in the others: three needs of 50 in 100 pixels give 33 each, and the last becomes
    // 34.
    shown.back() += static_cast<int>(room - Sum(shown));
    return shown;
}

TStatusBar::TStatusBar(QWidget *Parent)
    : QWidget(Parent)
{
    // The height is fixed at sizeHint's, which follows the font.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TStatusBar::SetPanelWidths(const std::vector<int> &Widths)
{
    // The old texts go too, without a PanelTextChanged for them.
    FPanels.assign(Widths.size(), Panel {});
    for (std::size_t i = 0; i < Widths.size(); ++i)
        FPanels[i].Width = Widths[i];
    update();
}

int TStatusBar::PanelWidth(int Index) const
{
    return Index >= 0 && Index < PanelCount() ? FPanels[static_cast<std::size_t>(Index)].Width : 0;
}

int TStatusBar::ShownWidth(int Index) const
{
    return Index >= 0 && Index < PanelCount() ? ShownWidths()[static_cast<std::size_t>(Index)] : 0;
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
    // An unchanged text causes neither a repaint nor a signal, so repeated writes cost little.
    if (stored == Text)
        return;
    stored = Text;
    update(); // a longer text may move the panels after it
    emit PanelTextChanged(Index, Text);
}

QSize TStatusBar::sizeHint() const
{
    int width = 0;
    for (const Panel &p : FPanels)
        width += p.Width;
    return {width, fontMetrics().height() + 2 * TextMargin + 2};
}

std::vector<int> TStatusBar::ShownWidths() const
{
    std::vector<int> widths;
    std::vector<int> needed;
    for (const Panel &p : FPanels) {
        widths.push_back(p.Width);
        // Must match what TextRect takes off: 3 pixels on the left and 2 + 3 on the right. An
        // empty panel therefore still needs 8 pixels.
        needed.push_back(TextWidth(p.Text) + 2 * TextMargin + FrameGap);
    }
    return FitPanelWidths(widths, needed, width());
}

int TStatusBar::TextWidth(const QString &Text) const
{
    return Text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(Text) + 1;
}

QRect TStatusBar::TextRect(const QRect &PanelRect) const
{
    return PanelRect.adjusted(TextMargin, 1, -FrameGap - TextMargin, -1);
}

// Index is used unchecked and must name an existing panel.
QRect TStatusBar::PanelRect(int Index) const
{
    const std::vector<int> widths = ShownWidths();
    const int left = std::accumulate(widths.begin(), widths.begin() + Index, 0);
    return {left, 0, widths[static_cast<std::size_t>(Index)], height()};
}

bool TStatusBar::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The whole text of a panel whose text is cut short.
    const auto *help = static_cast<QHelpEvent *>(event);
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect panel = PanelRect(i);
        const QString &text = FPanels[static_cast<std::size_t>(i)].Text;
        // The same measure as in ShownWidths, so a panel given at least its needed width shows no
        // tip.
        if (panel.contains(help->pos()) && TextWidth(text) > TextRect(panel).width()) {
            // Passing the panel's rectangle makes Qt hide the tip once the mouse leaves that
            // panel.
            QToolTip::showText(help->globalPos(), text, this, panel);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int left = 0;
    // Fetched once for the whole paint; calling PanelRect for each panel would measure every text
    // again each time. The running left edge yields the same rectangles.
    const std::vector<int> widths = ShownWidths();
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect panel(left, 0, widths[static_cast<std::size_t>(i)], height());
        left += panel.width();
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = panel.adjusted(0, 1, -FrameGap, -1);
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect text = TextRect(panel);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(FPanels[static_cast<std::size_t>(i)].Text,
                                                  Qt::ElideRight, text.width()));
    }
}
