/*
 * Turns each readable notice of a descriptor into a single read fed to the row reader. Start arms
 * the notifier, and each notice runs ReadOnce. End of input and failures both leave through End,
 * which stops the notices, finishes the reader, reports the last rows and then the outcome.
 */
#include "log/LiveStdin.h"

#include "log/LineReader.h"
#include "log/StreamRowReader.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::size_t ReadBytes = std::size_t {1} << 20;

} // namespace

TLiveStdin::TLiveStdin(TStreamRowReader &Reader, int Fd)
    : FReader(Reader)
    , FFd(Fd)
{
}

TLiveStdin::~TLiveStdin() = default;

void TLiveStdin::Start()
{
    if (Reading())
        return;
    FBuffer.resize(ReadBytes);
    FClock.start();
    FNotifier = std::make_unique<QSocketNotifier>(FFd, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                     [this] { ReadOnce(); });
}

void TLiveStdin::Stop()
{
    if (FNotifier) {
        FNotifier->setEnabled(false);
        // Releasing the pointer makes Reading() false at once, so Start can arm a new notifier
        // before the old one is deleted.
        FNotifier.release()->deleteLater(); // Stop may come from its own signal
    }
}

void TLiveStdin::ReadOnce()
{
    try {
        const ssize_t n = ::read(FFd, FBuffer.data(), FBuffer.size());
        if (n < 0) {
            // An interrupted or empty-handed read is no end: the notifier stays enabled and the
            // next notice tries again.
            if (errno != EINTR && errno != EAGAIN)
                End(EInOutError::FromErrno(errno).Message());
            return;
        }
        if (n == 0) {
            End(QString());
            return;
        }
        FReader.Feed(std::string_view(FBuffer.data(), static_cast<std::size_t>(n)));
        const std::int64_t count = FRate.Count(FReader.Rows(), FClock.elapsed());
        if (count > 0 && OnRows)
            OnRows(count, FRate.Total());
    } catch (const std::exception &e) {
        // From the event loop: the failure ends the input, never the program.
        End(QString::fromUtf8(e.what()));
    }
}

void TLiveStdin::End(const QString &Error)
{
    Stop();
    try {
        FReader.Finish();
    } catch (const std::exception &e) {
        // The reader's own failure is reported in place of Error, and OnEnd is still called once.
        if (OnEnd)
            OnEnd(QString::fromUtf8(e.what()));
        return;
    }
    // Counted again because Finish may itself store rows.
    const std::int64_t count = FRate.Count(FReader.Rows(), FClock.elapsed());
    if (count > 0 && OnRows)
        OnRows(count, FRate.Total());
    if (OnEnd)
        OnEnd(Error);
}
