#include "fuzz/reference/ReferenceRecordReader.h"

#include "fuzz/reference/ReferenceNumber.h"

#include <cmath>

TReferenceRecordReader::TReferenceRecordReader(int FieldCount, char DecimalSeparator)
    : FFieldCount(FieldCount)
    , FSeparator(DecimalSeparator)
{
}

TReferenceRow TReferenceRecordReader::Read(std::string_view Row) const
{
    // Under a regional separator other than the comma, every comma is that separator.
    std::string row(Row);
    if (FSeparator != ',') {
        for (char &ch : row)
            if (ch == ',')
                ch = FSeparator;
    }
    std::vector<std::size_t> semicolons;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] == ';')
            semicolons.push_back(i);

    TReferenceRow result;
    const auto fail = [&](int field, std::string_view text, bool overflow) {
        result.FailedField = field;
        result.FailedText = std::string(text);
        result.Overflow = overflow;
        return result;
    };
    const std::string_view text(row);
    // The time: up to the first ";", empty without one.
    const std::string_view timeField
        = semicolons.empty() ? std::string_view() : text.substr(0, semicolons[0]);
    const std::optional<Extended> time
        = semicolons.empty() ? std::nullopt : ReadReferenceNumber(timeField, FSeparator);
    if (!time)
        return fail(0, timeField, false);
    if (std::isinf(static_cast<double>(*time)))
        return fail(0, timeField, true);
    result.Time = static_cast<double>(*time);
    for (int i = 0; i < FFieldCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool last = i == FFieldCount - 1;
        const std::size_t start = semicolons[k] + 1;
        // A middle channel's field ends at the next ";" and is empty without one; the last runs
        // to the end of the row.
        std::string_view field;
        if (last)
            field = text.substr(start);
        else if (k + 1 < semicolons.size())
            field = text.substr(start, semicolons[k + 1] - start);
        const std::optional<Extended> value = !last && k + 1 >= semicolons.size()
            ? std::nullopt
            : ReadReferenceNumber(field, FSeparator);
        if (!value)
            return fail(i + 1, field, false);
        if (std::isinf(static_cast<Single>(*value)))
            return fail(i + 1, field, true);
        result.Values.push_back(static_cast<Single>(*value));
    }
    return result;
}
