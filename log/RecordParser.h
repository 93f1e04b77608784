#pragma once
// The records of a data file: a header line naming the channels and data rows of a time stamp
// and one value per channel, all separated by ";" (no quoting: every ";" separates).
//
// Numbers follow the grammar of StrToFloat. Under a regional decimal separator other than a
// comma, every comma in a row counts as that separator (the row reads as if each comma had been
// replaced by it), so a file with decimal commas reads the same everywhere.

#include "platform/Types.h"
#include "platform/text/StrToFloat.h"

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
        ScanRow<true>(p, p + Row.size(), '\0', store);
    }

    // ParseRow for the row at Pos among Rows up to Last, rows that each end in a line break (and
    // hold no CR): the row ends at its break. Moves Pos behind that break. Spares the caller a
    // search for the break: the fields' own scan meets it.
    template<typename Store>
    void ParseRowAt(const char *&Pos, const char *Last, Store &&store) const
    {
        int stored = 0;
        const auto counted = [&](int chan, TDateTime time, Single value) {
            ++stored;
            store(chan, time, value);
        };
        const char *p = Pos;
        if (FFieldCount > 0 && ScanRow<false>(p, Last, '\n', counted) < 0) {
            Pos = p + 1;
            return;
        }
        // A failure, or no channels (whose rows end anywhere): the row alone, as ParseRow takes
        // it, without storing again what was stored.
        const auto *end = static_cast<const char *>(std::memchr(Pos, '\n', Last - Pos));
        end = end ? end : Last;
        ParseRow(std::string_view(Pos, static_cast<std::size_t>(end - Pos)),
                 [&](int chan, TDateTime time, Single value) {
                     if (stored-- <= 0)
                         store(chan, time, value);
                 });
        Pos = end == Last ? Last : end + 1;
    }

    // The field of Row that ParseRow would raise for (0 the time, i + 1 channel i); -1 when the
    // row reads. For telling where a row failed, after the fact.
    int FailingField(std::string_view Row) const
    {
        const auto ignore = [](int, TDateTime, Single) {};
        const char *p = Row.data();
        return ScanRow<false>(p, p + Row.size(), '\0', ignore);
    }

private:
    // Converts the row from p, which ends at the byte RowEnd (0: at end) after its last field, and
    // leaves p at that end. Answers -1; a failure raises (Raise) or answers the failing field's
    // index (0 the time, i + 1 channel i).
    template<bool Raise, typename Store>
    int ScanRow(const char *&p, const char *end, char RowEnd, Store &store) const
    {
        const char *start = p;
        const auto time = ScanDouble(p, end, FSeparator, FAlternative);
        if (!time || p == end || *p != ';')
            return Failed<Raise>(start, end, true, 0);
        const TDateTime t = *time;
        if (std::isinf(t)) [[unlikely]] // the grammar has no infinity: a finite overflow
            return Overflowed<Raise>(0);
        for (int i = 0; i < FFieldCount; ++i) {
            start = ++p;
            const auto value = ScanSingle(p, end, FSeparator, FAlternative);
            const bool last = i == FFieldCount - 1;
            const bool ended
                = last ? (RowEnd ? p != end && *p == RowEnd : p == end) : p != end && *p == ';';
            if (!value || !ended)
                return Failed<Raise>(start, end, !last, i + 1);
            if (std::isinf(*value)) [[unlikely]]
                return Overflowed<Raise>(i + 1);
            store(i, t, *value);
        }
        return -1;
    }
    template<bool Raise>
    int Failed(const char *start, const char *end, bool endsAtSeparator, int field) const
    {
        if constexpr (Raise)
            FailField(start, end, endsAtSeparator);
        return field;
    }
    template<bool Raise> static int Overflowed(int field)
    {
        if constexpr (Raise)
            RaiseOverflow();
        return field;
    }

    // Raises the error for the field from start: up to the next ";" when one must end it (the
    // empty text when none follows), else up to end.
    [[noreturn]] void FailField(const char *start, const char *end, bool endsAtSeparator) const;

    int FFieldCount;
    QChar FRegionalSeparator;
    char FSeparator;   // the regional separator as a byte (a comma when it has none)
    char FAlternative; // the comma when it is not the regional separator, else 0
};
