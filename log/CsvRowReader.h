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
// A record longer than 16 MB is malformed and skipped to its end. A UTF-8 byte-order mark at the
// start of the text is skipped.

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
    int ErrorField = -1; // the field, counted from 0, where splitting failed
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
    // Skips physical lines (for TCsvOptions::SkipLines), without quote processing.
    void SkipLines(int Count);
};
