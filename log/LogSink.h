#pragma once
// Where an import puts what it reads: a chart (TChartSink), or anything else that takes channels
// and rows of samples. The import calls these in this order: SizeBuffers, SetChannelCount,
// SetChannelNames, AddRow for every data row, Finish once the file is closed; a failure or a
// cancel ends the calls wherever it comes.

#include "platform/Types.h"

#include <QStringList>

#include <cstdint>

class TLogSink
{
public:
    virtual ~TLogSink() = default;

    // Room for Lines lines of samples per channel: the file's lines, header included, as the
    // first pass counted them.
    virtual void SizeBuffers(std::int64_t Lines) = 0;
    // Count channels, numbered from 0. Answers the highest channel number held then (-1 for
    // none), which the import reports.
    virtual int SetChannelCount(int Count) = 0;
    // The header's names, one per channel.
    virtual void SetChannelNames(const QStringList &Names) = 0;
    // The unit of each channel as a plain label (a log's units row), after the names; only for
    // logs that have units.
    virtual void SetChannelUnits(const QStringList &Units) { (void)Units; }
    // One data row: its time and the values of channels 0 .. Stored-1, which are every channel or
    // those before the field that failed.
    virtual void AddRow(TDateTime Time, const Single *Values, int Stored) = 0;
    // Every row is in and the file is closed.
    virtual void Finish() = 0;
};
