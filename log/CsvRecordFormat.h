#pragma once
// The records of a delimited log as a record format, for a log that is followed or arrives as a
// stream: the header names the channels as the import names them, a record converts as the
// import converts it (an empty field a NaN sample), a quoted field may hold line breaks, and the
// lines skipped, the units row and blank records are passed over.

#include "log/CsvLayout.h"
#include "log/CsvOptions.h"
#include "log/CsvRowConverter.h"
#include "log/RecordFormat.h"

#include <memory>
#include <optional>

class TCsvRecordFormat final : public TRecordFormat
{
public:
    // Records under Options, with the fields of Layout (an import's): a header read again must
    // name the same channels.
    TCsvRecordFormat(const TCsvOptions &Options, const TCsvLayout &Layout);
    // Records under Options whose fields the first header tells (a stream's).
    explicit TCsvRecordFormat(const TCsvOptions &Options);
    // The records of the file FileName, imported under Options, with the layout its first bytes
    // give now. Raises EInOutError when it cannot be read, EConvertError as TCsvLayout does.
    static std::unique_ptr<TCsvRecordFormat> ForFile(const QString &FileName,
                                                     const TCsvOptions &Options);

    // The channels of a log without a header (the format's own names for its fields), else
    // empty: the header is read again.
    QStringList GivenNames() const;

    // Raises EConvertError for a header that names no fields or does not fit the options.
    QStringList ChannelNames(const QString &Header) const override;
    void ParseRow(std::string_view Row, int ChannelCount, TDateTime &Time, Single *Values,
                  TRowFailure &Failure) const override;

    int LinesBeforeHeader() const override { return FOptions.SkipLines; }
    int RecordsAfterHeader() const override { return FOptions.HeaderRow && FOptions.UnitsRow; }
    bool IsBlank(std::string_view Record) const override;
    bool GoesOn(std::string_view Line, int &State) const override;

private:
    TCsvOptions FOptions;
    TCsvOptions FHeaderOptions; // the header record alone
    // The fields: an import's, or those of the first header of a stream, which fixes them.
    mutable std::optional<TCsvLayout> FLayout;
    mutable std::optional<TCsvRowConverter> FConverter;
};
