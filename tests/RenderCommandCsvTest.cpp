// The options of a delimited log on the command line, and kymo render --csv from the file to its
// exit code and messages.
#include "QtPrinters.h"
#include "TestData.h"
#include "TestRegional.h"
#include "log/CsvDetector.h"
#include "platform/text/Regional.h"
#include "render/RenderCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Follows the options of a delimited log from the command line to the picture. ParseRenderOptions
// judges their syntax, TCsvArguments collects them as choices, and Resolve turns the choices into
// column indices against the head of the file and a proposal. The fixture at the end runs the
// whole command on sample files and compares exit code, messages and the presence of the picture.
// Choices can therefore fail at two stages: a malformed value while parsing, a column that the
// file lacks while resolving.
TEST(CsvArguments, OptionsAndTheirErrors)
{
    // Put before the arguments of each case, so that a missing picture file is not what makes a
    // case fail.
    const QStringList render = {"-o", "o.png"};
    const struct
    {
        const char *Name;
        QStringList Args;
        // The empty text doubles as the mark of a valid case; there is no separate flag. A start
        // time without a format is valid here, since the format may still be detected from the
        // file.
        const char *Message; // part of the error; empty: valid
    } cases[] = {
        {"log and picture", {"--csv", "log.csv"}, ""},
        {"every option",
         {"--csv",       "l.csv",
          "--sep",       "tab",
          "--quoting",   "no",
          "--decimal",   ",",
          "--skip",      "2",
          "--header",    "no",
          "--units-row", "--time-column",
          "time",        "--date-column",
          "none",        "--time-format",
          "unix-ms",     "--columns",
          "2,flow,5"},
         ""},
        {"a typed pattern", {"--csv", "l.csv", "--time-format", "dd.MM.yyyy HH:mm"}, ""},
        {"elapsed seconds from an ISO start",
         {"--csv", "l.csv", "--time-format", "elapsed-s", "--start", "2024-05-01T08:00:00"},
         ""},
        {"a start alone, for a detected format", {"--csv", "l.csv", "--start", "45000.5"}, ""},
        {"separator", {"--csv", "l.csv", "--sep", "x"}, "bad --sep 'x' (, ; tab | space)"},
        {"decimal mark", {"--csv", "l.csv", "--decimal", ";"}, "bad --decimal ';'"},
        {"negative skip", {"--csv", "l.csv", "--skip", "-1"}, "bad --skip '-1'"},
        {"header maybe", {"--csv", "l.csv", "--header", "maybe"}, "bad --header 'maybe'"},
        {"column 0", {"--csv", "l.csv", "--time-column", "0"}, "bad --time-column '0'"},
        {"empty column in a list", {"--csv", "l.csv", "--columns", "2,,3"}, "bad --columns"},
        {"pattern without a field",
         {"--csv", "l.csv", "--time-format", "hello"},
         "bad --time-format 'hello'"},
        {"start that is no time",
         {"--csv", "l.csv", "--start", "yesterday"},
         "bad --start 'yesterday'"},
        {"start for another format",
         {"--csv", "l.csv", "--time-format", "iso", "--start", "1"},
         "--start is for --time-format elapsed-s"},
        {"an option without --csv", {"log.txt", "--sep", ","}, "need --csv FILE"},
        {"two logs", {"log.txt", "--csv", "b.csv"}, "a log given twice"},
        {"option without its value", {"--csv", "a.csv", "--sep"}, "--sep needs a value"},
    };
    for (const auto &c : cases) {
        QString error;
        const auto options = ParseRenderOptions(render + c.Args, error);
        // An empty Message makes the right side true, so options are expected exactly when no
        // error text is given.
        EXPECT_EQ(options.has_value(), !*c.Message) << c.Name << ": " << qPrintable(error);
        // Any text contains the empty one, so for valid cases the check above is the one that
        // decides.
        EXPECT_TRUE(error.contains(QLatin1String(c.Message)))
            << c.Name << ": " << qPrintable(error);
    }
}

TEST(CsvArguments, ChoicesAsGiven)
{
    // Fed directly, without the render options around it, so no picture file is needed.
    TCsvArguments a;
    // Asserted, because the lines below read the choices and look into columns that exist after a
    // successful parse.
    ASSERT_TRUE(a.TakeAll({"--csv",
                           "l.csv",
                           "--sep",
                           "|",
                           "--quoting",
                           "no",
                           "--decimal",
                           ",",
                           "--skip",
                           "2",
                           "--header",
                           "no",
                           "--no-units-row",
                           "--time-column",
                           "3",
                           "--date-column",
                           "Date",
                           "--time-format",
                           "dd.MM.yyyy HH:mm",
                           "--columns",
                           "2,flow"}))
        << qPrintable(a.Error());
    const TCsvChoices &c = a.Choices();
    EXPECT_EQ(a.File(), QStringLiteral("l.csv"));
    EXPECT_EQ(c.Separator, '|');
    EXPECT_EQ(c.Quoting, false);
    EXPECT_EQ(c.DecimalMark, ',');
    EXPECT_EQ(c.SkipLines, 2);
    EXPECT_EQ(c.HeaderRow, false);
    EXPECT_EQ(c.UnitsRow, false);
    EXPECT_EQ(c.TimeColumn->Index, 2) << "numbers count from 1";
    // A text that is no number is kept as a field name and looked up later, when the header is
    // known.
    EXPECT_EQ(c.DateColumn->Name, QStringLiteral("Date"));
    // A typed pattern sets two things: the format becomes Pattern and the text itself goes to
    // TimePattern.
    EXPECT_EQ(c.TimeFormat, TTimeFormat::Pattern);
    EXPECT_EQ(c.TimePattern, QStringLiteral("dd.MM.yyyy HH:mm"));
    // The size is asserted before the list is indexed. Numbers and names may be mixed: "2,flow"
    // becomes index 1 and the name flow.
    ASSERT_EQ(c.Columns->size(), 2u);
    EXPECT_EQ((*c.Columns)[0].Index, 1);
    EXPECT_EQ((*c.Columns)[1].Name, QStringLiteral("flow"));
}

// Choices against a file's fields, over a proposal made by hand, so that only the choices count.
TEST(CsvArguments, ResolvedAgainstTheHeader)
{
    // A header and one row with four fields, so valid column numbers run from 1 to 4 and the
    // resolved indices from 0 to 3.
    const std::string head = "date,time,level,flow\n2024-05-01,08:00,1,2\n";
    TCsvProposal proposal;
    // Column 1 is the time column that "nothing chosen" must leave in place.
    proposal.Options.TimeColumn = 1;
    // The proposed format counts where no format is chosen: a start alone parses well, but is
    // refused here because the times are ISO.
    proposal.Options.TimeFormat = TTimeFormat::Iso;
    const struct
    {
        const char *Name;
        QStringList Args;
        // For cases with a Message this and the next two values are placeholders; the loop leaves
        // before comparing them.
        int TimeColumn;
        // -1 means that there is no separate date column.
        int DateColumn;
        // Indices from 0 in the order chosen: "4,3" becomes 3, 2. Empty when no columns were
        // chosen.
        std::vector<int> Columns;
        const char *Message; // part of the error; empty: resolved
    } cases[] = {
        {"nothing chosen", {}, 1, -1, {}, ""},
        {"by name",
         {"--time-column", "time", "--date-column", "date", "--columns", "flow"},
         1,
         0,
         {3},
         ""},
        {"by number",
         {"--time-column", "2", "--date-column", "1", "--columns", "4,3"},
         1,
         0,
         {3, 2},
         ""},
        {"no such name",
         {"--columns", "level,speed"},
         0,
         0,
         {},
         "--columns 'speed': no field of that name (the fields: date, time, level, flow)"},
        {"a name without a header",
         {"--header", "no", "--columns", "level"},
         0,
         0,
         {},
         "the file was read without a header row (--header yes)"},
        {"beyond the fields",
         {"--time-column", "5"},
         0,
         0,
         {},
         "--time-column 5: the file has 4 fields"},
        {"a date with epoch times",
         {"--date-column", "1", "--time-format", "unix-s"},
         0,
         0,
         {},
         "a date column needs the time format iso or a pattern"},
        {"a start for ISO times", {"--start", "45000"}, 0, 0, {}, "--start is for"},
    };
    for (const auto &c : cases) {
        TCsvArguments a;
        // The options of each case must parse, so that an error can come from Resolve alone.
        ASSERT_TRUE(a.TakeAll(QStringList {"--csv", "l.csv"} + c.Args)) << c.Name;
        QString error;
        const auto options = TCsvArguments::Resolve(head, proposal, a.Choices(), error);
        // Checked before the assertion below, which would end the test and hide a wrong message.
        EXPECT_TRUE(error.contains(QLatin1String(c.Message)))
            << c.Name << ": " << qPrintable(error);
        // Asserted because the options are dereferenced further down.
        ASSERT_EQ(options.has_value(), !*c.Message) << c.Name << ": " << qPrintable(error);
        if (!options)
            continue;
        EXPECT_EQ(options->TimeColumn, c.TimeColumn) << c.Name;
        EXPECT_EQ(options->DateColumn, c.DateColumn) << c.Name;
        EXPECT_EQ(options->Columns, c.Columns) << c.Name;
    }
}

// Runs the command on the sample files in tests data under a decimal comma, with a temporary
// folder for the picture.
class RenderCommandCsv : public testing::Test
{
protected:
    // Returns the exit code and leaves the output in messages, which is cleared first so that it
    // holds the last run alone. More goes behind the log and picture arguments.
    int Run(const char *File, QStringList More = {})
    {
        messages.clear();
        QTextStream stream(&messages);
        const QString log = DataFile("csv/") + QString::fromLatin1(File);
        const int code = RenderCommand(QStringList {"--csv", log, "-o", Out()} + More, stream);
        stream.flush();
        return code;
    }
    // One fixed path for all runs of a test, so a picture of an earlier run stays until it is
    // removed or overwritten.
    QString Out() const { return dir.filePath(QStringLiteral("out.png")); }

    ScopedRegional regional {WithDecimalSeparator(u',')};
    QTemporaryDir dir;
    QString messages;
};

TEST_F(RenderCommandCsv, RejectedRowsAreListedAndThePictureWritten)
{
    // Rejected rows do not make the command fail as long as others were loaded.
    ASSERT_EQ(Run("weather.csv"), reOk) << qPrintable(messages);
    EXPECT_TRUE(QFile::exists(Out()));
    const QString log = DataFile("csv/weather.csv");
    // Empty parts are skipped because the line break at the end would otherwise count as one more
    // line.
    const QStringList lines = messages.split(u'\n', Qt::SkipEmptyParts);
    // One summary, one line for each of the two rejected rows and a closing count make four;
    // asserted before indexing.
    ASSERT_EQ(lines.size(), 4) << qPrintable(messages);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("render: %1: 5 rows loaded, 2 rejected").arg(log)))
        << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].startsWith(log + QStringLiteral(":4: field 2: "))) << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].startsWith(log + QStringLiteral(":7: "))) << qPrintable(lines[2]);
    EXPECT_FALSE(lines[2].startsWith(log + QStringLiteral(":7: field")))
        << "the record is to blame";
    EXPECT_EQ(lines[3], QStringLiteral("render: %1: 2 rows rejected").arg(log));
}

TEST_F(RenderCommandCsv, ExitCodes)
{
    const struct
    {
        const char *Name;
        const char *File;
        QStringList More;
        int Exit;
        // Empty where the wording is left open, as for a file with a header alone; the exit code
        // and the missing picture are still checked.
        const char *Message; // part of the messages
    } cases[] = {
        {"every row read", "good.csv", {}, reOk, "3 rows loaded"},
        {"chosen columns by name", "good.csv", {"--columns", "flow"}, reOk, "3 rows loaded"},
        {"no row read", "all_bad.csv", {}, reImportFailed, "2 rows rejected"},
        {"no rows at all", "header_only.csv", {}, reImportFailed, ""},
        {"no such file", "missing.csv", {}, reImportFailed, "missing.csv: "},
        {"a column the file lacks",
         "good.csv",
         {"--columns", "speed"},
         reUsage,
         "--columns 'speed': no field of that name"},
        {"a bad option", "good.csv", {"--sep", "x"}, reUsage, "bad --sep 'x'"},
    };
    for (const auto &c : cases) {
        // The cases share one path. Without this the picture of the first case would still lie
        // there when a failing case checks that none was written.
        QFile::remove(Out());
        EXPECT_EQ(Run(c.File, c.More), c.Exit) << c.Name << ": " << qPrintable(messages);
        EXPECT_TRUE(messages.contains(QLatin1String(c.Message)))
            << c.Name << ": " << qPrintable(messages);
        // A picture must exist exactly when the command reports success.
        EXPECT_EQ(QFile::exists(Out()), c.Exit == reOk) << c.Name;
    }
}

} // namespace
