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

// Line breaks in [First, Last): LF, CR LF and CR each once.
int Breaks(std::string_view Text, std::size_t First, std::size_t Last)
{
    int breaks = 0;
    for (std::size_t p = First; p < Last; p = IsBreak(Text[p]) ? AfterBreak(Text, p) : p + 1)
        breaks += IsBreak(Text[p]);
    return breaks;
}

// The position behind the physical line that holds Pos.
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
    std::vector<std::string> fields;
    std::vector<std::size_t> starts; // where each field's bytes begin
    int breaks = 0;
    std::size_t p = Pos;
    const auto atEnd = [&] { return p >= Text.size() || IsBreak(Text[p]); };
    // A malformed record: the fields before the failing one, and the next record after the
    // physical line that holds At.
    const auto fail = [&](int field, std::size_t at) {
        r.Error = true;
        r.ErrorField = field;
        r.Fields.assign(fields.begin(),
                        fields.begin()
                            + std::min<std::size_t>(fields.size(),
                                                    static_cast<std::size_t>(std::max(field, 0))));
        r.End = AfterLine(Text, at);
        r.Lines = 1 + Breaks(Text, Pos, at);
        return r;
    };
    if (FSeparator == ' ')
        while (!atEnd() && IsSeparator(Text[p]))
            ++p; // blanks at the start separate nothing
    while (true) {
        const int index = static_cast<int>(fields.size());
        starts.push_back(p);
        std::size_t q = p;
        while (q < Text.size() && IsBlank(Text[q]))
            ++q;
        std::string field;
        if (FQuoting && q < Text.size() && Text[q] == '"') {
            const std::size_t closed = ReadQuoted(Text, q, field, breaks);
            if (closed == std::string_view::npos)
                return fail(index, Pos); // open to the end: the record is its first line alone
            p = closed;
            while (!atEnd() && IsBlank(Text[p]) && !IsSeparator(Text[p]))
                ++p;
            if (!atEnd() && !IsSeparator(Text[p]))
                return fail(index, p);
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
    if (p - Pos > MaxRecordBytes) {
        // Malformed from the field where the record passes that length; reading resumes
        // after the record's first line.
        const std::size_t at = Pos + MaxRecordBytes;
        int field = 0;
        while (static_cast<std::size_t>(field + 1) < starts.size()
               && starts[static_cast<std::size_t>(field + 1)] <= at)
            ++field;
        fields.resize(static_cast<std::size_t>(field));
        return fail(field, Pos);
    }
    r.Fields = fields;
    r.End = p < Text.size() ? AfterBreak(Text, p) : p;
    r.Lines = 1 + breaks;
    r.Blank = true;
    for (std::size_t i = Pos; i < p && r.Blank; ++i)
        r.Blank = IsBlank(Text[i]);
    return r;
}

std::vector<TReferenceRecord> TReferenceCsvSplitter::Split(std::string_view Text, int SkipLines,
                                                           std::int64_t FirstLine,
                                                           std::int64_t FirstOffset) const
{
    std::size_t pos = 0;
    if (FirstOffset == 0 && Text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3; // the start of a file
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
