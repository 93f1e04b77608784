#pragma once
// A sink that keeps what an import gives it, for checks of the import: every row, whole, and
// the faults of the calls themselves (names that do not fit the channels, a row not whole).

#include "log/LogSink.h"

#include <QStringList>

#include <vector>

struct TStoredRow
{
    TDateTime Time = 0;
    std::vector<Single> Values;
};

class TRecordingSink final : public TLogSink
{
public:
    void SizeBuffers(std::int64_t) override { }
    int SetChannelCount(int Count) override;
    void SetChannelNames(const QStringList &Names) override;
    void AddRow(TDateTime Time, const Single *Values, int Stored) override;
    void Finish() override { ++Finished; }

    int Channels = 0;
    std::vector<TStoredRow> Rows;
    int Finished = 0;
    QStringList Faults;
};
