/*
 * Turns the head of a delimited file into its channels and the byte where its data starts. The
 * constructor does the work in file order: skipped lines, header, units row, data position and,
 * without a header, one data record for the field count. After that the options are checked
 * against the field count, and the channels are chosen and named. A head that cuts off one of
 * these records leaves FComplete false, and the caller builds a new layout from a longer head.
 */
#include "log/CsvLayout.h"

#include "log/CsvRowReader.h"
#include "log/FileText.h"
#include "platform/Exception.h"

namespace {

QString ColumnName(int Field)
{
    return QStringLiteral("Column %1").arg(Field + 1);
}

// Trimming leaves a field of blanks empty, so such a header field gets a "Column N" name.
QStringList Texts(const TCsvRecord &Record)
{
    QStringList texts;
    for (const std::string_view field : Record.Fields)
        texts << DecodeFileText(field).trimmed();
    return texts;
}

// Reads the records that tell the layout, each the next that is not blank.
class THeadRecords
{
public:
    THeadRecords(TCsvRowReader &Reader, bool Whole)
        : FReader(Reader)
        , FWhole(Whole)
    {
    }
    // The next record that is not blank; false at the end, or when it may go on beyond Head.
    bool Next()
    {
        while (FReader.Next(Record)) {
            // A record touching the end of a partial head may go on in the file, so it is neither
            // used nor counted in Read.
            if (Record.TextEnd && !FWhole) {
                Cut = true;
                return false;
            }
            ++Read;
            if (!Record.Blank())
                return true;
        }
        return false;
    }
    TCsvRecord Record;
    bool Cut = false;
    std::int64_t Read = 0; // records read, blank ones included

private:
    TCsvRowReader &FReader;
    const bool FWhole;
};

} // namespace

TCsvLayout::TCsvLayout(std::string_view Head, const TCsvOptions &Options, bool Whole)
{
    TCsvRowReader reader(Head, Options.Separator, Options.Quoting);
    reader.SkipLines(Options.SkipLines);
    THeadRecords head(reader, Whole);
    QStringList header;
    QStringList units;
    if (Options.HeaderRow) {
        if (!head.Next()) {
            FComplete = !head.Cut;
            if (FComplete)
                throw EConvertError(QStringLiteral("The file has no header to name its fields"));
            return;
        }
        header = Texts(head.Record);
        FieldCount = static_cast<int>(header.size());
    }
    // A file that ends before its units row is no error: units stays empty and each channel gets
    // an empty unit.
    if (Options.UnitsRow) {
        if (head.Next())
            units = Texts(head.Record);
        else if (head.Cut)
            FComplete = false;
    }
    if (!FComplete)
        return;
    // Taken before the look at the first data record below, which must still be read as data and
    // not counted in Records.
    DataOffset = static_cast<std::int64_t>(reader.Consumed());
    DataLine = reader.Line();
    Records = head.Read;
    if (!Options.HeaderRow) {
        if (head.Next())
            FieldCount = static_cast<int>(head.Record.Fields.size());
        else if (head.Cut)
            FComplete = false;
        if (!FComplete || FieldCount == 0)
            return;
    }
    Check(Options, Options.HeaderRow);
    ChooseColumns(Options);
    for (const int field : Columns) {
        // value() gives an empty text past the end of the list, which covers a file without a
        // header and a units row shorter than the header. An empty name for field 2 becomes
        // "Column 3".
        const QString name = header.value(field);
        Names << (name.isEmpty() ? ColumnName(field) : name);
        if (Options.UnitsRow)
            Units << units.value(field);
    }
}

void TCsvLayout::Check(const TCsvOptions &Options, bool HasHeader) const
{
    const QString fields
        = QStringLiteral("the %1 fields of the %2")
              .arg(FieldCount)
              .arg(HasHeader ? QStringLiteral("header") : QStringLiteral("first record"));
    const auto beyond = [&](int field) { return field < 0 || field >= FieldCount; };
    const auto fail = [&](const QString &what, int field) {
        throw EConvertError(
            QStringLiteral("%1 %2 is beyond %3").arg(what).arg(field + 1).arg(fields));
    };
    if (beyond(Options.TimeColumn))
        fail(QStringLiteral("Time column"), Options.TimeColumn);
    if (Options.DateColumn >= 0) {
        if (beyond(Options.DateColumn))
            fail(QStringLiteral("Date column"), Options.DateColumn);
        if (Options.DateColumn == Options.TimeColumn)
            throw EConvertError(QStringLiteral("The date column is the time column"));
        if (Options.TimeFormat != TTimeFormat::Iso && Options.TimeFormat != TTimeFormat::Pattern)
            throw EConvertError(
                QStringLiteral("A date column needs the time format iso or a pattern"));
    }
    for (const int field : Options.Columns)
        if (beyond(field))
            fail(QStringLiteral("Column"), field);
}

void TCsvLayout::ChooseColumns(const TCsvOptions &Options)
{
    // A given list is kept as it stands, with its order, its repeats and even the time field.
    Columns = Options.Columns;
    if (!Columns.empty())
        return;
    // With 5 fields, time 0 and date 1, the channels are fields 2, 3 and 4; a date of -1 matches
    // no field.
    for (int field = 0; field < FieldCount; ++field)
        if (field != Options.TimeColumn && field != Options.DateColumn)
            Columns.push_back(field);
}
