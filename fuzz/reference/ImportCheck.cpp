/*
 * Runs the real import on a file made from the fuzz input and checks its stored rows and its
 * report against an independent reading. CheckImport takes the options from two bytes, writes the
 * rest to the file and imports it into a recording sink. CompareImport splits the same text with
 * the reference splitter, has TReferenceImport read the data records, and walks the stored rows
 * beside them: a record must be listed as rejected or be the next stored row. Files whose reading
 * is left open give "", just as agreement does.
 */
#include "fuzz/reference/ImportCheck.h"

#include "fuzz/reference/ReferenceCsvSplitter.h"
#include "fuzz/reference/ReferenceNumber.h"
#include "fuzz/reference/ReferenceTimeReader.h"
#include "fuzz/reference/TimeCheck.h"
#include "log/LineReader.h"
#include "platform/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace {

using TPlace = std::pair<std::int64_t, std::int64_t>; // line and offset of a record

// Compares bits, so 0 and -0 differ, while any two NaNs count as the same gap whatever their
// payload.
bool SameBits(Single a, Single b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b)
        || (std::isnan(a) && std::isnan(b));
}

// A channel's field: empty or "nan" in any case is NaN (a gap), else a number of the grammar
// under the file's mark whose value rounded to Single is finite.
std::optional<Single> ReferenceValue(const std::string &Field, char Mark)
{
    // Setting bit 0x20 lowers an ASCII letter: 'N' is 0x4E and becomes 0x6E, 'n'.
    if (Field.empty()
        || (Field.size() == 3 && (Field[0] | 0x20) == 'n' && (Field[1] | 0x20) == 'a'
            && (Field[2] | 0x20) == 'n'))
        return std::numeric_limits<Single>::quiet_NaN();
    const std::optional<Extended> v = ReadReferenceNumber(Field, Mark);
    // Finiteness is tested after rounding: 1e39 is a valid number but too large for Single, so the
    // field is a fault.
    if (!v || !std::isfinite(static_cast<Single>(*v)))
        return std::nullopt;
    return static_cast<Single>(*v);
}

// What the reference reads of a data record: nothing when it finds a fault in it.
struct TReferenceRow
{
    // Unset when the record is refused early or its time does not read; both set Fault, so Time
    // may be dereferenced once Fault is known to be false.
    std::optional<TDateTime> Time;
    std::vector<Single> Values;
    bool Fault = false;
};

class TReferenceImport
{
public:
    TReferenceImport(const TCsvOptions &Options, int FieldCount)
        : FOptions(Options)
        , FFieldCount(FieldCount)
        , FTime(Options.TimeFormat, Options.DecimalMark, Options.ElapsedStart,
                Options.TimePattern.toStdString())
    {
        FColumns = Options.Columns;
        if (FColumns.empty())
            for (int c = 0; c < FieldCount; ++c)
                if (c != Options.TimeColumn && c != Options.DateColumn)
                    FColumns.push_back(c);
    }

    int Channels() const { return static_cast<int>(FColumns.size()); }

    TReferenceRow Read(const TReferenceRecord &r) const
    {
        TReferenceRow row;
        const auto fields = static_cast<int>(r.Fields.size());
        bool fault = r.Error || fields < FFieldCount;
        // Trailing separators are allowed: with a field count of 3, "1,2,3,," passes because its
        // two extra fields are empty, while "1,2,3,4" is a fault.
        for (int c = FFieldCount; c < fields && !fault; ++c)
            fault = !r.Fields[static_cast<std::size_t>(c)].empty(); // only empty extra fields
        if (fault) {
            row.Fault = true;
            return row;
        }
        // A column outside the record reads as empty text, which covers a time column of 1 in a
        // file of one field.
        const auto field = [&](int c) {
            return c >= 0 && c < fields ? r.Fields[static_cast<std::size_t>(c)] : std::string();
        };
        const std::string text = FOptions.DateColumn >= 0
            ? field(FOptions.DateColumn) + " " + field(FOptions.TimeColumn)
            : field(FOptions.TimeColumn);
        row.Time = FTime.Read(text);
        for (const int c : FColumns) {
            const std::optional<Single> v = ReferenceValue(field(c), FOptions.DecimalMark);
            // A bad value marks the row and reading goes on; the 0 only keeps the later values in
            // their places.
            row.Fault = row.Fault || !v;
            row.Values.push_back(v.value_or(0));
        }
        row.Fault = row.Fault || !row.Time;
        return row;
    }

private:
    // Held by reference, so the caller's options must outlive this object.
    const TCsvOptions &FOptions;
    int FFieldCount;
    TReferenceTimeReader FTime;
    std::vector<int> FColumns;
};

std::string Line(std::int64_t At)
{
    return "line " + std::to_string(At);
}

} // namespace

std::string CompareImport(std::string_view Text, const TCsvOptions &Options,
                          const TCsvReport &Report, const std::vector<TStoredRow> &Rows)
{
    // The report must agree with itself and with the sink before its counts are used below.
    if (Report.Loaded + Report.Rejected != Report.DataLines)
        return "loaded + rejected is not the data lines";
    if (static_cast<std::int64_t>(Rows.size()) != Report.Loaded)
        return std::to_string(Rows.size()) + " rows stored, " + std::to_string(Report.Loaded)
            + " loaded";
    std::vector<TReferenceRecord> records
        = TReferenceCsvSplitter(Options.Separator, Options.Quoting).Split(Text, Options.SkipLines);
    // The header and the units row are the first records; which is which of blank or malformed
    // ones there is left open, so such files are not compared.
    const std::size_t before = static_cast<std::size_t>(Options.HeaderRow + Options.UnitsRow);
    for (std::size_t i = 0; i < before && i < records.size(); ++i)
        if (records[i].Blank || records[i].Error)
            return {};
    // Taken before the erase, after which records[0] is the first data record.
    const int headerFields
        = Options.HeaderRow && !records.empty() ? static_cast<int>(records[0].Fields.size()) : 0;
    records.erase(records.begin(),
                  records.begin() + static_cast<std::ptrdiff_t>(std::min(before, records.size())));
    // Blank records are not data lines, so they go before the count is compared.
    std::erase_if(records, [](const TReferenceRecord &r) { return r.Blank; });
    if (static_cast<std::int64_t>(records.size()) != Report.DataLines)
        return std::to_string(Report.DataLines) + " data lines, the reference finds "
            + std::to_string(records.size());
    if (records.empty())
        return {};
    if (!Options.HeaderRow && records[0].Error)
        return {}; // the field count of a malformed first record is left open
    const int fieldCount
        = Options.HeaderRow ? headerFields : static_cast<int>(records[0].Fields.size());
    // With an incomplete list, a row missing from it could not be told from one that should have
    // been stored.
    if (static_cast<std::size_t>(Report.Rejected) > Report.RejectedRows.size())
        return {}; // not every rejected row is listed
    std::set<TPlace> rejected;
    for (const TRejectedRow &r : Report.RejectedRows)
        rejected.insert({r.Line, r.Offset});
    const TReferenceImport reference(Options, fieldCount);
    std::size_t stored = 0;
    std::int64_t backwards = 0, firstBackwards = 0;
    for (const TReferenceRecord &record : records) {
        const TReferenceRow row = reference.Read(record);
        // The erase both looks the record up and ticks it off, so whatever is left after the loop
        // matched no data record.
        if (rejected.erase({record.Line, record.Offset})) {
            if (!row.Fault)
                return "the row at " + Line(record.Line) + " is rejected but reads";
            continue;
        }
        if (row.Fault)
            return "the row at " + Line(record.Line) + " is stored but has a fault";
        if (stored >= Rows.size())
            return "the row at " + Line(record.Line) + " is neither stored nor rejected";
        const TStoredRow &real = Rows[stored];
        const TDateTime time = *row.Time;
        // Times must match to the last bit; a rounding difference is reported too.
        if (std::bit_cast<std::uint64_t>(time) != std::bit_cast<std::uint64_t>(real.Time))
            return "the row at " + Line(record.Line) + " is stored with another time";
        bool sameValues = real.Values.size() == row.Values.size();
        for (std::size_t i = 0; sameValues && i < row.Values.size(); ++i)
            sameValues = SameBits(real.Values[i], row.Values[i]);
        if (!sameValues)
            return "the row at " + Line(record.Line) + " is stored with other values";
        // Each stored row is compared with the stored row before it, so rejected rows play no
        // part. Times 5, 3, 4 count one step back, at 3, since 4 is later than 3. The counter
        // rises only on a step back, and its old value 0 marks the first, whose line is kept.
        if (stored > 0 && real.Time < Rows[stored - 1].Time && backwards++ == 0)
            firstBackwards = record.Line;
        ++stored;
    }
    if (!rejected.empty())
        return "a rejected row at " + Line(rejected.begin()->first) + " starts no data record";
    if (backwards != Report.Backwards || firstBackwards != Report.FirstBackwardsLine)
        return "time goes back " + std::to_string(Report.Backwards) + " times, first at "
            + Line(Report.FirstBackwardsLine) + "; the reference counts "
            + std::to_string(backwards) + ", first at " + Line(firstBackwards);
    return {};
}

std::string CheckImport(std::string_view Input)
{
    if (Input.size() < 2)
        return {};
    // The bytes are read as mixed digits. With a = 37: 37 % 5 = 2 is TAB, 37 / 5 = 7 turns quoting
    // off, 37 / 10 = 3 gives a decimal comma, 37 / 20 = 1 means no header. With b = 13: 13 % 4 = 1
    // is Days, 13 / 4 = 3 puts the time in field 1, 13 / 8 = 1 adds a units row.
    const auto a = static_cast<unsigned char>(Input[0]);
    const auto b = static_cast<unsigned char>(Input[1]);
    TCsvOptions o;
    o.Separator = ",;\t| "[a % 5];
    o.Quoting = (a / 5) % 2 == 0;
    o.DecimalMark = (a / 10) % 2 ? ',' : '.';
    o.HeaderRow = (a / 20) % 2 == 0;
    constexpr TTimeFormat Formats[]
        = {TTimeFormat::Iso, TTimeFormat::Days, TTimeFormat::UnixS, TTimeFormat::ElapsedS};
    o.TimeFormat = Formats[b % 4];
    o.TimeColumn = (b / 4) % 2;
    o.UnitsRow = (b / 8) % 2 == 1;
    Input.remove_prefix(2);

    // Static, so one directory serves all inputs of the process; Truncate clears the previous
    // input's text from the shared file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "cannot write " + path.toStdString();
    file.write(Input.data(), static_cast<qint64>(Input.size()));
    // Closed before the import opens the path, so that buffered bytes have been written out.
    file.close();

    TRecordingSink sink;
    TCsvImport import(sink, o);
    try {
        if (!import.Run(path))
            return "the import was cancelled";
    } catch (const EConvertError &) {
        return {}; // options that do not fit the file
    } catch (const EInOutError &e) {
        return std::string("the file itself: ") + e.what();
    }
    if (!sink.Faults.empty())
        return sink.Faults.join(QStringLiteral("; ")).toStdString();
    if (sink.Finished != 1)
        return "the sink finished " + std::to_string(sink.Finished) + " times";
    // Input has lost its two option bytes by now and equals the file's content, so lines and
    // offsets count from the same start on both sides.
    const std::string difference = CompareImport(Input, o, import.Report(), sink.Rows);
    return difference.empty() ? difference
                              : "separator " + std::to_string(o.Separator) + ", format "
            + std::to_string(b % 4) + ": " + difference;
}
