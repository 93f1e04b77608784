/*
 * Connects one source of rows to the chart: the source feeds FReader, which stores rows through
 * FSink, and callbacks tell the owner what happened. The constructor makes either FUdp or FStdin,
 * and the other methods choose between them by testing FUdp. The owner sets its callbacks before
 * Start.
 */
#include "demo2/LiveFeed.h"

#include "log/LiveStdin.h"
#include "log/LiveUdp.h"

TLiveFeed::TLiveFeed(TKymo &Chart, const TLiveArguments &Arguments, int Fd)
    : FArguments(Arguments)
    , FFormat(u'.')
    , FSink(Chart)
    , FReader(FSink, FFormat, TStreamSetup {Arguments.Names, 0, 0, !Arguments.Names.isEmpty()})
{
    // Given names make the channels now, not with the first row: the list shows them at once.
    if (!Arguments.Names.isEmpty()) {
        // FSink.OnChannels is not set yet, so naming the channels here tells no owner; the form
        // calls LiveChannels itself once the feed exists.
        FSink.SetChannelCount(static_cast<int>(Arguments.Names.size()));
        FSink.SetChannelNames(Arguments.Names);
    } else {
        FSink.SetChannelCount(0); // no channel until the header names them
    }
    // The owner can set its OnChannels only after this constructor, so the lambda looks it up at
    // each call.
    FSink.OnChannels = [this] {
        if (OnChannels)
            OnChannels();
    };
    const auto rows = [this](std::int64_t, std::int64_t) { Stored(); };
    if (Arguments.Source == TLiveSource::Udp) {
        FUdp = std::make_unique<TLiveUdp>(FReader);
        FUdp->OnRows = rows;
        FUdp->OnError = [this](const QString &Error) { FError = Error; };
    } else {
        FStdin = std::make_unique<TLiveStdin>(FReader, Fd);
        FStdin->OnRows = rows;
        FStdin->OnEnd = [this](const QString &Error) { End(Error); };
    }
}

// Defined here because the header only declares TLiveStdin and TLiveUdp, and deleting them needs
// the full types.
TLiveFeed::~TLiveFeed() = default;

void TLiveFeed::Start()
{
    if (FUdp)
        FUdp->Listen(FArguments.Port, FArguments.Address);
    else
        FStdin->Start();
}

void TLiveFeed::Stop()
{
    if (FUdp)
        FUdp->Stop();
    else
        FStdin->Stop();
}

std::int64_t TLiveFeed::RowsPerSecond() const
{
    return FUdp ? FUdp->RowsPerSecond() : FStdin->RowsPerSecond();
}

quint16 TLiveFeed::Port() const
{
    return FUdp && FUdp->Listening() ? FUdp->Port() : 0;
}

QString TLiveFeed::State() const
{
    QString source = FUdp ? QStringLiteral("UDP %1 port %2")
                                .arg(FArguments.Address.toString())
                                .arg(FUdp->Listening() ? FUdp->Port() : FArguments.Port)
                          : QStringLiteral("standard input");
    // An error hides the word "ended": End sets both, and the message says more.
    if (!FError.isEmpty())
        return source + QStringLiteral(": ") + FError;
    return FEnded ? source + QStringLiteral(" ended") : source;
}

void TLiveFeed::Stored()
{
    const bool first = !FScaled;
    if (first) {
        // Set once, so later rows leave a scale the user has changed alone.
        FScaled = true;
        FSink.FitScales();
    }
    if (OnRows)
        OnRows(first);
}

void TLiveFeed::End(const QString &Error)
{
    FEnded = true;
    FError = Error;
    if (OnEnd)
        OnEnd();
}
