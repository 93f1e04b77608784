#pragma once
// Where the data of a delimited log starts and what its channels are: the lines skipped, the
// header and the units row read from the file's first bytes, the options checked against them.

#include "log/CsvOptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <vector>

class TCsvLayout
{
public:
    // The layout of a file whose first bytes are Head (Whole: the whole file). Raises
    // EConvertError for a header that names no fields or options that do not fit the file
    // ("Time column 8 is beyond the 5 fields of the header"; texts count fields from 1). Without
    // a header the first data record tells the field count; without any record there are no
    // channels.
    TCsvLayout(std::string_view Head, const TCsvOptions &Options, bool Whole);

    // False when a record that tells the layout ran to the end of Head, which is not the whole
    // file: the layout of a longer head is needed (nothing else is then set).
    bool Complete() const { return FComplete; }

    int FieldCount = 0;          // fields of the header, or of the first record without one
    std::vector<int> Columns;    // the field of each channel
    QStringList Names;           // one per channel: the header's text, or "Column N"
    QStringList Units;           // one per channel, empty without a units row
    std::int64_t DataOffset = 0; // the byte where the data records start
    std::int64_t DataLine = 1;   // their first physical line, from 1
    std::int64_t Records = 0;    // records before the data (the header, the units row, blanks)
                                 // after the skipped lines

private:
    void Check(const TCsvOptions &Options, bool HasHeader) const;
    void ChooseColumns(const TCsvOptions &Options);

    bool FComplete = true;
};
