// The render command's rows from standard input: a stream read to its end (TStreamRowReader),
// apart from RenderCommand.cpp, whose delimited import lists its rejected rows in a type of the
// same name.
#include "render/RenderCommand.h"

#include "chart/Kymo.h"
#include "log/FollowChartSink.h"
#include "log/LineReader.h"
#include "log/SemicolonFormat.h"
#include "log/StreamRowReader.h"
#include "platform/Exception.h"
#include "platform/text/Regional.h"
#include "shared/MemoryBound.h"

#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

// Rows go into Chart block by block while the stream is still being read, so a false answer can
// leave it cleared or partly filled. Fd stays open for the caller to close.
bool ImportStream(TKymo &Chart, int Fd, const QStringList &Names, QString &Error,
                  QTextStream &Errors)
{
    TFollowChartSink<TKymo> sink(Chart, DefaultMemoryBound());
    sink.Clear();
    const TSemicolonFormat format(Regional().DecimalSeparator);
    TStreamSetup setup;
    setup.Names = Names;
    TStreamRowReader reader(sink, format, setup);
    std::vector<char> buffer(std::size_t {1} << 20);
    try {
        for (;;) {
            const ssize_t n = ::read(Fd, buffer.data(), buffer.size());
            // A signal can interrupt the read before a byte arrives; without the retry it would
            // end the import as an error.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw EInOutError::FromErrno(errno);
            if (n == 0)
                break;
            // A block may end in the middle of a row, and the next read overwrites the buffer this
            // view points into.
            reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
        // Reached only at end of input; a failed read jumps past it to the handler.
        reader.Finish();
    } catch (const Exception &e) {
        Error = QStringLiteral("standard input: ") + e.Message();
        return false;
    }
    const std::size_t shown = std::min<std::size_t>(reader.Rejected().size(), MaxRejectedShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const TRejectedRow &r = reader.Rejected()[i];
        // Column counts from 0, so 2 prints as "field 3: "; a negative one names no field.
        Errors << "render: standard input:" << r.Line << ": "
               << (r.Column >= 0 ? QStringLiteral("field %1: ").arg(r.Column + 1) : QString())
               << r.Reason << Qt::endl;
    }
    if (reader.RejectedCount() > 0)
        Errors << "render: standard input: " << reader.RejectedCount() << " rows rejected"
               << Qt::endl;
    if (sink.Dropped() > 0)
        Errors << "render: warning: standard input: " << sink.Dropped()
               << " oldest samples dropped to stay within memory" << Qt::endl;
    // Tested after the listing, so a stream whose rows were all rejected still shows why.
    if (reader.Rows() == 0) {
        Error = reader.Names().isEmpty() ? QStringLiteral("standard input: no header came")
                                         : QStringLiteral("standard input: no row was read");
        return false;
    }
    FitWindowToData(Chart);
    return true;
}
