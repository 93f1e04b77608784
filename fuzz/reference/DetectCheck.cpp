/*
 * Holds a detector's proposal against rules instead of a second detector. CheckDetect gathers the
 * faults of the proposal's own numbers, those OptionFaults finds in its options, and a refusal by
 * the preview run with the same options. Faults are appended rather than returned at once, so one
 * message can name several.
 */
#include "fuzz/reference/DetectCheck.h"

#include "log/CsvDetector.h"
#include "log/CsvPreview.h"
#include "log/CsvTime.h"
#include "platform/Exception.h"

#include <set>
#include <sstream>

namespace {

// What is wrong with the options of a proposal of FieldCount fields, or "".
std::string OptionFaults(const TCsvOptions &o, int FieldCount)
{
    std::ostringstream out;
    const std::string separators = std::string(",;|\t ");
    if (o.Separator == '\0' || separators.find(o.Separator) == std::string::npos)
        out << " separator " << static_cast<int>(o.Separator);
    if (o.DecimalMark != '.' && o.DecimalMark != ',')
        out << " decimal mark " << static_cast<int>(o.DecimalMark);
    if (o.DecimalMark == o.Separator)
        out << " the decimal mark is the separator";
    if (o.SkipLines < 0)
        out << " skips " << o.SkipLines << " lines";
    // Without fields the time column is not judged here; CheckDetect reports a proposal that has a
    // time but no fields.
    const bool fields = FieldCount > 0;
    if (fields && (o.TimeColumn < 0 || o.TimeColumn >= FieldCount))
        out << " time field " << o.TimeColumn << " of " << FieldCount;
    // -1 stands for no date field, so any other negative number is a fault.
    if (o.DateColumn != -1
        && (o.DateColumn < 0 || o.DateColumn >= FieldCount || o.DateColumn == o.TimeColumn))
        out << " date field " << o.DateColumn << " of " << FieldCount;
    if (o.DateColumn != -1 && o.TimeFormat != TTimeFormat::Iso
        && o.TimeFormat != TTimeFormat::Pattern)
        out << " a date field with time format " << static_cast<int>(o.TimeFormat);
    std::set<int> seen;
    for (const int c : o.Columns) {
        // The insert comes last, so it also catches repeats: with 3 fields, time in 0 and no date,
        // columns 1, 1 report the second 1.
        if (c < 0 || c >= FieldCount || c == o.TimeColumn || c == o.DateColumn
            || !seen.insert(c).second)
            out << " value field " << c << " of " << FieldCount;
    }
    if (o.TimeFormat == TTimeFormat::Pattern) {
        try {
            // Built only for what its constructor throws; the parser itself is dropped at once.
            TTimeParser(o.TimeFormat, o.DecimalMark, o.ElapsedStart, o.TimePattern);
        } catch (const EConvertError &e) {
            out << " pattern " << e.Message().toStdString();
        }
    }
    return out.str();
}

} // namespace

std::string CheckDetect(std::string_view Input)
{
    const TCsvProposal p = TCsvDetector::Detect(Input);
    std::ostringstream out;
    if (p.Confidence < 0 || p.Confidence > 100)
        out << " confidence " << p.Confidence;
    if (p.FieldCount < 0)
        out << " field count " << p.FieldCount;
    out << OptionFaults(p.Options, p.FieldCount);
    if (p.HasTime() && p.FieldCount == 0)
        out << " a time field among no fields";
    // What the proposal says must be readable as the import dialog shows it.
    const TCsvPreview preview = PreviewCsv(Input, p.Options);
    // The preview runs even for a proposal of no fields, but its refusal counts only when there
    // are fields to read.
    if (p.FieldCount > 0 && !preview.Error.isEmpty())
        out << " the preview refuses it: " << preview.Error.toStdString();
    const std::string faults = out.str();
    return faults.empty() ? faults
                          : "proposal for " + std::to_string(Input.size()) + " bytes:" + faults;
}
