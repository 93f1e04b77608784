/*
 * Walks the text once, field by field, and hands out records whose fields are views into it. Next
 * picks Quoted or Unquoted by a field's first non-blank byte; both answer where they stopped, and
 * Next decides there whether another field follows or the record ends. Position and line number
 * move together in MoveBehind, which normal ends, failures, skipped lines and TakeLine all go
 * through. Fields with doubled quotes are the exception to the views: their text is rebuilt in a
 * buffer that the next call clears.
 */
#include "log/CsvRowReader.h"

#include <cstring>

namespace {

bool IsBreak(char c)
{
    return c == '\n' || c == '\r';
}

// Line breaks in [First, Last): LF, CR LF and CR each count once.
int CountBreaks(const char *First, const char *Last)
{
    // In "a\r\nb\rc" the first CR is passed over in favour of its LF and the second counts itself,
    // giving 2.
    int breaks = 0;
    for (const char *p = First; p < Last; ++p)
        if (*p == '\n' || (*p == '\r' && (p + 1 == Last || p[1] != '\n')))
            ++breaks;
    return breaks;
}

} // namespace

// A lone "" is not blank, since it was quoted, and neither is a single comma, which makes two
// fields.
bool TCsvRecord::Blank() const
{
    return !Error && QuotedFields == 0 && Fields.size() == 1 && Fields[0].empty();
}

TCsvRowReader::TCsvRowReader(std::string_view Text, char Separator, bool Quoting,
                             std::int64_t FirstLine, std::int64_t FirstOffset)
    : FText(Text)
    , FSeparator(Separator)
    , FQuoting(Quoting)
    , FLine(FirstLine)
    , FFirstOffset(FirstOffset)
{
    // The table is indexed through unsigned char because a plain char may be negative for bytes
    // from 0x80 up.
    FStop[static_cast<unsigned char>('\r')] = true;
    FStop[static_cast<unsigned char>('\n')] = true;
    FStop[static_cast<unsigned char>(Separator)] = true;
    if (Separator == ' ')
        FStop[static_cast<unsigned char>('\t')] = true;
    // The mark's three bytes count as consumed, and the first record's offset is then 3.
    if (FirstOffset == 0 && Text.starts_with("\xEF\xBB\xBF"))
        FPos = 3;
}

bool TCsvRowReader::Next(TCsvRecord &Record)
{
    const char *const end = End();
    const char *p = FText.data() + FPos;
    if (p >= end)
        return false;
    Record.Fields.clear();
    Record.Error = nullptr;
    Record.ErrorField = -1;
    Record.QuotedFields = 0;
    Record.TextEnd = false;
    Record.Lines = 1;
    FUnescaped.clear();
    FUnescapedFields.clear();
    FRecordStart = p;
    Record.Line = FLine;
    Record.Offset = FFirstOffset + static_cast<std::int64_t>(FPos);
    for (;;) {
        while (p < end && IsBlank(*p))
            ++p;
        // At the end of the text, Unquoted still adds an empty field, so "a," gives two fields.
        const char *r = FQuoting && p < end && *p == '"' ? Quoted(p, Record) : Unquoted(p, Record);
        if (Record.Error)
            break;
        if (r - FRecordStart > static_cast<std::ptrdiff_t>(MaxRecordBytes)) {
            // Resumed after its first line, as for a quote left open: a stray quote whose
            // partner comes megabytes later takes one line with it, not every line between.
            Record.ErrorField = static_cast<int>(Record.Fields.size()) - 1;
            Record.Lines = 1;
            Fail(Record, "record longer than 16 MB", LineEnd(FRecordStart));
            break;
        }
        // Blanks are passed over without starting a field, so "1 2  " ends with two fields; if
        // text follows, the loop goes on at it.
        if (r < end && FSeparator == ' ' && IsBlank(*r)) {
            while (r < end && IsBlank(*r))
                ++r; // a run of blanks separates once, and nothing before the end
        } else if (r < end && *r == FSeparator) {
            p = r + 1;
            continue;
        }
        if (r == end || IsBreak(*r)) {
            EndRecord(Record, r);
            break;
        }
        p = r;
    }
    // The views are set only now because FUnescaped may move in memory while it grows; until then
    // these fields hold their raw text. This runs for a failed record too.
    for (const TUnescaped &u : FUnescapedFields)
        Record.Fields[u.Field] = std::string_view(FUnescaped.data() + u.Start, u.Size);
    return true;
}

// Answers the stopping byte, not the trimmed end, since Next needs to see what ended the field.
const char *TCsvRowReader::Unquoted(const char *p, TCsvRecord &Record)
{
    const char *const end = End();
    const char *r = p;
    while (r < end && !FStop[static_cast<unsigned char>(*r)])
        ++r;
    const char *last = r;
    while (last > p && IsBlank(last[-1]))
        --last;
    Record.Fields.emplace_back(p, static_cast<std::size_t>(last - p));
    return r;
}

const char *TCsvRowReader::Quoted(const char *p, TCsvRecord &Record)
{
    const char *const end = End();
    const char *const first = p + 1;
    const char *r = first;
    bool doubled = false;
    const char *close = nullptr;
    while (!close) {
        // The search heeds nothing but quotes, so separators and line breaks inside become part of
        // the field.
        const auto *quote = static_cast<const char *>(std::memchr(r, '"', end - r));
        if (!quote) {
            // Reading resumes after the record's first line, so Lines goes back to 1 to keep the
            // line count right. TextEnd is set by hand, as EndRecord sees only that earlier line
            // end.
            Record.ErrorField = static_cast<int>(Record.Fields.size());
            Record.Lines = 1;
            Record.TextEnd = true;
            Fail(Record, "quote left open", LineEnd(FRecordStart));
            return end;
        }
        if (quote + 1 < end && quote[1] == '"') {
            doubled = true;
            r = quote + 2;
        } else {
            close = quote;
        }
    }
    // Lines started at 1 for the record's own end; breaks inside the quotes come on top.
    Record.Lines += CountBreaks(first, close);
    ++Record.QuotedFields;
    const std::size_t field = Record.Fields.size();
    Record.Fields.emplace_back(first, static_cast<std::size_t>(close - first));
    if (doubled) {
        const std::size_t start = FUnescaped.size();
        // A quote found here is the first of a pair, and the extra step passes over the second:
        // say ""hi"" becomes say "hi".
        for (const char *c = first; c < close; ++c) {
            FUnescaped += *c;
            c += *c == '"'; // "" is one quote
        }
        FUnescapedFields.push_back({field, start, FUnescaped.size() - start});
    }
    const char *after = close + 1;
    // With a space separator the blanks after the quote are the separator, so they are left for
    // Next.
    if (FSeparator == ' ')
        if (after == end || IsBlank(*after) || IsBreak(*after))
            return after;
    while (after < end && IsBlank(*after))
        ++after;
    // Reading resumes after the line holding the stray text, not the record's first line; Lines
    // already includes the breaks within the quotes.
    if (after < end && *after != FSeparator && !IsBreak(*after)) {
        Record.ErrorField = static_cast<int>(field);
        Fail(Record, "text after a closing quote", LineEnd(after));
    }
    return after;
}

const char *TCsvRowReader::LineEnd(const char *p) const
{
    const char *const end = End();
    while (p < end && !IsBreak(*p))
        ++p;
    return p;
}

// Ends the record at At, its line break or the end of the text, and moves behind the break.
void TCsvRowReader::EndRecord(TCsvRecord &Record, const char *At)
{
    const char *const end = End();
    if (At == end || (*At == '\r' && At + 1 == end))
        Record.TextEnd = true;
    MoveBehind(At, Record.Lines);
}

// A CR LF is passed as one break; at the end of the text there is nothing to pass. The caller must
// give the number of physical lines behind it.
void TCsvRowReader::MoveBehind(const char *Break, int Lines)
{
    const char *const end = End();
    if (Break < end)
        Break += *Break == '\r' && Break + 1 < end && Break[1] == '\n' ? 2 : 1;
    FPos = static_cast<std::size_t>(Break - FText.data());
    FLine += Lines;
}

// Break must be the end of the line starting at Position(), as exactly one line is counted.
void TCsvRowReader::TakeLine(const char *Break)
{
    MoveBehind(Break, 1);
}

void TCsvRowReader::Fail(TCsvRecord &Record, const char *Why, const char *ResumeAt)
{
    Record.Error = Why;
    EndRecord(Record, ResumeAt);
}

std::size_t TCsvRowReader::Consumed() const
{
    return FPos;
}

void TCsvRowReader::SkipLines(int Count)
{
    // A throwaway record: its Lines stays 1, so each round moves the line count by one.
    TCsvRecord line;
    for (int i = 0; i < Count && FPos < FText.size(); ++i)
        EndRecord(line, LineEnd(FText.data() + FPos));
}
