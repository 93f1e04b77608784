#include "chart/core/ValueScale.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// The mantissas of one decade's ticks, densest first, and the narrowest gap between two
// neighbours in decades (9 to 10, 5 to 10, 1 to 10).
struct TTickSet
{
    std::vector<int> Mantissas;
    Extended NarrowestGap;
};

const std::array<TTickSet, 3> &TickSets()
{
    static const std::array<TTickSet, 3> sets = {{
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1 - std::log10(9.0L)},
        {{1, 2, 5}, 1 - std::log10(5.0L)},
        {{1}, 1},
    }};
    return sets;
}

// Ticks this close to an end, in decades, count as on it: a float scale end of 0.001 lies a
// little above the tick 10^-3, which still belongs on the bottom edge.
constexpr Extended EndTolerance = 1e-6L;

// Decades between labelled decades when even one decade is narrower than the label distance:
// 2, 5, 10, 20, 50 ... , the first at least Needed.
int DecadeStride(Extended Needed)
{
    for (int base = 1;; base *= 10)
        for (int m : {2, 5, 10})
            if (m * base >= Needed || base > 1000)
                return m * base;
}

} // namespace

QString ValueScale::LogProblem(Extended Min, Extended Max)
{
    if (!(Min > 0))
        return QStringLiteral("ScaleMin must be above 0 for a log scale");
    if (!(Max > Min))
        return QStringLiteral("ScaleMax must be above ScaleMin for a log scale");
    if (!std::isfinite(Max))
        return QStringLiteral("ScaleMax must be finite for a log scale");
    return {};
}

ValueScale::ValueScale(Extended Min, Extended Max, bool Log)
    : FMin(Min)
    , FMax(Max)
    , FLog(Log && LogProblem(Min, Max).isEmpty())
{
}

Extended ValueScale::LogCoordinate(Extended V)
{
    if (!(V > 0))
        return -std::numeric_limits<Extended>::infinity();
    // log10 of a power of ten may miss its integer by an ulp (log10(1000) lies above 3), which
    // truncation to pixel rows would turn into a row: coordinates are rounded to 2^-40 decades,
    // far below a row and far above the error.
    constexpr Extended Grid = 0x1p40L;
    return std::round(std::log10(V) * Grid) / Grid;
}

Extended ValueScale::ValueAt(Extended Share) const
{
    return FromCoordinate(Low() + Share * (High() - Low()));
}

std::pair<Extended, Extended> ValueScale::Shifted(Extended Share) const
{
    const Extended shift = Share * (High() - Low());
    return {FromCoordinate(Low() + shift), FromCoordinate(High() + shift)};
}

std::pair<Extended, Extended> ValueScale::ZoomedAround(Extended Share, Extended Factor) const
{
    const Extended low = Low(), high = High();
    const Extended c = low + Share * (high - low);
    return {FromCoordinate(c - (c - low) * Factor), FromCoordinate(c + (high - c) * Factor)};
}

Extended ValueScale::FromCoordinate(Extended C) const
{
    return FLog ? std::pow(10.0L, C) : C;
}

std::vector<Extended> ValueScale::LogTicks(int PlotHeight, int DistBetweenLabels) const
{
    std::vector<Extended> ticks;
    if (!FLog || PlotHeight < 1 || DistBetweenLabels < 1)
        return ticks;
    const Extended low = Low(), high = High();
    const Extended pixelsPerDecade = PlotHeight / (high - low);
    const TTickSet *set = &TickSets().back();
    for (const TTickSet &s : TickSets())
        if (s.NarrowestGap * pixelsPerDecade >= DistBetweenLabels) {
            set = &s;
            break;
        }
    const int stride = pixelsPerDecade >= DistBetweenLabels
        ? 1
        : DecadeStride(DistBetweenLabels / pixelsPerDecade);
    // A float scale spans at most 84 decades, so the loop is short.
    for (auto decade = static_cast<int>(std::floor(low + EndTolerance)); decade < high; ++decade) {
        if (decade % stride != 0)
            continue;
        for (int m : set->Mantissas) {
            const Extended c = decade + std::log10(static_cast<Extended>(m));
            if (c >= low - EndTolerance && c < high - EndTolerance)
                ticks.push_back(m * std::pow(10.0L, decade));
        }
    }
    return ticks;
}
