#pragma once
// Rows from a file descriptor read as its data arrive, by default the program's standard input
// (a pipe, a terminal, a file), converted by a TStreamRowReader on the caller's event loop.
//
// A socket notifier wakes the loop when the descriptor can be read, and each wake takes one read
// of at most 1 MB: a read after that notice never blocks, and the loop stays free between reads.
// A regular file always counts as readable, so it is read at the same pace until its end. The
// descriptor's flags are left as they are: it may be shared with the shell that started us.

#include "log/LiveRate.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TStreamRowReader;

class TLiveStdin
{
public:
    // Reads Fd into Reader, which must outlive this object; the descriptor is not closed.
    explicit TLiveStdin(TStreamRowReader &Reader, int Fd = 0);
    ~TLiveStdin();
    TLiveStdin(const TLiveStdin &) = delete;
    TLiveStdin &operator=(const TLiveStdin &) = delete;

    // Reading starts (on the caller's event loop).
    void Start();
    // Reading stops before the end of the input; the reader is not finished.
    void Stop();
    bool Reading() const { return FNotifier != nullptr; }

    std::int64_t Rows() const { return FRate.Total(); }
    std::int64_t RowsPerSecond() const { return FRate.PerSecond(FClock.elapsed()); }

    // Called after a read that stored rows: Count of this read, Total so far.
    std::function<void(std::int64_t Count, std::int64_t Total)> OnRows;
    // The input ended and the reader finished: Error is empty at the end of the input, else the
    // text of the read's failure.
    std::function<void(const QString &Error)> OnEnd;

private:
    void ReadOnce();
    void End(const QString &Error);

    TStreamRowReader &FReader;
    const int FFd;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::vector<char> FBuffer;
    QElapsedTimer FClock;
    TLiveRate FRate;
};
