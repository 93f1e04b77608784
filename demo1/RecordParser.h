#pragma once
// The records of a data file: a header line naming the channels and data rows of a time stamp
// and one value per channel, all separated by ";" (no quoting: every ";" separates).
//
// Numbers follow the grammar of StrToFloat. Under a regional decimal separator other than a
// comma, every comma in a row counts as that separator (the row reads as if each comma had been
// replaced by it), so a file with decimal commas reads the same everywhere.

#include "platform/StrToFloat.h"
#include "platform/Types.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <string_view>

class TRecordParser
{
public:
    // Rows of FieldCount channels under the decimal separator Separator.
    TRecordParser(int FieldCount, QChar Separator);

    // The channel names of a header: the texts after each ";", verbatim (the text before the
    // first ";" names the time column and is dropped). No ";" gives no channel.
    static QStringList ChannelNames(const QString &Header);

    int FieldCount() const { return FFieldCount; }

    // Converts one data row and calls Store(channel, time, value) for channels 0..FieldCount-1 in
    // order. The time field runs up to the first ";" (empty when there is none), channel i's
    // field up to the next ";" (empty when there is none), the last channel's to the end of the
    // row. Raises EConvertError quoting (MessageExcerpt) the first field that is not a number, or
    // EOverflow for a time beyond a double or a value beyond a Single; the channels before it
    // have been stored.
    template<typename Store> void ParseRow(std::string_view Row, Store &&store) const
    {
        const char *p = Row.data();
        const char *const end = p + Row.size();
        const char *start = p;
        auto time = ScanFloat(p, end, FSeparator, FAlternative);
        if (!time || p == end || *p != ';')
            FailField(start, end, true);
        const TDateTime t = ExtendedToDouble(*time);
        for (int i = 0; i < FFieldCount; ++i) {
            start = ++p;
            const auto value = ScanSingle(p, end, FSeparator, FAlternative);
            const bool last = i == FFieldCount - 1;
            if (!value || (last ? p != end : p == end || *p != ';'))
                FailField(start, end, !last);
            if (std::isinf(*value)) [[unlikely]] // the grammar has no infinity: a finite overflow
                RaiseOverflow();
            store(i, t, *value);
        }
    }

private:
    // Raises the error for the field from start: up to the next ";" when one must end it (the
    // empty text when none follows), else up to end.
    [[noreturn]] void FailField(const char *start, const char *end, bool endsAtSeparator) const;

    int FFieldCount;
    QChar FRegionalSeparator;
    char FSeparator;   // the regional separator as a byte (a comma when it has none)
    char FAlternative; // the comma when it is not the regional separator, else 0
};
