/*
 * Turns command-line arguments into the options for reading a delimited log. Take() stores a
 * recognised option in FChoices, with TakeValue() checking its value; TakeAll() runs it over a
 * whole list and ends with Check(), which a caller of Take() has to call itself once the last
 * option is in. The shorter Resolve() runs the detector around the choices and passes its proposal
 * to the longer one, which lays the choices over it and turns column names into indices. A failure
 * leaves its message in FError or in the Error argument.
 */
#include "shared/CsvArguments.h"

#include "log/CsvDetector.h"
#include "log/CsvTime.h"
#include "platform/Exception.h"
#include "platform/text/StrToFloat.h"
#include "shared/CsvFieldNames.h"

#include <array>
#include <cmath>

namespace {

// The separators by their command-line names.
struct TSeparatorName
{
    const char *Name;
    char Separator;
};
// The size is the number of rows: a larger one would add entries with a null Name and a zero
// separator.
constexpr std::array<TSeparatorName, 5> SeparatorNames {{
    {",", ','},
    {";", ';'},
    {"tab", '\t'},
    {"|", '|'},
    {"space", ' '},
}};

// The options that take a value; --units-row and --no-units-row take none.
const QStringList &ValueOptions()
{
    // Built on the first call and shared after that. Take() expects a value after a name in this
    // list, and TakeValue() needs a branch for it.
    static const QStringList names
        = {"--csv",         "--sep",         "--quoting",     "--decimal", "--skip",   "--header",
           "--time-column", "--date-column", "--time-format", "--start",   "--columns"};
    return names;
}

std::optional<bool> YesNo(const QString &Value)
{
    if (Value == QLatin1String("yes"))
        return true;
    if (Value == QLatin1String("no"))
        return false;
    return std::nullopt;
}

// A number from 1 (to the index from 0), else a name; nothing for 0, a negative number or an
// empty text.
std::optional<TCsvColumnChoice> ColumnChoice(const QString &Text)
{
    const QString name = Text.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    bool number = false;
    // The whole text has to be a number: "2" becomes index 1, while "2nd" does not convert and is
    // taken as a name.
    const long long n = name.toLongLong(&number);
    if (!number)
        return TCsvColumnChoice {-1, name};
    // The upper limit keeps n - 1 within int for the cast below.
    if (n < 1 || n > INT_MAX)
        return std::nullopt;
    return TCsvColumnChoice {static_cast<int>(n - 1), QString()};
}

// A day number with a decimal point, or an ISO 8601 date and time.
std::optional<TDateTime> StartTime(const QString &Text)
{
    const QByteArray bytes = Text.trimmed().toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // A plain number is tried first, so 45413.5 is a day number, while 2024-05-01T08:00:00 goes on
    // to the ISO parser. The decimal point is fixed here and does not follow --decimal.
    if (const auto days
        = TryTextToFloat(bytes.constData(), bytes.constData() + bytes.size(), '.')) {
        const auto time = static_cast<TDateTime>(*days);
        // Tested after the conversion to TDateTime, so that an infinite or NaN result is refused
        // as well.
        return std::isfinite(time) ? std::optional(time) : std::nullopt;
    }
    TDateTime time = 0;
    if (TTimeParser(TTimeFormat::Iso, '.')
            .Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                   time))
        return std::nullopt;
    return time;
}

// The index of Choice among Names; nothing, with Error naming Option, when it is not there.
std::optional<int> ColumnIndex(const TCsvColumnChoice &Choice, const QStringList &Names,
                               bool Header, const char *Option, QString &Error)
{
    // An empty Name marks a choice by number, with Index 0 or more. The callers filter out a date
    // choice of none, whose Index -1 would pass the size test here.
    if (Choice.Name.isEmpty()) {
        if (Choice.Index < Names.size())
            return Choice.Index;
        Error = QStringLiteral("%1 %2: the file has %3 fields")
                    .arg(QLatin1String(Option))
                    .arg(Choice.Index + 1)
                    .arg(Names.size());
        return std::nullopt;
    }
    // The match is exact, and of two fields with the same name the first is found.
    const auto at = Names.indexOf(Choice.Name);
    if (at >= 0)
        return static_cast<int>(at);
    Error = QStringLiteral("%1 '%2': no field of that name (the fields: %3)%4")
                .arg(QLatin1String(Option), Choice.Name, Names.join(QStringLiteral(", ")),
                     Header ? QString()
                            : QStringLiteral("; the file was read without a header "
                                             "row (--header yes)"));
    return std::nullopt;
}

// The choices that shape how the file splits and its time reads, for the detector to keep.
TCsvFixed FormatChoices(const TCsvChoices &Choices)
{
    // The time and date columns stay unset, since a name has no index until the fields are known;
    // Resolve() fills them in after a first detection. The start time and the column list are not
    // passed on here.
    TCsvFixed fixed;
    fixed.Separator = Choices.Separator;
    fixed.Quoting = Choices.Quoting;
    fixed.DecimalMark = Choices.DecimalMark;
    fixed.SkipLines = Choices.SkipLines;
    fixed.HeaderRow = Choices.HeaderRow;
    fixed.UnitsRow = Choices.UnitsRow;
    fixed.TimeFormat = Choices.TimeFormat;
    fixed.TimePattern = Choices.TimePattern;
    return fixed;
}

} // namespace

bool TCsvArguments::Fail(const QString &Text)
{
    FError = Text;
    return false;
}

TCsvArguments::TTaken TCsvArguments::Take(const QStringList &Arguments, qsizetype &At)
{
    const QString &name = Arguments.at(At);
    if (name == QLatin1String("--units-row") || name == QLatin1String("--no-units-row")) {
        FChoices.UnitsRow = name == QLatin1String("--units-row");
        FAnyChoice = true;
        return tkTaken;
    }
    if (!ValueOptions().contains(name))
        return tkNotMine;
    if (At + 1 >= Arguments.size()) {
        Fail(QStringLiteral("%1 needs a value").arg(name));
        return tkFailed;
    }
    ++At;
    // --csv by itself is no choice; Check() uses the flag to refuse reading options without a
    // file.
    FAnyChoice = FAnyChoice || name != QLatin1String("--csv");
    return TakeValue(name, Arguments.at(At)) ? tkTaken : tkFailed;
}

bool TCsvArguments::TakeValue(const QString &Name, const QString &Value)
{
    TCsvChoices &c = FChoices;
    if (Name == QLatin1String("--csv")) {
        // Given() goes by a non-empty FFile, so an empty name would look as if --csv had not been
        // given.
        if (Value.isEmpty())
            return Fail(QStringLiteral("--csv needs a file name"));
        FFile = Value;
    } else if (Name == QLatin1String("--sep")) {
        for (const TSeparatorName &s : SeparatorNames)
            if (Value == QLatin1String(s.Name))
                c.Separator = s.Separator;
        if (!c.Separator)
            return Fail(QStringLiteral("bad --sep '%1' (, ; tab | space)").arg(Value));
    } else if (Name == QLatin1String("--quoting") || Name == QLatin1String("--header")) {
        const auto yes = YesNo(Value);
        if (!yes)
            return Fail(QStringLiteral("bad %1 '%2' (yes or no)").arg(Name, Value));
        (Name == QLatin1String("--quoting") ? c.Quoting : c.HeaderRow) = *yes;
    } else if (Name == QLatin1String("--decimal")) {
        if (Value != QLatin1String(".") && Value != QLatin1String(","))
            return Fail(QStringLiteral("bad --decimal '%1' (. or ,)").arg(Value));
        // The test above leaves exactly one character, so at(0) exists.
        c.DecimalMark = Value.at(0).toLatin1();
    } else if (Name == QLatin1String("--skip")) {
        bool ok = false;
        const int n = Value.toInt(&ok);
        if (!ok || n < 0)
            return Fail(
                QStringLiteral("bad --skip '%1' (a number of lines, 0 or more)").arg(Value));
        c.SkipLines = n;
    } else if (Name == QLatin1String("--time-column") || Name == QLatin1String("--date-column")) {
        const bool date = Name == QLatin1String("--date-column");
        // For the date, none becomes a choice with Index -1 and no name. Unlike an option not
        // given, it overrides the detector's date field. A field really called none has to be
        // given by its number.
        const auto column
            = date && Value == QLatin1String("none") ? TCsvColumnChoice {} : ColumnChoice(Value);
        if (!column)
            return Fail(QStringLiteral("bad %1 '%2' (a field's number from 1, or its name%3)")
                            .arg(Name, Value, date ? QStringLiteral(", or none") : QString()));
        (date ? c.DateColumn : c.TimeColumn) = *column;
    } else if (Name == QLatin1String("--time-format")) {
        c.TimeFormat = TimeFormatFromName(Value);
        if (!c.TimeFormat) {
            try {
                // Built for its constructor's check alone: a pattern it cannot use raises
                // EConvertError, whose message goes into the error text.
                TTimeParser check(TTimeFormat::Pattern, '.', 0, Value);
            } catch (const EConvertError &e) {
                return Fail(QStringLiteral("bad --time-format '%1': %2").arg(Value, e.Message()));
            }
            c.TimeFormat = TTimeFormat::Pattern;
            c.TimePattern = Value;
        }
    } else if (Name == QLatin1String("--start")) {
        c.ElapsedStart = StartTime(Value);
        if (!c.ElapsedStart)
            return Fail(QStringLiteral("bad --start '%1' (days since 1899-12-30, or an ISO 8601 "
                                       "date and time such as 2024-05-01T08:00:00)")
                            .arg(Value));
    } else {
        // The name left over is --columns, going by ValueOptions(). An option added there without
        // a branch above would end up here and be read as a column list.
        std::vector<TCsvColumnChoice> columns;
        if (Value != QLatin1String("all")) {
            // "2,3,5" gives the indices 1, 2 and 4 in that order, and repeats are kept. An empty
            // part, as in "2,,3", fails the whole list. A name containing a comma is split too, so
            // such a field has to be given by number.
            for (const QString &part : Value.split(u',')) {
                const auto column = ColumnChoice(part);
                if (!column)
                    return Fail(QStringLiteral("bad --columns '%1' (fields' numbers from 1 or "
                                               "names, e.g. 2,3,5; or all)")
                                    .arg(Value));
                columns.push_back(*column);
            }
        }
        // For all, the vector is set but empty, which differs from an option not given: Resolve()
        // then clears the proposed columns.
        c.Columns = std::move(columns);
    }
    return true;
}

bool TCsvArguments::TakeAll(const QStringList &Arguments)
{
    // Take() moves i on to an option's value, so the loop's own step reaches the next option.
    // Arguments has to start after the program's name, which would be refused as no option.
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        switch (Take(Arguments, i)) {
        case tkTaken:
            break;
        case tkFailed:
            return false;
        case tkNotMine:
            return Fail(Arguments.at(i).startsWith(u'-')
                            ? QStringLiteral("unknown option '%1'").arg(Arguments.at(i))
                            : QStringLiteral("'%1' is no option (a log is given by --csv FILE)")
                                  .arg(Arguments.at(i)));
        }
    }
    if (!Given())
        return Fail(QStringLiteral("no log file given (--csv FILE)"));
    return Check();
}

bool TCsvArguments::Check()
{
    if (FAnyChoice && !Given())
        return Fail(QStringLiteral("the options of a delimited log need --csv FILE"));
    // Without --time-format the format is still unknown here; Resolve() makes the same test on the
    // one finally used.
    if (FChoices.ElapsedStart && FChoices.TimeFormat
        && *FChoices.TimeFormat != TTimeFormat::ElapsedS)
        return Fail(QStringLiteral("--start is for --time-format elapsed-s"));
    return true;
}

std::optional<TCsvOptions> TCsvArguments::Resolve(std::string_view Head,
                                                  const TCsvProposal &Proposal,
                                                  const TCsvChoices &Choices, QString &Error)
{
    TCsvOptions o = Proposal.Options;
    o.Separator = Choices.Separator.value_or(o.Separator);
    o.Quoting = Choices.Quoting.value_or(o.Quoting);
    o.DecimalMark = Choices.DecimalMark.value_or(o.DecimalMark);
    o.SkipLines = Choices.SkipLines.value_or(o.SkipLines);
    o.HeaderRow = Choices.HeaderRow.value_or(o.HeaderRow);
    o.UnitsRow = Choices.UnitsRow.value_or(o.UnitsRow);
    o.ElapsedStart = Choices.ElapsedStart.value_or(o.ElapsedStart);
    // Format and pattern are replaced together, so a proposed pattern does not stay beside a
    // chosen format.
    if (Choices.TimeFormat) {
        o.TimeFormat = *Choices.TimeFormat;
        o.TimePattern = Choices.TimePattern;
    }
    if (Choices.ElapsedStart && o.TimeFormat != TTimeFormat::ElapsedS) {
        Error = QStringLiteral("--start is for the time format elapsed-s, and the file's is %1 "
                               "(--time-format elapsed-s)")
                    .arg(TimeFormatName(o.TimeFormat));
        return std::nullopt;
    }
    // Separator, quoting, skipped lines and header row decide what the fields are, so the names
    // are read after these are settled and before a column is looked up.
    const QStringList names = CsvFieldNames(Head, o);
    if (Choices.TimeColumn) {
        const auto at
            = ColumnIndex(*Choices.TimeColumn, names, o.HeaderRow, "--time-column", Error);
        if (!at)
            return std::nullopt;
        o.TimeColumn = *at;
    }
    if (Choices.DateColumn) {
        const TCsvColumnChoice &date = *Choices.DateColumn;
        o.DateColumn = -1;
        if (date.Index >= 0 || !date.Name.isEmpty()) {
            const auto at = ColumnIndex(date, names, o.HeaderRow, "--date-column", Error);
            if (!at)
                return std::nullopt;
            o.DateColumn = *at;
        }
    }
    if (Choices.Columns) {
        o.Columns.clear();
        for (const TCsvColumnChoice &column : *Choices.Columns) {
            const auto at = ColumnIndex(column, names, o.HeaderRow, "--columns", Error);
            if (!at)
                return std::nullopt;
            o.Columns.push_back(*at);
        }
    }
    // Tested on the final values, since the date field may come from the proposal and the format
    // from the user, or the other way round.
    if (o.DateColumn >= 0 && o.TimeFormat != TTimeFormat::Iso
        && o.TimeFormat != TTimeFormat::Pattern) {
        Error = QStringLiteral("a date column needs the time format iso or a pattern, not %1 "
                               "(--time-format)")
                    .arg(TimeFormatName(o.TimeFormat));
        return std::nullopt;
    }
    return o;
}

std::optional<TCsvOptions> TCsvArguments::Resolve(std::string_view Head, const TCsvChoices &Choices,
                                                  QString &Error)
{
    // The options given are the detector's fixed choices: what it proposes around them fits them
    // (a separator given splits the header that names the time and date fields anew).
    TCsvFixed fixed = FormatChoices(Choices);
    // The first pass, without columns, settles how the fields split and what they are called.
    TCsvProposal proposal = TCsvDetector::Detect(Head, fixed);
    if (Choices.TimeColumn || Choices.DateColumn) {
        const QStringList names = CsvFieldNames(Head, proposal.Options);
        const bool header = proposal.Options.HeaderRow;
        if (Choices.TimeColumn) {
            const auto at = ColumnIndex(*Choices.TimeColumn, names, header, "--time-column", Error);
            if (!at)
                return std::nullopt;
            fixed.TimeColumn = *at;
        }
        if (Choices.DateColumn) {
            const TCsvColumnChoice &date = *Choices.DateColumn;
            // -1 hands the choice of none to the detector; left unset, the date field would be
            // open to detection.
            fixed.DateColumn = -1;
            if (date.Index >= 0 || !date.Name.isEmpty()) {
                const auto at = ColumnIndex(date, names, header, "--date-column", Error);
                if (!at)
                    return std::nullopt;
                fixed.DateColumn = *at;
            }
        }
        // The second pass has the columns fixed, so the rest of the proposal is made around them.
        proposal = TCsvDetector::Detect(Head, fixed);
    }
    return Resolve(Head, proposal, Choices, Error);
}

QString TCsvArguments::Usage()
{
    return QStringLiteral(
        "  --csv FILE: a delimited log; what is not given below is detected from the file:\n"
        "    --sep , | ';' | tab | '|' | space   --quoting yes|no   --decimal . | ,\n"
        "    --skip N (lines before the header)   --header yes|no   --units-row | --no-units-row\n"
        "    --time-column C   --date-column C|none   --columns C,C,...|all\n"
        "    --time-format iso|unix-s|unix-ms|unix-us|unix-ns|days|elapsed-s|'PATTERN'\n"
        "      (PATTERN e.g. 'dd.MM.yyyy HH:mm:ss'; --start TIME: the time of 0 s for elapsed-s)\n"
        "    C: a field's number counted from 1, or its name in the header\n");
}
