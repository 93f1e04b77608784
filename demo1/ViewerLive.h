#pragma once
// Rows that keep coming into the viewer's chart, on the event loop: a log followed after its
// import, or a stream of rows from standard input or UDP. The chart's buffers grow with them
// within a memory bound (TFollowChartSink); rows that cannot be read are listed and the rows go
// on. No window: the viewer shows what it tells.

#include "demo1/TRejectedRowsDialog.h"
#include "log/CsvOptions.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKymo;
class TLiveStdin;
class TLiveUdp;
class TLogFollower;
class TRecordFormat;
class TStreamRowReader;
template<typename Chart> class TFollowChartSink;

class TViewerLive
{
public:
    // Rows into Chart, whose buffers take at most MemoryBytes; Chart must outlive this object.
    TViewerLive(TKymo &Chart, std::int64_t MemoryBytes);
    ~TViewerLive();
    TViewerLive(const TViewerLive &) = delete;
    TViewerLive &operator=(const TViewerLive &) = delete;

    // Follows the semicolon log FileName, of which an import took Lines lines (header
    // included), its numbers under DecimalSeparator. Raises EInOutError when it cannot be opened.
    void Follow(const QString &FileName, std::int64_t Lines, QChar DecimalSeparator);
    // Follows the delimited log FileName read under Options, of which an import took Records
    // records after its header and units row (TCsvReport: DataLines + BlankLines). Raises
    // EInOutError when it cannot be opened, EConvertError when its header no longer fits.
    void FollowCsv(const QString &FileName, std::int64_t Records, const TCsvOptions &Options);
    // The streams' rows from the next ReadStream or ListenUdp on are delimited records under
    // Options, named by their header; none: semicolon rows (as before any call).
    void SetStreamCsv(const std::optional<TCsvOptions> &Options) { FStreamCsv = Options; }
    // Semicolon rows from the descriptor Fd (standard input: 0), or from UDP datagrams to Port of
    // Address, into the chart emptied first: the first line names the channels unless Names
    // does. Every channel is drawn once named. ListenUdp raises EInOutError when the port cannot
    // be had.
    void ReadStream(int Fd, const QStringList &Names, QChar DecimalSeparator);
    void ListenUdp(quint16 Port, const QHostAddress &Address, const QStringList &Names,
                   QChar DecimalSeparator);
    // No more rows; what was read stays.
    void Stop();

    bool Active() const;
    // The UDP port listened on (the one the system picked for 0), else 0.
    quint16 Port() const;
    std::int64_t Rows() const;
    std::int64_t RowsPerSecond() const;
    // Lines not stored, and the first of them.
    std::int64_t RejectedCount() const;
    std::vector<TRejectedRow> Rejected() const;
    // Samples dropped to stay within the memory bound.
    std::int64_t Dropped() const;
    std::int64_t MemoryBytes() const { return FMemoryBytes; }

    // After rows were stored.
    std::function<void()> OnRows;
    // What happened to the source (a followed file's fate, the end of a stream, a failure).
    std::function<void(const QString &Text)> OnNote;
    // A line was not stored.
    std::function<void()> OnRejected;

    static const QString NoteInputEnded;

private:
    void Reset(std::unique_ptr<TRecordFormat> Format);
    void Reset(QChar DecimalSeparator);
    void StartFollower();
    void Rows(std::int64_t Count);
    void StreamReader(const QStringList &Names);

    TKymo &FChart;
    const std::int64_t FMemoryBytes;
    std::unique_ptr<TFollowChartSink<TKymo>> FSink;
    std::unique_ptr<TRecordFormat> FFormat;
    std::optional<TCsvOptions> FStreamCsv;
    std::unique_ptr<TLogFollower> FFollower;
    std::unique_ptr<TStreamRowReader> FReader;
    std::unique_ptr<TLiveStdin> FStdin;
    std::unique_ptr<TLiveUdp> FUdp;
    bool FStreamDrawn = false; // the stream's channels were switched on
};
