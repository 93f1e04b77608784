#pragma once
// The live demo's command line for rows from outside instead of the generators:
//   --stdin                        rows from standard input
//   --udp PORT [--address A]       rows from UDP datagrams on PORT of A (the loopback unless A)
//   --names a,b,c                  the channels' names: every line is a data row, no header
// Any other argument is left for the program (--screenshot and its file).

#include <QHostAddress>
#include <QString>
#include <QStringList>

enum class TLiveSource { Generator, Stdin, Udp };

struct TLiveArguments
{
    TLiveSource Source = TLiveSource::Generator;
    quint16 Port = 0; // Udp: 0 lets the system pick one
    QHostAddress Address = QHostAddress(QHostAddress::LocalHost);
    QStringList Names; // empty: the stream starts with its header

    // Reads the options out of Arguments (the program's name not among them). Answers false with
    // Error set for an option that is wrong, missing its value, or given without a source.
    bool Take(const QStringList &Arguments);
    QString Error;

    static QString Usage();
};
