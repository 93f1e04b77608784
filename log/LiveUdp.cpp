/*
 * Drains a bound UDP socket in limited batches and feeds each datagram to the row reader. Both
 * readyRead and a zero-interval timer lead to Wake, which restarts the timer while datagrams still
 * wait, then reports the new rows. A failure goes to OnError and leaves the socket bound.
 */
#include "log/LiveUdp.h"

#include "log/LineReader.h"
#include "log/StreamRowReader.h"

#include <QVariant>

#include <algorithm>
#include <string_view>

namespace {

// Asked of the system for the datagrams that wait while the loop does other work; it may give
// less.
constexpr int ReceiveBufferBytes = 4 << 20;

} // namespace

TLiveUdp::TLiveUdp(TStreamRowReader &Reader)
    : FReader(Reader)
{
    FAgain.setSingleShot(true);
    FAgain.setInterval(0);
    const auto wake = [this] { Wake(); };
    QObject::connect(&FAgain, &QTimer::timeout, &FAgain, wake);
    QObject::connect(&FSocket, &QUdpSocket::readyRead, &FSocket, wake);
}

TLiveUdp::~TLiveUdp() = default;

void TLiveUdp::Listen(quint16 Port, const QHostAddress &Address)
{
    Stop();
    if (!FSocket.bind(Address, Port))
        throw EInOutError(QStringLiteral("Cannot listen on UDP port %1: %2")
                              .arg(Port)
                              .arg(FSocket.errorString()));
    // Set after the bind, since before it there is no system socket to take the option.
    FSocket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                            QVariant(ReceiveBufferBytes));
    FClock.start();
}

void TLiveUdp::Stop()
{
    FAgain.stop();
    FSocket.close();
}

void TLiveUdp::Wake()
{
    try {
        for (int i = 0; i < WakeDatagrams && FSocket.hasPendingDatagrams(); ++i) {
            const qint64 size = FSocket.pendingDatagramSize();
            // An empty datagram has size 0: the buffer still gets one byte, so data() points at
            // real storage.
            FBuffer.resize(static_cast<std::size_t>(std::max<qint64>(size, 1)));
            const qint64 n = FSocket.readDatagram(FBuffer.data(), size);
            if (n < 0)
                break;
            // Counted before the feed, so a datagram whose rows fail is included.
            ++FDatagrams;
            FReader.FeedDatagram(std::string_view(FBuffer.data(), static_cast<std::size_t>(n)));
        }
    } catch (const std::exception &e) {
        // From the event loop: the failure is told, the program goes on.
        if (OnError)
            OnError(QString::fromUtf8(e.what()));
    }
    // Qt does not signal readyRead again while datagrams are left unread, so the timer continues:
    // 2500 waiting are taken as 1024, 1024 and 452.
    if (FSocket.hasPendingDatagrams())
        FAgain.start();
    const std::int64_t count = FRate.Count(FReader.Rows(), FClock.elapsed());
    if (count > 0 && OnRows)
        OnRows(count, FRate.Total());
}
