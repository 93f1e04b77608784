/*
 * Splits one text with the reference splitter and with the real record reader, and words the first
 * record that differs. CheckCsvRows turns the leading byte into a reading and hands the rest to
 * CompareCsvRows, which has the reference's records complete before it steps the reader beside
 * them. Difference compares the two records of a pair, and an empty string means agreement all the
 * way up.
 */
#include "fuzz/reference/CsvRowsCheck.h"

#include "fuzz/reference/FuzzText.h"
#include "fuzz/reference/ReferenceCsvSplitter.h"
#include "log/CsvRowReader.h"

#include <sstream>

namespace {

// What differs between one real record and the reference's, or "".
std::string Difference(const TCsvRecord &Real, const TReferenceRecord &Ref)
{
    std::ostringstream out;
    if (Real.Line != Ref.Line)
        out << " line " << Real.Line << " (reference " << Ref.Line << ")";
    if (Real.Offset != Ref.Offset)
        out << " offset " << Real.Offset << " (reference " << Ref.Offset << ")";
    if (Real.Lines != Ref.Lines)
        out << " lines " << Real.Lines << " (reference " << Ref.Lines << ")";
    // The reference only flags an error, so the real error's wording is shown but not compared;
    // its presence and the field index must match.
    if ((Real.Error != nullptr) != Ref.Error || Real.ErrorField != Ref.ErrorField)
        out << " error " << (Real.Error ? Real.Error : "none") << " in field " << Real.ErrorField
            << " (reference " << (Ref.Error ? "one" : "none") << " in field " << Ref.ErrorField
            << ")";
    if (!Ref.Error && Real.Blank() != Ref.Blank)
        out << " blank " << Real.Blank() << " (reference " << Ref.Blank << ")";
    // A malformed record holds the fields before the failing one; whether it holds the failing
    // field's part too is left open.
    bool sameFields = Ref.Error
        ? Real.Fields.size() >= Ref.Fields.size() && Real.Fields.size() <= Ref.Fields.size() + 1
        : Real.Fields.size() == Ref.Fields.size();
    // Only the reference's fields are compared: when it holds 2 before an error, the reader may
    // hold 2 or 3, and the third is not looked at.
    for (std::size_t i = 0; sameFields && i < Ref.Fields.size(); ++i)
        sameFields = Real.Fields[i] == Ref.Fields[i];
    if (!sameFields) {
        out << " fields";
        for (const std::string_view f : Real.Fields)
            out << ' ' << QuotedBytes(f);
        out << " (reference";
        for (const std::string &f : Ref.Fields)
            out << ' ' << QuotedBytes(f);
        out << ")";
    }
    return out.str();
}

} // namespace

std::string CompareCsvRows(std::string_view Text, char Separator, bool Quoting, int SkipLines,
                           std::int64_t FirstOffset)
{
    const std::vector<TReferenceRecord> expected
        = TReferenceCsvSplitter(Separator, Quoting).Split(Text, SkipLines, 1, FirstOffset);
    TCsvRowReader reader(Text, Separator, Quoting, 1, FirstOffset);
    reader.SkipLines(SkipLines);
    // The text as far as a message can show it.
    constexpr std::size_t Shown = 300;
    const std::string context = "text " + QuotedBytes(Text.substr(0, Shown))
        + (Text.size() > Shown ? "... (" + std::to_string(Text.size()) + " bytes)" : "")
        + " separator " + QuotedBytes(std::string_view(&Separator, 1))
        + (Quoting ? " quoting" : " no quoting") + " skip " + std::to_string(SkipLines) + ": ";
    TCsvRecord record;
    // Has no end condition, as each way out is a return: agreement needs both sides to run out at
    // the same i. The two count checks come before expected[i] is read, which keeps the index in
    // range.
    for (std::size_t i = 0;; ++i) {
        const bool more = reader.Next(record);
        if (!more && i == expected.size())
            return {};
        if (!more)
            return context + "record " + std::to_string(i) + " missing";
        if (i == expected.size())
            return context + "extra record " + std::to_string(i);
        if (std::string diff = Difference(record, expected[i]); !diff.empty())
            return context + "record " + std::to_string(i) + ":" + diff;
        // Compared after each record, so a wrong byte count is pinned to the record where it
        // arises.
        if (reader.Consumed() != expected[i].End)
            return context + "record " + std::to_string(i) + ": consumed "
                + std::to_string(reader.Consumed()) + " (reference "
                + std::to_string(expected[i].End) + ")";
    }
}

std::string CheckCsvRows(std::string_view Input)
{
    if (Input.empty())
        return {};
    // One byte carries all the choices as mixed digits. For 47: 47 % 5 = 2 picks TAB, 47 / 5 = 9
    // is odd so quoting is off, 47 / 10 = 4 leaves 1 line to skip, and 47 / 30 = 1 sets the first
    // offset to 1000.
    const auto first = static_cast<unsigned char>(Input[0]);
    const char separator = ",;\t| "[first % 5];
    const bool quoting = (first / 5) % 2 == 0;
    const int skip = (first / 10) % 3;
    const std::int64_t firstOffset = (first / 30) % 2 ? 1000 : 0;
    Input.remove_prefix(1);
    return CompareCsvRows(Input, separator, quoting, skip, firstOffset);
}
