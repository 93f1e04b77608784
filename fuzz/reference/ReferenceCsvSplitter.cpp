#include "fuzz/reference/ReferenceCsvSplitter.h"

#include <algorithm>

namespace {

bool IsBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The position behind the line break at Pos (LF, CR LF or CR).
std::size_t AfterBreak(std::string_view Text, std::size_t Pos)
{
    if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n')
        return Pos + 2;
    return Pos + 1;
}

// The position behind the physical line that starts at Pos.
std::size_t AfterLine(std::string_view Text, std::size_t Pos)
{
    while (Pos < Text.size() && !IsBreak(Text[Pos]))
        ++Pos;
    return Pos < Text.size() ? AfterBreak(Text, Pos) : Pos;
}

} // namespace

TReferenceCsvSplitter::TReferenceCsvSplitter(char Separator, bool Quoting)
    : FSeparator(Separator)
    , FQuoting(Quoting)
{
}

bool TReferenceCsvSplitter::IsBlank(char c) const
{
    return c == ' ' || (c == '\t' && FSeparator != '\t');
}

bool TReferenceCsvSplitter::IsSeparator(char c) const
{
    return FSeparator == ' ' ? c == ' ' || c == '\t' : c == FSeparator;
}

std::size_t TReferenceCsvSplitter::ReadQuoted(std::string_view Text, std::size_t Pos,
                                              std::string &Field, int &Breaks) const
{
    std::size_t p = Pos + 1;
    while (p < Text.size()) {
        if (Text[p] == '"') {
            if (p + 1 < Text.size() && Text[p + 1] == '"') {
                Field += '"';
                p += 2;
                continue;
            }
            return p + 1;
        }
        if (IsBreak(Text[p])) {
            const std::size_t next = AfterBreak(Text, p);
            Field.append(Text.substr(p, next - p));
            ++Breaks;
            p = next;
            continue;
        }
        Field += Text[p++];
    }
    return std::string_view::npos;
}

TReferenceRecord TReferenceCsvSplitter::ReadRecord(std::string_view Text, std::size_t Pos) const
{
    TReferenceRecord r;
    const auto fail = [&r](int field) {
        if (!r.Error) {
            r.Error = true;
            r.ErrorField = field;
        }
    };
    std::vector<std::string> fields;
    int breaks = 0;
    std::size_t p = Pos;
    const auto atEnd = [&] { return p >= Text.size() || IsBreak(Text[p]); };
    if (FSeparator == ' ')
        while (!atEnd() && IsSeparator(Text[p]))
            ++p; // blanks at the start separate nothing
    while (true) {
        const int index = static_cast<int>(fields.size());
        std::size_t q = p;
        while (q < Text.size() && IsBlank(Text[q]))
            ++q;
        std::string field;
        if (FQuoting && q < Text.size() && Text[q] == '"') {
            const std::size_t closed = ReadQuoted(Text, q, field, breaks);
            if (closed == std::string_view::npos) {
                // Open to the end: the record is its first line alone.
                fail(index);
                r.Fields.assign(fields.begin(), fields.begin() + r.ErrorField);
                r.Lines = 1;
                r.End = AfterLine(Text, Pos);
                return r;
            }
            p = closed;
            while (!atEnd() && IsBlank(Text[p]) && !IsSeparator(Text[p]))
                ++p;
            if (!atEnd() && !IsSeparator(Text[p])) {
                fail(index);
                while (!atEnd() && !IsSeparator(Text[p]))
                    ++p; // the rest of the field is read past as plain text
            }
        } else {
            while (!atEnd() && !IsSeparator(Text[p]))
                field += Text[p++];
            while (!field.empty() && IsBlank(field.back()))
                field.pop_back();
            std::size_t lead = 0;
            while (lead < field.size() && IsBlank(field[lead]))
                ++lead;
            field.erase(0, lead);
        }
        fields.push_back(field);
        if (atEnd())
            break;
        // At a separator: a run of blanks separates once under the space separator, and blanks
        // at the end of the record separate nothing.
        ++p;
        if (FSeparator == ' ') {
            while (!atEnd() && IsSeparator(Text[p]))
                ++p;
            if (atEnd())
                break;
        }
    }
    const std::size_t length = p - Pos;
    r.End = p < Text.size() ? AfterBreak(Text, p) : p;
    r.Lines = 1 + breaks;
    r.Blank = !r.Error;
    for (std::size_t i = Pos; i < p && r.Blank; ++i)
        r.Blank = IsBlank(Text[i]);
    if (length > MaxRecordBytes) {
        r.Error = true;
        r.ErrorField = -1; // left open: where the limit falls
        fields.clear();
    }
    r.Fields = r.Error ? std::vector<std::string>(fields.begin(),
                                                  fields.begin() + std::max(r.ErrorField, 0))
                       : fields;
    return r;
}

std::vector<TReferenceRecord> TReferenceCsvSplitter::Split(std::string_view Text, int SkipLines,
                                                           std::int64_t FirstLine,
                                                           std::int64_t FirstOffset) const
{
    std::size_t pos = 0;
    if (Text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    std::int64_t line = FirstLine;
    for (int i = 0; i < SkipLines && pos < Text.size(); ++i, ++line)
        pos = AfterLine(Text, pos);
    std::vector<TReferenceRecord> records;
    while (pos < Text.size()) {
        TReferenceRecord r = ReadRecord(Text, pos);
        r.Line = line;
        r.Offset = FirstOffset + static_cast<std::int64_t>(pos);
        line += r.Lines;
        pos = r.End;
        records.push_back(std::move(r));
    }
    return records;
}
