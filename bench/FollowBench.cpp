// Rows from a stream as a live source takes them: 100,000 rows of 20 channels (about 14 MB)
// through a pipe read on the event loop (standard input's source) and through UDP datagrams of
// ten rows on the loopback (the UDP source), beside the stream reader fed the same text whole,
// without a source. The first channel counts the rows, so that every run checks that none was
// lost or taken twice; counters give rows and samples per second, and the lost rows.
#include "log/LiveStdin.h"
#include "log/LiveUdp.h"
#include "log/LogSink.h"
#include "log/SemicolonFormat.h"
#include "log/StreamRowReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Rows = 100'000;
constexpr int Channels = 20;
constexpr int RowsPerDatagram = 10;
// Datagrams sent and not yet taken, at most: within what the system buffers on the loopback.
constexpr int DatagramsInFlight = 32;

const TSemicolonFormat Format(u'.');

// The header and each row's text, built once.
const std::vector<std::string> &RowTexts()
{
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> texts;
        std::string header = "Time;Seq";
        for (int c = 1; c < Channels; ++c)
            header += ";C" + std::to_string(c);
        texts.push_back(header + '\n');
        char field[32];
        for (int i = 0; i < Rows; ++i) {
            std::snprintf(field, sizeof field, "%.8f;%d", 45658.0 + i / 864000.0, i);
            std::string row = field;
            for (int c = 1; c < Channels; ++c) {
                std::snprintf(field, sizeof field, ";%.3f", ((i * 7 + c * 13) % 10007) * 0.01);
                row += field;
            }
            texts.push_back(row + '\n');
        }
        return texts;
    }();
    return rows;
}

std::string WholeText()
{
    std::string text;
    for (const std::string &row : RowTexts())
        text += row;
    return text;
}

// Counts the rows and checks the sequence in the first channel.
class SequenceSink final : public TLogSink
{
public:
    void SizeBuffers(std::int64_t) override { }
    int SetChannelCount(int Count) override { return Count - 1; }
    void SetChannelNames(const QStringList &) override { }
    void AddRow(TDateTime, const Single *Values, int Stored) override
    {
        if (Stored == Channels && Values[0] == static_cast<Single>(Next))
            ++Next;
        else
            ++OutOfOrder;
        Taken.store(Next + OutOfOrder, std::memory_order_release);
    }
    void Finish() override { }

    std::int64_t Next = 0;       // the sequence number expected next
    std::int64_t OutOfOrder = 0; // rows that were not the one expected
    std::atomic<std::int64_t> Taken {0};
};

void Report(benchmark::State &state, std::int64_t rows, std::int64_t lost)
{
    state.counters["rows/s"]
        = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["samples/s"]
        = benchmark::Counter(static_cast<double>(rows) * Channels, benchmark::Counter::kIsRate);
    state.counters["lost"] = static_cast<double>(lost);
}

// The reader alone: the text fed in pieces of 64 KB, as a pipe gives them.
void BM_StreamReader(benchmark::State &state)
{
    const std::string text = WholeText();
    std::int64_t rows = 0, lost = 0;
    for (auto _ : state) {
        SequenceSink sink;
        TStreamRowReader reader(sink, Format);
        for (std::size_t at = 0; at < text.size(); at += 65536)
            reader.Feed(std::string_view(text).substr(at, 65536));
        reader.Finish();
        rows += sink.Next;
        lost += Rows - sink.Next;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
    Report(state, rows, lost);
}
BENCHMARK(BM_StreamReader)->Unit(benchmark::kMillisecond)->UseRealTime();

// A writer thread writes the rows into a pipe; the event loop reads it through TLiveStdin.
void BM_StreamFromPipe(benchmark::State &state)
{
    const std::string text = WholeText();
    std::int64_t rows = 0, lost = 0;
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        SequenceSink sink;
        TStreamRowReader reader(sink, Format);
        TLiveStdin input(reader, fds[0]);
        bool ended = false;
        input.OnEnd = [&](const QString &) { ended = true; };
        input.Start();
        std::thread writer([&] {
            for (std::size_t at = 0; at < text.size();) {
                const ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
                if (n <= 0)
                    break;
                at += static_cast<std::size_t>(n);
            }
            ::close(fds[1]);
        });
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        writer.join();
        ::close(fds[0]);
        rows += sink.Next;
        lost += Rows - sink.Next;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
    Report(state, rows, lost);
}
BENCHMARK(BM_StreamFromPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sender thread sends datagrams of ten rows to the UDP source on the loopback, never more
// than DatagramsInFlight ahead of what was taken (a sender that waits out a lost datagram goes
// on after a second, and the loss shows in the counter).
void BM_StreamFromUdp(benchmark::State &state)
{
    std::vector<std::string> datagrams;
    const std::vector<std::string> &texts = RowTexts();
    for (int i = 1; i < static_cast<int>(texts.size()); i += RowsPerDatagram) {
        std::string datagram;
        for (int r = i; r < i + RowsPerDatagram && r < static_cast<int>(texts.size()); ++r)
            datagram += texts[static_cast<std::size_t>(r)];
        datagrams.push_back(std::move(datagram));
    }
    std::int64_t rows = 0, lost = 0;
    for (auto _ : state) {
        SequenceSink sink;
        TStreamRowReader reader(
            sink, Format,
            {QStringList(QStringLiteral("Seq")) + QStringList(Channels - 1, QStringLiteral("C")), 0,
             0, false});
        TLiveUdp udp(reader);
        udp.Listen(0);
        std::atomic<bool> sent {false};
        std::thread sender([&] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons(udp.Port());
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (std::size_t d = 0; d < datagrams.size(); ++d) {
                QElapsedTimer waited;
                waited.start();
                while (static_cast<std::int64_t>(d) * RowsPerDatagram
                               - sink.Taken.load(std::memory_order_acquire)
                           > DatagramsInFlight * RowsPerDatagram
                       && waited.elapsed() < 1000)
                    std::this_thread::yield();
                ::sendto(fd, datagrams[d].data(), datagrams[d].size(), 0,
                         reinterpret_cast<const sockaddr *>(&to), sizeof to);
            }
            ::close(fd);
            sent = true;
        });
        QElapsedTimer quiet;
        quiet.start();
        std::int64_t seen = 0;
        while (sink.Taken < Rows && (!sent || quiet.elapsed() < 1000)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (sink.Taken != seen) {
                seen = sink.Taken;
                quiet.start();
            }
        }
        sender.join();
        rows += sink.Next;
        lost += Rows - sink.Next;
    }
    Report(state, rows, lost);
}
BENCHMARK(BM_StreamFromUdp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
