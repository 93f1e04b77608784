#include "fuzz/reference/ReferenceRecordReader.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view TrimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

TReferenceRecordReader::TReferenceRecordReader(int FieldCount, char DecimalSeparator)
    : FFieldCount(FieldCount)
    , FSeparator(DecimalSeparator)
{
}

// The grammar, spelled out: [sign] digits with at most one separator and at least one digit,
// then optionally E|e [sign] digits; blanks around. The text is rewritten in the C locale's form
// and read by strtold, which rounds correctly.
bool TReferenceRecordReader::ReadNumber(std::string_view Field, Extended &Value) const
{
    const std::string_view s = TrimSpaces(Field);
    std::string c;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        c += s[i++];
    bool digit = false;
    bool separator = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digit = true;
            c += s[i];
        } else if (s[i] == FSeparator && !separator) {
            separator = true;
            c += '.';
        } else {
            break;
        }
    }
    if (!digit)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            c += s[i++];
        const std::size_t first = i;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            c += s[i];
        if (i == first)
            return false;
    }
    if (i != s.size())
        return false;
    Value = std::strtold(c.c_str(), nullptr);
    return true;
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
    Extended time = 0;
    if (semicolons.empty() || !ReadNumber(timeField, time))
        return fail(0, timeField, false);
    if (std::isinf(static_cast<double>(time)))
        return fail(0, timeField, true);
    result.Time = static_cast<double>(time);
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
        Extended value = 0;
        if ((!last && k + 1 >= semicolons.size()) || !ReadNumber(field, value))
            return fail(i + 1, field, false);
        if (std::isinf(static_cast<Single>(value)))
            return fail(i + 1, field, true);
        result.Values.push_back(static_cast<Single>(value));
    }
    return result;
}
