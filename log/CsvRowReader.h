#pragma once
// Splits the text of a delimited log into records and their fields.
//
// A record ends at LF, CR LF or CR outside quotes; a break at the end of the text adds no
// record. Unquoted fields lose the blanks (spaces, and tabs unless the separator is a tab) at
// both ends; a quote inside an unquoted field is text. With quoting on, a field whose first
// non-blank byte is '"' is quoted (see TCsvOptions::Quoting); only blanks may follow its closing
// quote before the separator or the record's end, else the record is malformed. A quote left
// open at the end of the text makes the record malformed too, and reading resumes with the line
// after the record's first line, so that one stray quote never swallows the rest of a file.
// A record longer than 16 MB is malformed, and reading resumes with the line after its first
// line too. A UTF-8 byte-order mark at the start of the text is skipped when the text is the
// start of a file (FirstOffset 0).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TCsvRecord
{
    // The fields, quotes undone; valid until the next call to Next.
    std::vector<std::string_view> Fields;
    std::int64_t Line = 0;   // the physical line where the record starts, from FirstLine
    std::int64_t Offset = 0; // the byte offset of its first byte, from FirstOffset
    int Lines = 1;           // physical lines the record spans
    // Why the record cannot be split ("quote left open", "text after a closing quote",
    // "record longer than 16 MB"), or nullptr; Fields then holds what was split before it.
    const char *Error = nullptr;
    int ErrorField = -1;  // the field, counted from 0, where splitting failed
    int QuotedFields = 0; // fields that were quoted
    // The record, or its open quote, ran to the end of the text: in a piece of a file it may go
    // on in the next piece (a CR as the last byte may be the first half of a CR LF).
    bool TextEnd = false;
    // A blank record: no bytes, or blanks alone, unquoted. Not a data line.
    bool Blank() const;
};

class TCsvRowReader
{
public:
    // Records of Text, which must outlive the reader; lines and offsets count from FirstLine and
    // FirstOffset (for a piece of a file).
    TCsvRowReader(std::string_view Text, char Separator, bool Quoting, std::int64_t FirstLine = 1,
                  std::int64_t FirstOffset = 0);

    // The next record; false after the last.
    bool Next(TCsvRecord &Record);

    // Bytes of Text taken by the records read so far, their breaks included.
    std::size_t Consumed() const;
    // The physical line where the next record starts.
    std::int64_t Line() const { return FLine; }
    // Skips physical lines (for TCsvOptions::SkipLines), without quote processing.
    void SkipLines(int Count);
    // Where the next record starts, for a caller that reads a plain one-line record itself and
    // then moves behind it with TakeLine, giving the line break (or the text's end) it found.
    const char *Position() const { return FText.data() + FPos; }
    void TakeLine(const char *Break);

    // Records longer than this are taken for something else than a log's (a quote never closed).
    static constexpr std::size_t MaxRecordBytes = std::size_t {16} << 20;

private:
    bool IsBlank(char c) const { return c == ' ' || (c == '\t' && FSeparator != '\t'); }
    const char *Unquoted(const char *p, TCsvRecord &Record);
    const char *Quoted(const char *p, TCsvRecord &Record);
    const char *LineEnd(const char *p) const;
    void EndRecord(TCsvRecord &Record, const char *At);
    void MoveBehind(const char *Break, int Lines);
    void Fail(TCsvRecord &Record, const char *Why, const char *ResumeAt);
    const char *End() const { return FText.data() + FText.size(); }

    std::string_view FText;
    const char FSeparator;
    const bool FQuoting;
    std::size_t FPos = 0;
    std::int64_t FLine;
    const std::int64_t FFirstOffset;
    const char *FRecordStart = nullptr;
    // Quoted fields with doubled quotes, undone: their texts, one after another, and the field
    // each one is.
    struct TUnescaped
    {
        std::size_t Field;
        std::size_t Start; // in FUnescaped
        std::size_t Size;
    };
    std::string FUnescaped;
    std::vector<TUnescaped> FUnescapedFields;
    bool FStop[256] = {}; // bytes that end an unquoted field
};
