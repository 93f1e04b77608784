/*
 * Stores each row an import hands over and notes calls that do not fit as texts in Faults, judged
 * by the channel count that SetChannelCount must have set before.
 */
#include "fuzz/reference/RecordingSink.h"

#include <cmath>

int TRecordingSink::SetChannelCount(int Count)
{
    Channels = Count;
    return Count - 1;
}

void TRecordingSink::SetChannelNames(const QStringList &Names)
{
    if (Names.size() != Channels)
        Faults << QStringLiteral("%1 names for %2 channels").arg(Names.size()).arg(Channels);
}

void TRecordingSink::AddRow(TDateTime Time, const Single *Values, int Stored)
{
    const auto row = static_cast<qsizetype>(Rows.size() + 1);
    if (Stored != Channels)
        Faults
            << QStringLiteral("row %1 stores %2 of %3 channels").arg(row).arg(Stored).arg(Channels);
    if (!std::isfinite(Time))
        Faults << QStringLiteral("row %1 has no time").arg(row);
    // A row with a fault is kept all the same; a negative Stored copies nothing.
    Rows.push_back({Time, std::vector<Single>(Values, Values + std::max(Stored, 0))});
}
