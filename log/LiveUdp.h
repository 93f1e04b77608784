#pragma once
// Rows from UDP datagrams, each holding one or more whole rows, converted by a TStreamRowReader
// on the caller's event loop. Listens on the loopback unless told another address: a port open
// to the network takes rows from anyone who can reach it.

#include "log/LiveRate.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <cstdint>
#include <functional>
#include <vector>

class TStreamRowReader;

class TLiveUdp
{
public:
    // Datagrams into Reader, which must outlive this object.
    explicit TLiveUdp(TStreamRowReader &Reader);
    ~TLiveUdp();
    TLiveUdp(const TLiveUdp &) = delete;
    TLiveUdp &operator=(const TLiveUdp &) = delete;

    // Listens on Port of Address (0: a port the system picks, Port() tells which). Raises
    // EInOutError ("Cannot listen on UDP port <p>: <reason>") when the port cannot be had.
    void Listen(quint16 Port, const QHostAddress &Address = QHostAddress(QHostAddress::LocalHost));
    // Takes no more datagrams; the reader is not finished (a datagram stream has no end).
    void Stop();
    bool Listening() const { return FSocket.state() == QAbstractSocket::BoundState; }
    quint16 Port() const { return FSocket.localPort(); }

    std::int64_t Datagrams() const { return FDatagrams; }
    std::int64_t Rows() const { return FRate.Total(); }
    std::int64_t RowsPerSecond() const { return FRate.PerSecond(FClock.elapsed()); }

    // Called after a wake that stored rows: Count of this wake, Total so far.
    std::function<void(std::int64_t Count, std::int64_t Total)> OnRows;
    // Called when taking a datagram failed (the sink's failure); listening goes on.
    std::function<void(const QString &Error)> OnError;

    // Datagrams taken at most per wake; more wait for the next one, after the loop's other events.
    static constexpr int WakeDatagrams = 1024;

private:
    void Wake();

    TStreamRowReader &FReader;
    QUdpSocket FSocket;
    QTimer FAgain;
    std::vector<char> FBuffer;
    QElapsedTimer FClock;
    TLiveRate FRate;
    std::int64_t FDatagrams = 0;
};
