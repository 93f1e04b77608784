/*
 * Runs one fuzz input through the real time parser and the slow reference reader and describes the
 * first disagreement as text. The first byte is split into format, decimal mark, pattern index and
 * elapsed start; the rest is the time text. An empty result means agreement, and also covers
 * inputs with nothing to compare.
 */
#include "fuzz/reference/TimeCheck.h"

#include "fuzz/reference/FuzzText.h"
#include "fuzz/reference/ReferenceTimeReader.h"
#include "log/CsvTime.h"
#include "platform/Exception.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <sstream>

namespace {

constexpr int FixedPatterns = static_cast<int>(std::size(FixedTimePatterns));
constexpr TDateTime Untouched = -1234.5;

std::string Text(double Time)
{
    // 17 significant digits tell any two different doubles apart, so a last-bit mismatch shows in
    // the message.
    std::ostringstream out;
    out.precision(17);
    out << Time;
    return out.str();
}

} // namespace

std::string CheckTime(std::string_view Input)
{
    if (Input.empty())
        return {};
    const auto first = static_cast<unsigned char>(Input[0]);
    const auto format = static_cast<TTimeFormat>(first % 8);
    const char mark = (first / 8) % 2 ? ',' : '.';
    // The high four bits, 0 to 15; those past the fixed patterns select the input's own. Byte 29
    // gives format 5, mark ',', index 1 and, the index being odd, start 45000.25.
    const int patternIndex = first / 16;
    const TDateTime elapsedStart = patternIndex % 2 ? 45000.25 : 25569.0;
    Input.remove_prefix(1);

    std::string_view pattern;
    if (format == TTimeFormat::Pattern && patternIndex < FixedPatterns) {
        pattern = FixedTimePatterns[patternIndex];
    } else if (format == TTimeFormat::Pattern) {
        // A pattern of the input's own: the parser must not crash or hang on it.
        const std::size_t end = std::min(Input.find('\n'), Input.size());
        try {
            const TTimeParser parser(format, mark, elapsedStart,
                                     QString::fromUtf8(Input.data(), static_cast<int>(end)));
            TDateTime time = Untouched;
            // Without a line break end equals the size, and substr would throw for end + 1; the
            // minimum leaves an empty text instead.
            parser.Parse(Input.substr(std::min(end + 1, Input.size())), time);
        } catch (const EConvertError &) {
        }
        return {};
    }

    const TTimeParser parser(format, mark, elapsedStart,
                             QString::fromLatin1(pattern.data(), static_cast<int>(pattern.size())));
    const TReferenceTimeReader reference(format, mark, elapsedStart, pattern);
    TDateTime time = Untouched;
    const char *why = parser.Parse(Input, time);
    const std::optional<TDateTime> expected = reference.Read(Input);
    const std::string context = "format " + std::to_string(first % 8) + " mark " + mark
        + (pattern.empty() ? "" : " pattern " + std::string(pattern)) + " text "
        + QuotedBytes(Input) + ": ";
    if (why && expected)
        return context + "rejected (" + why + "), reference " + Text(*expected);
    if (!why && !expected)
        return context + "read as " + Text(time) + ", reference rejects";
    // Comparing bits also tells 0.0 from -0.0.
    if (why
        && (!*why || std::bit_cast<std::uint64_t>(time) != std::bit_cast<std::uint64_t>(Untouched)))
        return context + "rejected without a reason or with the time changed";
    // The checks above guarantee that expected holds a value here.
    if (!why && std::bit_cast<std::uint64_t>(time) != std::bit_cast<std::uint64_t>(*expected))
        return context + "read as " + Text(time) + ", reference " + Text(*expected);
    return {};
}
