#pragma once
// A slow, plain splitter of delimited text into records and fields, written from the record
// rules of a delimited log alone (TCsvRowReader's contract), to check the real reader against.
// It copies every field and looks at one byte at a time. Where the contract leaves it open, it
// reads: text after a closing quote ends the record with the physical line that holds it, and a
// malformed record holds the fields before the failing one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TReferenceRecord
{
    std::vector<std::string> Fields; // quotes undone; before the failing field when Error
    std::int64_t Line = 0;
    std::int64_t Offset = 0;
    int Lines = 1;
    bool Error = false;
    int ErrorField = -1;
    bool Blank = false;
    std::size_t End = 0; // bytes of the text taken once this record is read, its break included
};

class TReferenceCsvSplitter
{
public:
    static constexpr std::size_t MaxRecordBytes = 16 * 1024 * 1024;

    TReferenceCsvSplitter(char Separator, bool Quoting);

    // Every record of Text after SkipLines physical lines; lines and offsets from FirstLine and
    // FirstOffset.
    std::vector<TReferenceRecord> Split(std::string_view Text, int SkipLines = 0,
                                        std::int64_t FirstLine = 1,
                                        std::int64_t FirstOffset = 0) const;

private:
    // A quoted field's text from Pos (its opening quote) into Field; the position behind the
    // closing quote, or npos when the quote is left open. Counts the breaks inside in Breaks.
    std::size_t ReadQuoted(std::string_view Text, std::size_t Pos, std::string &Field,
                           int &Breaks) const;
    // One record from Pos; Record.End tells where the next one starts.
    TReferenceRecord ReadRecord(std::string_view Text, std::size_t Pos) const;

    bool IsBlank(char c) const;
    bool IsSeparator(char c) const;

    char FSeparator;
    bool FQuoting;
};
