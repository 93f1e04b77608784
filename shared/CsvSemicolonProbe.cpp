/*
 * Tries a file's header and first data row with the semicolon format's own parser and takes an
 * exception from it as a refusal.
 */
#include "shared/CsvSemicolonProbe.h"

#include "log/FileText.h"
#include "log/LineReader.h"
#include "log/RecordFormat.h"
#include "log/SemicolonFormat.h"
#include "platform/Exception.h"

#include <vector>

bool SemicolonLogRefusesStart(const QString &FileName, QChar DecimalSeparator)
{
    try {
        TLineReader reader(FileName);
        std::string_view line;
        if (!reader.NextLine(line))
            return false;
        const TSemicolonFormat format(DecimalSeparator);
        const int channels = static_cast<int>(
            format.ChannelNames(DecodeFileText(WithoutByteOrderMark(line))).size());
        if (channels == 0)
            return true;
        // A header without a data row gives nothing to refuse.
        if (!reader.NextLine(line))
            return false;
        std::vector<Single> values(static_cast<std::size_t>(channels));
        TDateTime time = 0;
        TRowFailure failure;
        format.ParseRow(line, channels, time, values.data(), failure);
        return false;
    } catch (const EInOutError &) {
        // A file error is not a refusal, so this handler has to stay ahead of the wider one below.
        return false;
    } catch (const Exception &) {
        return true; // the first row does not convert
    }
}
