/*
 * Turns a split record into a time and one Single per channel, or into the column and reason of
 * its failure. There are two routes: ConvertPlain reads straight from the text by a plan of its
 * fields made at construction, and answers nullptr for whatever it does not take; Convert works on
 * the fields the row reader has split and is the one that explains a failure. A caller can
 * therefore try the plain route first and fall back to the general one from the same record start.
 */
#include "log/CsvRowConverter.h"
#include "log/CsvText.h"

#include "log/FileText.h"
#include "platform/text/StrToFloat.h"

#include <cmath>
#include <limits>

namespace {

using csvtext::Trimmed;

// Setting bit 0x20 folds ASCII case: 'N' is 0x4E and becomes 0x6E, 'n'.
bool IsNanText(std::string_view Text)
{
    return Text.size() == 3 && (Text[0] | 0x20) == 'n' && (Text[1] | 0x20) == 'a'
        && (Text[2] | 0x20) == 'n';
}

} // namespace

// FNumberTime asks FParser, so FParser must stay declared before it in the class. The plan is made
// in the body because it reads the other members.
TCsvRowConverter::TCsvRowConverter(const TCsvOptions &Options, const TCsvLayout &Layout)
    : FParser(Options.TimeFormat, Options.DecimalMark, Options.ElapsedStart, Options.TimePattern)
    , FColumns(Layout.Columns)
    , FFieldCount(Layout.FieldCount)
    , FTimeColumn(Options.TimeColumn)
    , FDateColumn(Options.DateColumn)
    , FDecimalMark(Options.DecimalMark)
    , FSeparator(Options.Separator)
    , FNumberTime(FParser.IsNumber())
{
    PlanPlainFields();
}

// Each early return leaves FPlainFields empty, which ConvertPlain takes as a refusal. With 4
// fields, the time in field 0 and channels in fields 1 and 3, the plan is {-2, 0, -1, 1}.
void TCsvRowConverter::PlanPlainFields()
{
    // A space is left out because a run of them separates only once, while the plain route steps
    // over exactly one separator byte.
    const bool plainSeparator
        = FSeparator == ',' || FSeparator == ';' || FSeparator == '\t' || FSeparator == '|';
    if (FDateColumn >= 0 || !plainSeparator || FSeparator == FDecimalMark || FTimeColumn < 0
        || FTimeColumn >= FFieldCount)
        return;
    std::vector<int> fields(static_cast<std::size_t>(FFieldCount), UnusedField);
    fields[static_cast<std::size_t>(FTimeColumn)] = TimeField;
    for (std::size_t c = 0; c < FColumns.size(); ++c) {
        const int column = FColumns[c];
        if (column < 0 || column >= FFieldCount
            || fields[static_cast<std::size_t>(column)] != UnusedField)
            return; // a field read twice goes the general way
        fields[static_cast<std::size_t>(column)] = static_cast<int>(c);
    }
    FPlainFields = std::move(fields);
}

const char *TCsvRowConverter::ConvertPlain(const char *First, const char *Last, TDateTime &Time,
                                           Single *Values) const
{
    if (FPlainFields.empty())
        return nullptr;
    // A line break at the end ends every number before it: most records of a piece cut behind
    // one.
    if (First < Last && (Last[-1] == '\n' || Last[-1] == '\r') && Last[-1] != FDecimalMark)
        return ConvertPlainFields<true>(First, Last, Time, Values);
    return ConvertPlainFields<false>(First, Last, Time, Values);
}

template<bool Ended>
const char *TCsvRowConverter::ConvertPlainFields(const char *First, const char *Last,
                                                 TDateTime &Time, Single *Values) const
{
    const char *p = First;
    for (std::size_t f = 0;; ++f) {
        const int holds = FPlainFields[f];
        if (holds >= 0) {
            // Nothing before the stop is an empty field, a gap; p stays on the stop for the
            // separator check below.
            if (p == Last || IsStop(*p)) {
                Values[holds] = std::numeric_limits<Single>::quiet_NaN();
            } else {
                const std::optional<Single> value
                    = ScanSingleByProduct<Ended>(p, Last, FDecimalMark);
                // An infinite value is refused too, so that Convert can report it as out of range
                // with the field's text.
                if (!value || !std::isfinite(*value))
                    return nullptr;
                Values[holds] = *value;
            }
        } else if (holds == TimeField && FNumberTime) {
            // The parser answers a reason on failure and nullptr on success, so a true condition
            // means failure.
            if (FParser.ParseNumberAt(p, Last, Time))
                return nullptr;
        } else {
            const char *const field = p;
            while (p < Last && !IsStop(*p))
                ++p;
            if (holds == TimeField
                && FParser.Parse(std::string_view(field, static_cast<std::size_t>(p - field)),
                                 Time))
                return nullptr;
        }
        // After the last planned field only a break or the end will do. Extra empty fields, as in
        // "1,2,," for a layout of two, are left to Convert, which accepts them.
        if (f + 1 == FPlainFields.size())
            return p == Last || *p == '\n' || *p == '\r' ? p : nullptr;
        // A break here means too few fields.
        if (p == Last || *p != FSeparator)
            return nullptr;
        ++p;
    }
}

bool TCsvRowConverter::Convert(const TCsvRecord &Record, TDateTime &Time, Single *Values,
                               TCsvFailure &Failure) const
{
    // This comes first because a malformed record's Fields stops at the failure and its count
    // would mislead.
    if (Record.Error) {
        Failure = {Record.ErrorField, QString::fromLatin1(Record.Error)};
        return false;
    }
    const int fields = static_cast<int>(Record.Fields.size());
    bool fits = fields == FFieldCount;
    // Surplus fields are allowed when all are empty: with 3 expected, "1,2,3,," has 5 fields and
    // fits, "1,2,3,,x" does not.
    if (fields > FFieldCount) {
        fits = true;
        for (int i = FFieldCount; i < fields && fits; ++i)
            fits = Record.Fields[static_cast<std::size_t>(i)].empty();
    }
    if (!fits) {
        Failure = {-1, QStringLiteral("%1 fields, %2 expected").arg(fields).arg(FFieldCount)};
        return false;
    }
    if (!ConvertTime(Record, Time, Failure))
        return false;
    for (std::size_t c = 0; c < FColumns.size(); ++c) {
        const std::string_view text = Record.Fields[static_cast<std::size_t>(FColumns[c])];
        if (!ConvertValue(text, Values[c])) {
            // ConvertValue leaves an infinity for a number too large for a Single, such as 1e50,
            // and NaN for other text; that selects the message.
            const bool number = std::isinf(Values[c]);
            return FailField(Failure, FColumns[c],
                             number ? "beyond the range of a Single" : "not a number", text);
        }
    }
    return true;
}

// With a date column, the two fields are joined in FDateTime, as "2024-01-02 03:04:05", and text
// becomes a view of that member. The buffer is shared by all calls though the method is const, so
// one converter must not run in two threads at once. A bad date is reported under the time column.
bool TCsvRowConverter::ConvertTime(const TCsvRecord &Record, TDateTime &Time,
                                   TCsvFailure &Failure) const
{
    std::string_view text = Record.Fields[static_cast<std::size_t>(FTimeColumn)];
    if (FDateColumn >= 0) {
        FDateTime.assign(Record.Fields[static_cast<std::size_t>(FDateColumn)]);
        FDateTime += ' ';
        FDateTime.append(text);
        text = FDateTime;
    }
    if (const char *why = FParser.Parse(text, Time))
        return FailField(Failure, FTimeColumn, why, text);
    return true;
}

// False for a text that is no number; Value is then infinite when it is a number beyond the
// range of a Single, else NaN.
bool TCsvRowConverter::ConvertValue(std::string_view Text, Single &Value) const
{
    if (Text.empty()) {
        Value = std::numeric_limits<Single>::quiet_NaN();
        return true;
    }
    const char *p = Text.data();
    const char *const end = p + Text.size();
    const std::optional<Single> value = ScanSingle(p, end, FDecimalMark);
    // The scan must use up the whole field: a number followed by other text is not accepted here.
    if (value && p == end) {
        Value = *value;
        return std::isfinite(*value);
    }
    const std::string_view trimmed = Trimmed(Text);
    Value = std::numeric_limits<Single>::quiet_NaN();
    return trimmed.empty() || IsNanText(trimmed); // blanks in quotes, or a missing value
}

// The result is always false, so that a caller can fail and return in one statement.
bool TCsvRowConverter::FailField(TCsvFailure &Failure, int Column, const char *Why,
                                 std::string_view Text)
{
    // The two-argument arg() fills both places at once, so a "%1" within the field's own text is
    // not replaced.
    Failure = {Column,
               QStringLiteral("%1: '%2'")
                   .arg(QString::fromLatin1(Why), MessageExcerpt(DecodeFileText(Text)))};
    return false;
}
