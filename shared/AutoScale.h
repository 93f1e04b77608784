#pragma once
// Value scales chosen from a channel's extremes: the import's (×1.01 above, ×0.99 below) and the
// optimise button's (×1.1 / ×0.9). The factors widen away from the data: a negative extreme takes
// the other factor, so that -20 … -10 gets -20.2 … -9.9 rather than a scale that cuts both ends
// off. Products are taken in extended precision as for positive data, whose results stay the
// same, and kept within the float range so that a scale never overflows a Single.

#include "platform/Types.h"

#include <cfloat>
#include <cmath>

struct TScaleFactors
{
    Extended Wider;    // moves a positive maximum or a negative minimum away from zero
    Extended Narrower; // moves a positive minimum or a negative maximum towards zero
};

inline constexpr TScaleFactors ImportScaleFactors {1.01L, 0.99L};
inline constexpr TScaleFactors OptimizeScaleFactors {1.1L, 0.9L};

// Value within ±FLT_MAX (NaN passes unchanged).
inline Extended ClampToSingleRange(Extended Value)
{
    return std::fabs(Value) > FLT_MAX ? std::copysign(static_cast<Extended>(FLT_MAX), Value)
                                      : Value;
}

// The top of a scale for the largest value Max.
inline Extended ScaleTop(Extended Max, TScaleFactors Factors)
{
    return ClampToSingleRange(Max * (Max < 0 ? Factors.Narrower : Factors.Wider));
}

// The bottom of a scale for the smallest value Min.
inline Extended ScaleBottom(Extended Min, TScaleFactors Factors)
{
    return ClampToSingleRange(Min * (Min < 0 ? Factors.Wider : Factors.Narrower));
}

struct TSingleScale
{
    Single Max;
    Single Min;
};

// The scale an import gives a channel whose values run from Min to Max. Where the products
// leave no room between top and bottom (a constant 0, or a value too small for the factors to
// move it), the scale is the value ± 1, so that the curve still shows.
inline TSingleScale ImportScale(Single Max, Single Min)
{
    TSingleScale s {static_cast<Single>(ScaleTop(Max, ImportScaleFactors)),
                    static_cast<Single>(ScaleBottom(Min, ImportScaleFactors))};
    if (!(s.Max > s.Min) && Max == Min) {
        s.Max = static_cast<Single>(ClampToSingleRange(static_cast<Extended>(Max) + 1));
        s.Min = static_cast<Single>(ClampToSingleRange(static_cast<Extended>(Min) - 1));
    }
    return s;
}

// The scale "Fit values to window" gives values from Min to Max: the range made 1.05 times as
// wide about its middle, within the float range. Where that leaves no room (a single value) it
// is the import's scale for the value.
inline TSingleScale WindowFitScale(Single Max, Single Min)
{
    const Extended margin = (static_cast<Extended>(Max) - Min) * 0.025L;
    const TSingleScale s {static_cast<Single>(ClampToSingleRange(Max + margin)),
                          static_cast<Single>(ClampToSingleRange(Min - margin))};
    return s.Max > s.Min ? s : ImportScale(Max, Min);
}
