#include "log/LogFollower.h"

#include "log/LineReader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes read with one call.
constexpr std::size_t ReadBytes = std::size_t {1} << 20;

struct stat Status(int Fd)
{
    struct stat st
    {
    };
    if (::fstat(Fd, &st) != 0)
        throw EInOutError::FromErrno(errno);
    return st;
}

} // namespace

const QString TLogFollower::NoteShortened
    = QStringLiteral("The file was shortened: reading it again from its start.");
const QString TLogFollower::NoteReplaced
    = QStringLiteral("The file was replaced: following the new file.");
const QString TLogFollower::NoteDeleted
    = QStringLiteral("The file was deleted: following stopped.");
const QString TLogFollower::NoteHeaderChanged
    = QStringLiteral("The file's header names other channels: following stopped.");

TLogFollower::TLogFollower(TLogSink &Sink, const TRecordFormat &Format)
    : FSink(Sink)
    , FFormat(Format)
{
    FPoll.setInterval(PollMs);
    FAgain.setSingleShot(true);
    FAgain.setInterval(0);
    const auto wake = [this] { Wake(); };
    QObject::connect(&FPoll, &QTimer::timeout, &FPoll, wake);
    QObject::connect(&FAgain, &QTimer::timeout, &FAgain, wake);
    QObject::connect(&FWatcher, &QFileSystemWatcher::fileChanged, &FWatcher, wake);
    QObject::connect(&FWatcher, &QFileSystemWatcher::directoryChanged, &FWatcher, wake);
}

TLogFollower::~TLogFollower() = default;

void TLogFollower::Start(const QString &FileName, std::int64_t Lines)
{
    TStreamSetup setup;
    // The import's lines are read again to find where its rows ended, its header among them.
    setup.SkipRows = std::max<std::int64_t>(Lines - 1, 0);
    setup.SinkReady = Lines > 0;
    Begin(FileName, std::move(setup));
}

void TLogFollower::StartAfterRecords(const QString &FileName, std::int64_t Records,
                                     const QStringList &Names)
{
    TStreamSetup setup;
    setup.Names = Names;
    setup.SkipRows = Records;
    setup.SinkReady = true;
    Begin(FileName, std::move(setup));
}

void TLogFollower::Begin(const QString &FileName, TStreamSetup Setup)
{
    Stop();
    FFile = std::make_unique<TLineReader>(FileName);
    FFileName = FileName;
    FRead = 0;
    FReader = std::make_unique<TStreamRowReader>(FSink, FFormat, std::move(Setup));
    FReader->OnRejected = [this](const TRejectedRow &Row) {
        if (OnRejected)
            OnRejected(Row);
    };
    FRate = {};
    FClock.start();
    FMissing.invalidate();
    FBuffer.resize(ReadBytes);
    FWatcher.addPath(FileName);
    FWatcher.addPath(QFileInfo(FileName).absolutePath()); // tells of a file created anew
    FPoll.start();
    FAgain.start();
}

void TLogFollower::Stop()
{
    FPoll.stop();
    FAgain.stop();
    if (!FWatcher.files().isEmpty() || !FWatcher.directories().isEmpty())
        FWatcher.removePaths(FWatcher.files() + FWatcher.directories());
    FFile.reset();
}

std::int64_t TLogFollower::RejectedCount() const
{
    return FReader ? FReader->RejectedCount() : 0;
}

const std::vector<TRejectedRow> &TLogFollower::Rejected() const
{
    static const std::vector<TRejectedRow> none;
    return FReader ? FReader->Rejected() : none;
}

// What the file gained, then what became of its name once nothing more waits in it.
void TLogFollower::Wake()
{
    if (!Following())
        return;
    try {
        if (ReadAvailable())
            FAgain.start();
        else if (Following())
            CheckName();
    } catch (const std::exception &e) {
        // From the event loop: the failure ends the following, never the program.
        Stop();
        Note(QStringLiteral("Reading the file failed (%1): following stopped.")
                 .arg(QString::fromUtf8(e.what())));
    }
    const std::int64_t count = FRate.Count(FReader->Rows(), FClock.elapsed());
    if (count > 0 && OnRows)
        OnRows(count, FRate.Total());
}

// Feeds the reader what the open file holds beyond what was read, WakeBytes at most; true when
// that much was read and more may wait.
bool TLogFollower::ReadAvailable()
{
    const int fd = FFile->Handle();
    if (Status(fd).st_size < FRead) {
        FRead = 0;
        FReader->Restart();
        Note(NoteShortened);
    }
    for (std::size_t budget = WakeBytes; budget > 0;) {
        const ssize_t n = ::pread(fd, FBuffer.data(), std::min(budget, FBuffer.size()), FRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EInOutError::FromErrno(errno);
        if (n == 0)
            return false;
        FRead += n;
        budget -= static_cast<std::size_t>(n);
        FReader->Feed(std::string_view(FBuffer.data(), static_cast<std::size_t>(n)));
        if (FReader->HeaderChanged()) {
            Stop();
            Note(NoteHeaderChanged);
            return false;
        }
    }
    return true;
}

// The name may now be another file's (rotated) or nobody's (deleted, or between a rotation's
// rename and the new file).
void TLogFollower::CheckName()
{
    struct stat named
    {
    };
    if (::stat(QFile::encodeName(FFileName).constData(), &named) != 0) {
        if (!FMissing.isValid()) {
            FMissing.start();
        } else if (FMissing.elapsed() >= PollMs) {
            Stop();
            Note(NoteDeleted);
        }
        return;
    }
    FMissing.invalidate();
    const struct stat open = Status(FFile->Handle());
    if (named.st_ino == open.st_ino && named.st_dev == open.st_dev)
        return;
    std::unique_ptr<TLineReader> next;
    try {
        next = std::make_unique<TLineReader>(FFileName);
    } catch (const EInOutError &) {
        return; // not there or not readable yet: the next wake looks again
    }
    // The old file's rows are in (ReadAvailable found no more); a line it left open is no row.
    FFile = std::move(next);
    FRead = 0;
    FReader->Restart();
    if (FWatcher.files().contains(FFileName)) // it may still watch the old file under the name
        FWatcher.removePath(FFileName);
    FWatcher.addPath(FFileName);
    FAgain.start();
    Note(NoteReplaced);
}

void TLogFollower::Note(const QString &Text)
{
    if (OnNote)
        OnNote(Text);
}
