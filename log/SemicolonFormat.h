#pragma once
// The viewer's own log format (TRecordParser): a header "Time;" and the channel names, rows of a
// day number and one value per channel, every field separated by ";". Its rows are read and
// converted on a second thread (TRowBlockReader).

#include "log/RecordFormat.h"

#include <QChar>

class TSemicolonFormat final : public TRecordFormat
{
public:
    // Numbers under the decimal separator Separator (a comma always reads as one too).
    explicit TSemicolonFormat(QChar Separator);

    QStringList ChannelNames(const QString &Header) const override;
    void ParseRow(std::string_view Row, int ChannelCount, TDateTime &Time, Single *Values,
                  TRowFailure &Failure) const override;
    std::unique_ptr<TRowSource> ReadRows(TLineReader &Reader, int ChannelCount,
                                         std::int64_t MaxRows) const override;

private:
    QChar FSeparator;
};
