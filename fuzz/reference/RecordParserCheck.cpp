/*
 * Puts the same rows through TRecordParser and TReferenceRecordReader and turns the first row they
 * disagree on into a text. The input's first byte configures both readers alike. Each line then
 * goes through ParseRow and FailingField on its own, while a copy without CRs is gathered for a
 * second pass, in which ParseRowAt moves one position from row to row through the whole copy. Both
 * passes collect what the parser delivers in a TParsed and leave the verdict to Compare.
 */
#include "fuzz/reference/RecordParserCheck.h"

#include "fuzz/reference/FuzzText.h"
#include "fuzz/reference/ReferenceRecordReader.h"
#include "log/FileText.h"
#include "log/RecordParser.h"
#include "platform/Exception.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Values holds what was delivered before a failure, so a failed row can still carry some. Overflow
// is set only together with Failed.
struct TParsed
{
    TDateTime Time = 0;
    std::vector<Single> Values;
    bool Failed = false;
    bool Overflow = false;
    QString Message;
};

// Bitwise, so that -0 and 0 differ and a NaN equals itself.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// What ParseRow stores and raises for one row.
TParsed Parse(const TRecordParser &Parser, std::string_view Row)
{
    TParsed p;
    try {
        Parser.ParseRow(Row, [&](int chan, TDateTime time, Single value) {
            if (chan != static_cast<int>(p.Values.size()))
                p.Message = QStringLiteral("channel out of order");
            // The time comes along with each value, so a row that delivers no value leaves Time at
            // 0.
            p.Time = time;
            p.Values.push_back(value);
        });
    } catch (const EOverflow &) {
        p.Failed = p.Overflow = true;
    } catch (const EConvertError &e) {
        p.Failed = true;
        p.Message = e.Message();
    }
    return p;
}

// Differences are appended one after another, so a single report can name several; an empty result
// means agreement.
std::string Compare(const TParsed &Real, const TReferenceRow &Ref, char Separator,
                    std::string_view Row)
{
    std::ostringstream out;
    const bool refFailed = Ref.FailedField >= 0;
    if (Real.Failed != refFailed || Real.Overflow != Ref.Overflow)
        out << "failure " << Real.Failed << "/" << Real.Overflow << ", reference field "
            << Ref.FailedField << " overflow " << Ref.Overflow;
    if (Real.Values.size() != Ref.Values.size()) {
        out << "; " << Real.Values.size() << " values stored, reference " << Ref.Values.size();
    } else {
        // The sizes are equal here, so one index serves both. Values stored before a failure are
        // compared too.
        for (std::size_t i = 0; i < Ref.Values.size(); ++i)
            if (!SameBits(Real.Values[i], Ref.Values[i]))
                out << "; value " << i << " " << Real.Values[i] << ", reference " << Ref.Values[i];
        // Without a stored value the parser has handed over no time, while the reference may well
        // have read one, so the times are compared only when there are values.
        if (!Ref.Values.empty() && !SameBits(Real.Time, Ref.Time))
            out << "; time " << Real.Time << ", reference " << Ref.Time;
    }
    // The text is checked only when both sides failed on a bad number rather than an overflow. The
    // expected message is built from the reference's failing bytes.
    if (refFailed && !Ref.Overflow && Real.Failed && !Real.Overflow) {
        QString text = DecodeFileText(Ref.FailedText);
        const QString expected = InvalidFloatMessage(MessageExcerpt(text));
        if (Real.Message != expected)
            out << "; message " << Real.Message.toStdString() << ", expected "
                << expected.toStdString();
    }
    const std::string diff = out.str();
    if (diff.empty())
        return diff;
    return "row " + QuotedBytes(Row) + " under '" + Separator + "': " + diff;
}

} // namespace

std::string CheckRecordParser(std::string_view Input)
{
    if (Input.empty())
        return {};
    const auto first = static_cast<unsigned char>(Input[0]);
    // A byte of 13 gives 13 % 8 = 5 channels and index (13 / 8) % 3 = 1, the comma.
    const int fieldCount = first % 8;
    const char separator = ".,:"[(first / 8) % 3];
    const TRecordParser parser(fieldCount, QChar::fromLatin1(separator));
    const TReferenceRecordReader reference(fieldCount, separator);
    Input.remove_prefix(1);

    // Every line alone; then all of them, without their CRs, each ending in a break.
    std::string rows;
    std::vector<TReferenceRow> expected;
    while (true) {
        // Without a further break find returns npos, and min makes that the end of the input.
        // Input that ends in a break therefore gives one more, empty row.
        const std::size_t end = std::min(Input.find('\n'), Input.size());
        const std::string_view row = Input.substr(0, end);
        const TReferenceRow ref = reference.Read(row);
        const TParsed real = Parse(parser, row);
        if (std::string diff = Compare(real, ref, separator, row); !diff.empty())
            return diff;
        if (parser.FailingField(row) != ref.FailedField)
            return "row " + QuotedBytes(row) + ": failing field "
                + std::to_string(parser.FailingField(row)) + ", reference "
                + std::to_string(ref.FailedField);
        for (const char c : row)
            if (c != '\r')
                rows += c;
        rows += '\n';
        if (end == Input.size())
            break;
        Input.remove_prefix(end + 1);
    }

    const char *pos = rows.data();
    const char *last = rows.data() + rows.size();
    while (pos < last) {
        const char *start = pos;
        // Every row in the copy was given its break and pos stands at a row's start, so memchr
        // finds one.
        const auto *lineEnd = static_cast<const char *>(std::memchr(pos, '\n', last - pos));
        const std::string_view row(start, static_cast<std::size_t>(lineEnd - start));
        TParsed real;
        try {
            parser.ParseRowAt(pos, last, [&](int, TDateTime time, Single value) {
                real.Time = time;
                real.Values.push_back(value);
            });
            // A row that reads must leave pos just behind its break; stopping on the break itself
            // is reported as -1 bytes.
            if (pos != lineEnd + 1)
                return "ParseRowAt of " + QuotedBytes(row) + " stops "
                    + std::to_string(pos - lineEnd - 1) + " bytes from the row's end";
        } catch (const EOverflow &) {
            real.Failed = real.Overflow = true;
        } catch (const EConvertError &e) {
            real.Failed = true;
            real.Message = e.Message();
        }
        // After an exception pos is not relied on: it is set to the next row so that the loop goes
        // on.
        if (real.Failed)
            pos = lineEnd + 1;
        // The reference reads the row again, because dropping CRs may have changed it since the
        // first pass.
        if (std::string diff = Compare(real, reference.Read(row), separator, row); !diff.empty())
            return "ParseRowAt: " + diff;
    }
    return {};
}
