#pragma once
// The record format of a log: how its header line names the channels and how a data row gives a
// time and one value per channel. The import reads any format through this; a format adds itself
// here, beside the others, without touching a window.

#include "platform/Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string_view>

class TLineReader;
class TRowSource;

// How far the conversion of a row got before it failed.
struct TRowFailure
{
    int Stored = 0; // channels that hold their value of the row
    int Field = -1; // the field that failed: 0 the time, i + 1 channel i
};

class TRecordFormat
{
public:
    virtual ~TRecordFormat() = default;

    // The channels that Header (the first line, decoded, without a byte-order mark) names, in
    // order; as many as every data row holds values.
    virtual QStringList ChannelNames(const QString &Header) const = 0;

    // Converts Row, a data row of ChannelCount channels, into Time and Values[0 .. ChannelCount-1].
    // Raises EConvertError or EOverflow with the message for the first field that fails; Failure
    // then tells how far it got, and Values holds the channels before that field.
    virtual void ParseRow(std::string_view Row, int ChannelCount, TDateTime &Time, Single *Values,
                          TRowFailure &Failure) const = 0;

    // The data rows that follow in Reader, at most MaxRows lines, converted in blocks that give
    // what ParseRow gives line by line. Reader must outlive the source. By default the lines are
    // read and converted one after another on the caller's thread.
    virtual std::unique_ptr<TRowSource> ReadRows(TLineReader &Reader, int ChannelCount,
                                                 std::int64_t MaxRows) const;

    // How a stream's lines make records (TStreamRowReader). By default every line is one: the
    // header is the first, every other a data row.
    //
    // Lines passed over before the header (or before the data, without a header).
    virtual int LinesBeforeHeader() const { return 0; }
    // Records after the header that are no data rows (a units row).
    virtual int RecordsAfterHeader() const { return 0; }
    // A record that is neither header nor data row (a blank one): passed over, not rejected.
    virtual bool IsBlank(std::string_view Record) const;
    // Takes Line, the next bytes of a record (a line of it or a part of one): whether the record
    // would go on past a line break after them. State carries what the format needs from one
    // call to the next, 0 at the record's start.
    virtual bool GoesOn(std::string_view Line, int &State) const;
};
