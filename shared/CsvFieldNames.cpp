/*
 * Names the fields of a log from its first record that is not blank, in field order, so a name's
 * place in the list is its field's index.
 */
#include "shared/CsvFieldNames.h"

#include "log/CsvRowReader.h"
#include "log/FileText.h"

QStringList CsvFieldNames(std::string_view Head, const TCsvOptions &Options)
{
    TCsvRowReader reader(Head, Options.Separator, Options.Quoting);
    reader.SkipLines(Options.SkipLines);
    TCsvRecord record;
    bool found = false;
    // With nothing but blank records, found stays false and the list is empty.
    while (!found && reader.Next(record))
        found = !record.Blank();
    QStringList names;
    if (!found)
        return names;
    for (std::size_t i = 0; i < record.Fields.size(); ++i) {
        const QString name
            = Options.HeaderRow ? DecodeFileText(record.Fields[i]).trimmed() : QString();
        names << (name.isEmpty() ? QStringLiteral("Column %1").arg(i + 1) : name);
    }
    return names;
}
