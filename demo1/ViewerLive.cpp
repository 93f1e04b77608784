/*
 * Feeds a chart from one source at a time: a followed log, a descriptor or UDP datagrams. Each
 * start method resets the previous source, builds the format, then the follower or the stream
 * reader, connects the callbacks and starts the source last. A follower is given the sink and the
 * format directly, while the two streams share FReader, which stands between them and the sink.
 * Arriving rows meet in Rows(Count), which raises OnRows; notes and rejected rows are passed on
 * through OnNote and OnRejected. The sink outlives the single sources and is reused by the next
 * one.
 */
#include "demo1/ViewerLive.h"

#include "chart/Kymo.h"
#include "log/CsvRecordFormat.h"
#include "log/FollowChartSink.h"
#include "log/LiveStdin.h"
#include "log/LiveUdp.h"
#include "log/LogFollower.h"
#include "log/SemicolonFormat.h"
#include "log/StreamRowReader.h"

const QString TViewerLive::NoteInputEnded = QStringLiteral("The input ended.");

TViewerLive::TViewerLive(TKymo &Chart, std::int64_t MemoryBytes)
    : FChart(Chart)
    , FMemoryBytes(MemoryBytes)
    , FSink(std::make_unique<TFollowChartSink<TKymo>>(Chart, MemoryBytes))
{
}

TViewerLive::~TViewerLive() = default;

// Sources go before the reader and the format they feed.
void TViewerLive::Reset(std::unique_ptr<TRecordFormat> Format)
{
    Stop();
    FStdin.reset();
    FUdp.reset();
    FFollower.reset();
    FReader.reset();
    FFormat = std::move(Format);
}

// A stream's format: delimited records when told so, else semicolon rows.
void TViewerLive::Reset(QChar DecimalSeparator)
{
    if (FStreamCsv)
        Reset(std::make_unique<TCsvRecordFormat>(*FStreamCsv));
    else
        Reset(std::make_unique<TSemicolonFormat>(DecimalSeparator));
}

void TViewerLive::Follow(const QString &FileName, std::int64_t Lines, QChar DecimalSeparator)
{
    Reset(std::make_unique<TSemicolonFormat>(DecimalSeparator));
    StartFollower();
    FFollower->Start(FileName, Lines);
}

void TViewerLive::FollowCsv(const QString &FileName, std::int64_t Records,
                            const TCsvOptions &Options)
{
    std::unique_ptr<TCsvRecordFormat> format = TCsvRecordFormat::ForFile(FileName, Options);
    // The names have to be taken before the move, which leaves format null.
    const QStringList names = format->GivenNames();
    Reset(std::move(format));
    StartFollower();
    FFollower->StartAfterRecords(FileName, Records, names);
}

void TViewerLive::StartFollower()
{
    FFollower = std::make_unique<TLogFollower>(*FSink, *FFormat);
    FFollower->OnRows = [this](std::int64_t Count, std::int64_t) { Rows(Count); };
    // The callbacks test OnNote and OnRejected when they run, not when they are connected, so the
    // owner may set them later or leave them unset. They capture this, which holds because this
    // object owns the follower.
    FFollower->OnNote = [this](const QString &Text) {
        if (OnNote)
            OnNote(Text);
    };
    FFollower->OnRejected = [this](const TRejectedRow &) {
        if (OnRejected)
            OnRejected();
    };
}

void TViewerLive::StreamReader(const QStringList &Names)
{
    // A stream starts with an emptied sink. The follow methods do not clear it, since they
    // continue after the lines or records already counted.
    FSink->Clear();
    // Lets Rows set up the channels once more for the new stream.
    FStreamDrawn = false;
    TStreamSetup setup;
    setup.Names = Names;
    FReader = std::make_unique<TStreamRowReader>(*FSink, *FFormat, setup);
    FReader->OnRejected = [this](const TRejectedRow &) {
        if (OnRejected)
            OnRejected();
    };
}

void TViewerLive::ReadStream(int Fd, const QStringList &Names, QChar DecimalSeparator)
{
    Reset(DecimalSeparator);
    StreamReader(Names);
    FStdin = std::make_unique<TLiveStdin>(*FReader, Fd);
    FStdin->OnRows = [this](std::int64_t Count, std::int64_t) { Rows(Count); };
    FStdin->OnEnd = [this](const QString &Error) {
        Rows(0); // the last line, which the end made a row, and the scales Finish set
        if (OnNote)
            OnNote(Error.isEmpty() ? NoteInputEnded : Error);
    };
    // Started only after the callbacks are connected, so that neither the first rows nor an early
    // end goes unreported.
    FStdin->Start();
}

void TViewerLive::ListenUdp(quint16 Port, const QHostAddress &Address, const QStringList &Names,
                            QChar DecimalSeparator)
{
    Reset(DecimalSeparator);
    StreamReader(Names);
    FUdp = std::make_unique<TLiveUdp>(*FReader);
    FUdp->OnRows = [this](std::int64_t Count, std::int64_t) { Rows(Count); };
    FUdp->OnError = [this](const QString &Error) {
        if (OnNote)
            OnNote(Error);
    };
    FUdp->Listen(Port, Address);
}

// Stops the sources without destroying them, so Rows and Rejected can still ask them afterwards;
// they go at the next Reset.
void TViewerLive::Stop()
{
    if (FFollower)
        FFollower->Stop();
    if (FStdin)
        FStdin->Stop();
    if (FUdp)
        FUdp->Stop();
}

bool TViewerLive::Active() const
{
    return (FFollower && FFollower->Following()) || (FStdin && FStdin->Reading())
        || (FUdp && FUdp->Listening());
}

quint16 TViewerLive::Port() const
{
    return FUdp && FUdp->Listening() ? FUdp->Port() : 0;
}

// Reset leaves no older source behind, so at most one of the three exists and the order of the
// tests does not matter. Before the first source the answer is 0.
std::int64_t TViewerLive::Rows() const
{
    if (FFollower)
        return FFollower->RowsRead();
    if (FStdin)
        return FStdin->Rows();
    return FUdp ? FUdp->Rows() : 0;
}

std::int64_t TViewerLive::RowsPerSecond() const
{
    if (FFollower)
        return FFollower->RowsPerSecond();
    if (FStdin)
        return FStdin->RowsPerSecond();
    return FUdp ? FUdp->RowsPerSecond() : 0;
}

// Both kinds of stream reject rows in the shared reader, so it answers for either; a follower
// keeps its own count.
std::int64_t TViewerLive::RejectedCount() const
{
    if (FFollower)
        return FFollower->RejectedCount();
    return FReader ? FReader->RejectedCount() : 0;
}

std::vector<TRejectedRow> TViewerLive::Rejected() const
{
    if (FFollower)
        return FFollower->Rejected();
    return FReader ? FReader->Rejected() : std::vector<TRejectedRow> {};
}

std::int64_t TViewerLive::Dropped() const
{
    return FSink->Dropped();
}

// A stream's channels are drawn as soon as they are named: nobody chose them in a dialog.
void TViewerLive::Rows(std::int64_t Count)
{
    // NoOfChan is the highest channel index, not a count: three channels give 2, hence the loop up
    // to and including it, and a negative value means there are none yet. FStreamDrawn limits this
    // to once per stream, so channels switched off later stay off. A followed log has no FReader
    // and keeps its channels as they are.
    if (FReader && !FStreamDrawn && FChart.NoOfChan() >= 0 && !FReader->Names().isEmpty()) {
        FStreamDrawn = true;
        FChart.BeginUpdate();
        FChart.ApplyPalette();
        for (int c = 0; c <= FChart.NoOfChan(); ++c)
            FChart.SetChanEnabled(c, true);
        FChart.EndUpdate();
    }
    // A count of 0 is passed on only for a descriptor, whose end calls Rows(0) to have the final
    // state shown; an empty batch from a follower or UDP raises nothing.
    if ((Count > 0 || FStdin) && OnRows)
        OnRows();
}
