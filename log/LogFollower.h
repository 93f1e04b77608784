#pragma once
// Follows a log file as it grows, on the caller's event loop: after an import took its first
// lines, every whole row appended since is converted by the record format and handed to the
// sink, as the file's watcher tells of a change or, failing that, a poll every 100 ms finds one.
// A wake reads a few MB at most and goes on at once after the loop's other events.
//
// What may happen to the file is followed too: shortened below what was read (truncated in
// place), it is read again from its start, header and all; replaced under its name (rotated:
// renamed away and created anew), the new file is followed from its start once the old one's
// rows are in; deleted and not created again by the next poll, following stops and what was
// read stays. Each is told by a note (NoteShortened, NoteReplaced, NoteDeleted).

#include "log/LiveRate.h"
#include "log/StreamRowReader.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TLineReader;
class TLogSink;
class TRecordFormat;

class TLogFollower
{
public:
    // Rows into Sink, converted by Format; both must outlive the follower.
    TLogFollower(TLogSink &Sink, const TRecordFormat &Format);
    ~TLogFollower();
    TLogFollower(const TLogFollower &) = delete;
    TLogFollower &operator=(const TLogFollower &) = delete;

    // Follows FileName after an import that took its first Lines lines, header included (what
    // the import gave TLogSink::SizeBuffers): lines, not the file's length when the import ended,
    // since rows appended while it ran are not among its rows and come through the follower.
    // A last line that the import took without its break is passed over up to that break. With
    // 0 lines the header is still to come and sets the sink's channels up. Raises EInOutError
    // when the file cannot be opened or is no regular file.
    void Start(const QString &FileName, std::int64_t Lines);
    // Follows FileName after an import that took its first Records records after the lines
    // before its data (the format's: lines skipped, header, units row), rejected and blank ones
    // included, as a delimited import counts them. Names: the channels of a log without a
    // header, which the import set up; empty when it has one.
    void StartAfterRecords(const QString &FileName, std::int64_t Records, const QStringList &Names);
    // Follows no more; what was read stays in the sink, whose Finish is not called.
    void Stop();

    bool Following() const { return FFile != nullptr; }
    // Rows stored since Start, and during the last second.
    std::int64_t RowsRead() const { return FRate.Total(); }
    std::int64_t RowsPerSecond() const { return FRate.PerSecond(FClock.elapsed()); }
    // Lines not stored since Start; the first TStreamRowReader::MaxListed of them listed.
    std::int64_t RejectedCount() const;
    const std::vector<TRejectedRow> &Rejected() const;

    // Called after a wake that stored rows: Count of this wake, Total since Start.
    std::function<void(std::int64_t Count, std::int64_t Total)> OnRows;
    // Called with what happened to the file (one of the notes below, or a failure's text).
    std::function<void(const QString &Text)> OnNote;
    // Called with each line that was not stored.
    std::function<void(const TRejectedRow &Row)> OnRejected;

    static const QString NoteShortened;
    static const QString NoteReplaced;
    static const QString NoteDeleted;
    static const QString NoteHeaderChanged;

    static constexpr int PollMs = 100;                              // the fallback's interval
    static constexpr std::size_t WakeBytes = std::size_t {4} << 20; // read at most per wake

private:
    void Begin(const QString &FileName, TStreamSetup Setup);
    void Wake();
    bool ReadAvailable();
    void CheckName();
    void Note(const QString &Text);

    TLogSink &FSink;
    const TRecordFormat &FFormat;
    QString FFileName;
    std::unique_ptr<TLineReader> FFile; // the file followed: opened as an import opens it
    std::int64_t FRead = 0;             // bytes of it fed to the reader
    std::unique_ptr<TStreamRowReader> FReader;
    QFileSystemWatcher FWatcher;
    QTimer FPoll;
    QTimer FAgain; // the next wake at once, after the loop's other events
    QElapsedTimer FClock;
    QElapsedTimer FMissing; // since the name was first found missing; invalid while it is there
    TLiveRate FRate;
    std::vector<char> FBuffer;
};
