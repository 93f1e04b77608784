#pragma once
// Which pixel columns of one curve hold values beyond its scale: above ScaleMax, below ScaleMin.
// The curve's reduction reports each point (or column extremes) it keeps, so the cost follows
// the plot width, not the number of samples. The flags keep their storage between curves.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

class OffScaleColumns
{
public:
    // Starts a curve on the columns Left .. Left + Width - 1 with the scale Min .. Max; every
    // column clear. An inverted scale marks nothing.
    void Begin(int Left, int Width, Single Min, Single Max);

    // Column X holds values from Smallest to Largest. NaN is off no scale and marks nothing;
    // columns outside the plot are ignored.
    void Note(int X, Single Largest, Single Smallest)
    {
        const std::int64_t c = static_cast<std::int64_t>(X) - FLeft;
        if (c < 0 || c >= static_cast<std::int64_t>(FAbove.size()))
            return;
        if (Largest > FMax) {
            FAbove[static_cast<std::size_t>(c)] = 1;
            FAny = true;
        }
        if (Smallest < FMin) {
            FBelow[static_cast<std::size_t>(c)] = 1;
            FAny = true;
        }
    }

    bool Any() const { return FAny; }
    // The columns flagged for: Width of the last Begin.
    std::size_t Columns() const { return FAbove.size(); }
    bool Above(int X) const { return Flag(FAbove, X); }
    bool Below(int X) const { return Flag(FBelow, X); }

    // Calls F(FirstX, LastX) for every run of neighbouring marked columns, left to right.
    template<typename F> void ForEachAboveRun(F &&f) const { ForEachRun(FAbove, f); }
    template<typename F> void ForEachBelowRun(F &&f) const { ForEachRun(FBelow, f); }

private:
    bool Flag(const std::vector<std::uint8_t> &Flags, int X) const
    {
        const std::int64_t c = static_cast<std::int64_t>(X) - FLeft;
        return c >= 0 && c < static_cast<std::int64_t>(Flags.size())
            && Flags[static_cast<std::size_t>(c)] != 0;
    }
    template<typename F> void ForEachRun(const std::vector<std::uint8_t> &Flags, F &f) const
    {
        const std::size_t n = Flags.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!Flags[i])
                continue;
            std::size_t j = i;
            while (j + 1 < n && Flags[j + 1])
                ++j;
            f(FLeft + static_cast<int>(i), FLeft + static_cast<int>(j));
            i = j;
        }
    }

    std::vector<std::uint8_t> FAbove;
    std::vector<std::uint8_t> FBelow;
    int FLeft = 0;
    Single FMin = 0;
    Single FMax = 0;
    bool FAny = false;
};
