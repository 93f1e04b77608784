#pragma once
// Writes channels of a chart (any type with TKymo's GetChanName, GetChanLastIdx and
// GetChanSample) as a data log in the viewer's own format: a header "Time;" and the
// channel names, then one row per time stamp, fields separated by ";" and numbers written with
// the given decimal separator. Every number is written with as few digits as let the viewer's
// import read back exactly the stored time (double) and value (Single).

#include "platform/Types.h"

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>

#include <vector>

class TLogWriter
{
public:
    explicit TLogWriter(QChar DecimalSeparator);

    // The shortest text of Value that the import reads back as the same double / Single.
    // Infinities and NaN have no text in the format; they are written as "inf" and "nan" and do
    // not read back.
    QString Number(double Value) const;
    QString Number(Single Value) const;

    // Writes the samples of Channels whose times lie in From..To (ends included). A row is
    // written for each slot of the first channel in the window that every channel holds at the
    // same time, so rows stored by one import come out whole. A ";" or line break in a name
    // becomes "," or a blank, as the format has no quoting. Answers the rows written.
    template<typename Chart>
    std::int64_t Write(QIODevice &Out, const Chart &Source, const std::vector<int> &Channels,
                       Extended From, Extended To) const;

private:
    static QString CleanName(QString Name);
    template<typename T> QString Shortest(T Value) const;

    char FSeparator;
};

template<typename Chart>
std::int64_t TLogWriter::Write(QIODevice &Out, const Chart &Source,
                               const std::vector<int> &Channels, Extended From, Extended To) const
{
    QString header = QStringLiteral("Time");
    for (int c : Channels)
        header += u';' + CleanName(Source.GetChanName(c));
    Out.write(header.toUtf8() + '\n');
    if (Channels.empty())
        return 0;
    const int first = Channels.front();
    std::int64_t rows = 0;
    QByteArray row;
    for (int slot = 0; slot <= Source.GetChanLastIdx(first); ++slot) {
        const TDateTime t = Source.GetChanSample(first, slot).Time;
        if (!(t >= From && t <= To))
            continue;
        row = Number(t).toLatin1();
        bool whole = true;
        for (int c : Channels) {
            const auto s = Source.GetChanSample(c, slot);
            whole = whole && slot <= Source.GetChanLastIdx(c) && s.Time == t;
            row += ';' + Number(s.Value).toLatin1();
        }
        if (!whole)
            continue;
        row += '\n';
        Out.write(row);
        ++rows;
    }
    return rows;
}
