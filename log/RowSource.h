#pragma once
// The data rows of a log as the import takes them: converted, in blocks, in file order.

#include "platform/Types.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// Rows of one block. Line r of Lines has its time Times[r], its values from
// Values[r * FieldCount], and Consumed[r] bytes of the file were taken once it was read.
struct TRowBlock
{
    std::vector<TDateTime> Times;
    std::vector<Single> Values;
    std::vector<std::int64_t> Consumed;
    std::size_t Lines = 0;    // lines read into the block, a failing one included
    int FailedStored = -1;    // channels the failing last line stored; -1: none failed
    int FailedField = -1;     // the field of the failing last line that failed (0 the time,
                              // i + 1 channel i); -1: none, or reading failed
    std::exception_ptr Error; // to be raised once the block's lines are stored; ends the rows
    bool Last = false;        // no block follows

    // Channels stored for line r: every one, or those before the failing field.
    int Stored(std::size_t r, int FieldCount) const
    {
        return r + 1 == Lines && FailedStored >= 0 ? FailedStored : FieldCount;
    }

    // The text of lines left for the caller to convert, line r ending at LineEnds[r].
    std::string Text;
    std::vector<std::size_t> LineEnds;
    bool Converted = false;
};

// Where the blocks come from: a reader of one record format.
class TRowSource
{
public:
    virtual ~TRowSource() = default;
    // The next block, converted, valid until the next call; nullptr after the last one.
    virtual const TRowBlock *Next() = 0;
};
