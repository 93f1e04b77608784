#include "chart/core/OffScaleColumns.h"

void OffScaleColumns::Begin(int Left, int Width, Single Min, Single Max)
{
    // An inverted scale (or a NaN end) has no "above" and "below" to speak of: nothing is marked.
    const bool ordered = Min <= Max;
    const std::size_t n = ordered && Width > 0 ? static_cast<std::size_t>(Width) : 0;
    FAbove.assign(n, 0);
    FBelow.assign(n, 0);
    FLeft = Left;
    FMin = Min;
    FMax = Max;
    FAny = false;
}
