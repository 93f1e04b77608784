#pragma once
// The viewer's command line:
//
//   TKymo_Demo1 [FILE | --follow FILE | - | --udp PORT [--address A] | --csv FILE [--follow]]
//               [options] [--names a,b,c] [--memory SIZE] [--screenshot OUT.png]
//
// FILE is imported; --follow FILE imported and followed as it grows; "-" reads rows from
// standard input, --udp from datagrams to PORT on the loopback (or A). The first line of a
// stream names its channels unless --names does. --memory bounds the buffers of rows that keep
// coming (512M, 2G; MemoryBound.h). --csv: a delimited log (CsvArguments.h), imported and, with
// --follow, followed. With "-" or --udp, the options of a delimited log (without --csv) make
// the stream's rows delimited records: nothing arrives to detect them from before the first row
// is due, so --sep, --decimal and --time-format must be given, columns by number, and the
// stream has a header.

#include "shared/CsvArguments.h"
#include "shared/MemoryBound.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct TViewerArguments
{
    enum TSource {
        vsNone,   // an empty window
        vsFile,   // a log imported
        vsFollow, // a log imported and followed
        vsStdin,  // rows from standard input
        vsUdp,    // rows from UDP datagrams
        vsCsv     // a delimited log imported
    };
    TSource Source = vsNone;
    QString File;
    quint16 Port = 0;
    QHostAddress Address {QHostAddress::LocalHost};
    QStringList Names;                  // the channels of a stream given up front
    std::optional<std::int64_t> Memory; // --memory
    TCsvArguments Csv;
    bool FollowCsv = false;               // vsCsv: followed after its import
    std::optional<TCsvOptions> StreamCsv; // vsStdin, vsUdp: how delimited records read

    // Takes the arguments after the program's name (without --screenshot); false with Error set
    // when they are not understood or do not go together.
    bool Parse(const QStringList &Arguments, QString &Error);

    static QString Usage();

private:
    bool TakeCsv(QString &Error);
    bool TakeStreamCsv(QString &Error);
};
