#pragma once
// How a channel's values map onto the plot's height: linearly between ScaleMin and ScaleMax, or
// by their decimal logarithm, so that data spanning decades shows equal ratios at equal
// distances. The mappings to pixels work on a value's coordinate: the value itself on a linear
// scale, its log10 on a log scale.

#include "platform/Types.h"

#include <QString>

#include <utility>
#include <vector>

class ValueScale
{
public:
    // Empty when Min .. Max can be drawn on a log scale, else the reason it cannot.
    static QString LogProblem(Extended Min, Extended Max);

    // Min .. Max, logarithmic when Log is asked for and LogProblem is empty, else linear.
    ValueScale(Extended Min, Extended Max, bool Log);

    bool IsLog() const { return FLog; }
    Extended Min() const { return FMin; }
    Extended Max() const { return FMax; }

    // The coordinate of V: V itself, or log10(V) on a log scale (-infinity there for V <= 0 or
    // NaN, which lie below every scale).
    Extended Coordinate(Extended V) const { return FLog ? LogCoordinate(V) : V; }
    static Extended LogCoordinate(Extended V);
    // The coordinates of Min and Max.
    Extended Low() const { return Coordinate(FMin); }
    Extended High() const { return Coordinate(FMax); }
    // Whether a curve is drawn through V: always on a linear scale; on a log one only above 0.
    bool Drawable(Extended V) const { return !FLog || V > 0; }
    // The value at Share of the scale's height (0 at Min, 1 at Max): the mapping's inverse.
    Extended ValueAt(Extended Share) const;
    // The ends (Min, Max) moved up by Share of the scale's height; a log scale moves by a ratio.
    std::pair<Extended, Extended> Shifted(Extended Share) const;
    // The ends with the range scaled by Factor around the value at Share of the height, which
    // stays where it is; on a log scale the range of coordinates is scaled.
    std::pair<Extended, Extended> ZoomedAround(Extended Share, Extended Factor) const;

    // The values of a log scale's labels and grid lines on PlotHeight pixels, at least
    // DistBetweenLabels apart, ascending, from Min (included) to below Max: every mantissa 1..9
    // of each decade where they fit, else 1, 2 and 5, else every decade, else every 2nd, 5th,
    // 10th ... decade. Empty on a linear scale, a plot without height or a distance below 1.
    std::vector<Extended> LogTicks(int PlotHeight, int DistBetweenLabels) const;

private:
    Extended FromCoordinate(Extended C) const;

    Extended FMin;
    Extended FMax;
    bool FLog;
};
