/*
 * Turns Position into a filled length in pixels and repaints when that length changes. Each setter
 * that can alter it measures the old length first, keeps FMin <= FPosition <= FMax, then passes
 * the old length to Refresh.
 */
#include "platform/Widgets/ProgressBar.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

TProgressBar::TProgressBar(QWidget *Parent)
    : QWidget(Parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TProgressBar::SetMin(int Value)
{
    const int old = FilledWidth();
    FMin = Value;
    // The range is mended before the clamp, which needs ordered bounds: SetMin(120) on a new bar
    // moves Max and Position to 120 as well.
    FMax = std::max(FMax, FMin);
    FPosition = std::clamp(FPosition, FMin, FMax);
    Refresh(old);
}

void TProgressBar::SetMax(int Value)
{
    const int old = FilledWidth();
    FMax = Value;
    FMin = std::min(FMin, FMax);
    FPosition = std::clamp(FPosition, FMin, FMax);
    Refresh(old);
}

void TProgressBar::SetPosition(int Value)
{
    const int clamped = std::clamp(Value, FMin, FMax);
    if (clamped == FPosition)
        return;
    const int old = FilledWidth();
    FPosition = clamped;
    Refresh(old);
}

int TProgressBar::FilledWidth() const
{
    const int inner = std::max(width() - 2, 0);
    if (FMax <= FMin)
        return 0;
    // Widened so that neither the differences nor the product overflow an int. At width 152 the
    // inside is 150, and 50 of 0..100 fills 75.
    const long long done = static_cast<long long>(FPosition) - FMin;
    return static_cast<int>(done * inner / (static_cast<long long>(FMax) - FMin));
}

void TProgressBar::Refresh(int oldFilled)
{
    if (FilledWidth() != oldFilled)
        update();
}

void TProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    painter.fillRect(QRect(1, 1, FilledWidth(), height() - 2),
                     palette().color(QPalette::Highlight));
}
