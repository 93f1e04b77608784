#pragma once
// A slow, plain reader of the time texts of a delimited log, written from their rules alone
// (TTimeParser's contract), to check the real parser against: the text is cut into its parts
// first, then checked, then turned into days by the contract's arithmetic. Where the contract
// leaves it open, it reads: blanks (spaces and tabs) around any time text are ignored, a number's
// too, and fraction digits after the 9th are ignored everywhere, 24:00:00.000... included.

#include "log/CsvOptions.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TReferenceTimeReader
{
public:
    // Pattern is read only for TTimeFormat::Pattern; one without year, month and day reads
    // nothing.
    TReferenceTimeReader(TTimeFormat Format, char DecimalMark, TDateTime ElapsedStart = 25569.0,
                         std::string_view Pattern = {});

    // The time of Text, or none when it does not read.
    std::optional<TDateTime> Read(std::string_view Text) const;

    // A date and a time of day as written, before any edge is resolved.
    struct TParts
    {
        int Year = 0;
        int Month = 0;
        int Day = 0;
        int Hour = 0;
        int Minute = 0;
        int Second = 0;
        std::int64_t Nanoseconds = 0;
        bool ZeroFraction = true; // the fraction's first 9 digits are 0
        int OffsetSeconds = 0;    // east of UTC
    };
    // The days of Parts, or none for a date or a time that does not exist or lies outside
    // 0001-01-01 00:00 .. 9999-12-31 24:00.
    static std::optional<TDateTime> Days(TParts Parts);

private:
    // One element of a pattern.
    enum class TElement {
        Literal,
        Year4,
        Year2,
        Month,
        MonthName,
        Day,
        Hour,
        Minute,
        Second,
        Fraction,
        AmPm
    };
    struct TToken
    {
        TElement Element;
        int Digits;   // 2: exactly two; 1: one or two; for Fraction the count
        char Literal; // for Literal
    };

    std::optional<TDateTime> ReadNumber(std::string_view Text) const;
    std::optional<TDateTime> ReadIso(std::string_view Text) const;
    std::optional<TDateTime> ReadPattern(std::string_view Text) const;

    TTimeFormat FFormat;
    char FDecimalMark;
    TDateTime FElapsedStart;
    std::vector<TToken> FTokens;
    bool FPatternValid = false;
};
