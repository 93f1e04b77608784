#pragma once
// A horizontal scroll bar with the position semantics the programs rely on: the position is kept
// within Min..Max, every change of the stored position raises OnChange (also one caused by
// setting Min or Max), dragging the thumb reaches at most Max - PageSize + 1 while the arrows,
// clicks beside the thumb and code reach Max.

#include "platform/Exception.h"
#include "platform/Widgets/NotifyEvent.h"

#include <QScrollBar>

// A control property set to a value the control cannot take.
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

class TScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    // Min 0, Max 100, Position 0, PageSize 0, LargeChange 1, SmallChange 1.
    explicit TScrollBar(QWidget *Parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    int PageSize() const { return FPageSize; }
    int LargeChange() const { return pageStep(); }
    int SmallChange() const { return singleStep(); }

    // Each goes through SetParams with the other two values as they are.
    void SetMin(int Value);
    void SetMax(int Value);
    void SetPosition(int Value);

    // Raises EInvalidOperation "Scrollbar property out of range", changing nothing, when Max is
    // below Min or below PageSize. Otherwise stores the range, clamps Position into it and raises
    // OnChange when the stored position changed.
    void SetParams(int Position, int Min, int Max);

    // Moves the thumb to Value (kept within Min..Max) without raising OnChange: the bar shows a
    // position that was set elsewhere, with nothing to pass on.
    void Follow(int Value);

    // The thumb's length in positions; 0 to Max - Min + 1, else EInvalidOperation.
    void SetPageSize(int Value);
    // Steps of a click beside the thumb and of an arrow.
    void SetLargeChange(int Value) { setPageStep(Value); }
    void SetSmallChange(int Value) { setSingleStep(Value); }

    // The highest position that dragging the thumb reaches.
    int DragMax() const;

    TNotifyEvent OnChange;

private:
    void UserMoved(int value);
    void ShowPosition();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FPageSize = 0;
    bool FShowing = false; // the Qt value is being set from ours
};
