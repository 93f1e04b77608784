/*
 * Keeps its own range and position and pushes them into the Qt scroll bar, which serves as display
 * and input. The property setters go through SetParams, and user moves arrive by valueChanged and
 * UserMoved and end there too. FShowing tells the two directions apart, so the bar's own writes
 * are not taken for user input.
 */
#include "platform/Widgets/ScrollBar.h"

#include "platform/app/Application.h"

#include <algorithm>

namespace {

[[noreturn]] void OutOfRange()
{
    throw EInvalidOperation(QStringLiteral("Scrollbar property out of range"));
}

} // namespace

TScrollBar::TScrollBar(QWidget *Parent)
    : QScrollBar(Qt::Horizontal, Parent)
{
    setSingleStep(1);
    setPageStep(1);
    ShowPosition();
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (!FShowing)
            Guarded([&] { UserMoved(value); });
    });
}

void TScrollBar::SetMin(int Value)
{
    SetParams(FPosition, Value, FMax);
}

void TScrollBar::SetMax(int Value)
{
    SetParams(FPosition, FMin, Value);
}

void TScrollBar::SetPosition(int Value)
{
    SetParams(Value, FMin, FMax);
}

void TScrollBar::Follow(int Value)
{
    FPosition = std::clamp(Value, FMin, FMax);
    ShowPosition();
}

void TScrollBar::SetParams(int Position, int Min, int Max)
{
    if (Max < Min || Max < FPageSize)
        OutOfRange();
    FMin = Min;
    FMax = Max;
    const int clamped = std::clamp(Position, Min, Max);
    const bool changed = clamped != FPosition;
    FPosition = clamped;
    ShowPosition();
    // Raised last, so that a handler already reads the new range and position.
    if (changed)
        RaiseEvent(OnChange, this);
}

void TScrollBar::SetPageSize(int Value)
{
    // Computed in 64 bits because FMax - FMin + 1 can exceed int; 0..100 accepts up to 101.
    if (Value < 0 || static_cast<long long>(Value) > static_cast<long long>(FMax) - FMin + 1)
        OutOfRange();
    FPageSize = Value;
}

int TScrollBar::DragMax() const
{
    if (FPageSize <= 0)
        return FMax;
    // For 0..100 and a page size of 10 this gives 91.
    return std::max(FMin, FMax - FPageSize + 1);
}

void TScrollBar::UserMoved(int value)
{
    if (isSliderDown())
        value = std::min(value, DragMax());
    if (value == FPosition) {
        ShowPosition(); // a drag held back at DragMax
        return;
    }
    SetPosition(value);
}

void TScrollBar::ShowPosition()
{
    FShowing = true;
    setRange(FMin, FMax);
    setValue(FPosition);
    FShowing = false;
}
