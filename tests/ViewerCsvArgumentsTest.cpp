// The options of a delimited log on the command line against real files: what is given stays as
// given, and what is not is proposed to fit it.
#include "TestData.h"
#include "log/CsvDetector.h"
#include "shared/CsvArguments.h"

#include <gtest/gtest.h>

namespace {

// Only the start of the file is needed: Resolve works out its proposal from this text and does not
// need the whole log.
std::string Head(const char *name)
{
    return TCsvDetector::ReadHead(DataFile("csv/") + QString::fromLatin1(name));
}

// Each case names some options and expects the complete set. In german.csv the date is field 0 and
// the time of day field 1, so naming either one must bring in the other, and the pattern then
// covers both.
TEST(CsvArguments, TheRestIsProposedAroundTheOptionsGiven)
{
    const struct
    {
        const char *Name;
        const char *File;
        QStringList Args;
        char Separator;
        bool Header, Units;
        // Counted from 0, with -1 for no date column, while the command line counts from 1:
        // "--time-column 1" therefore expects 0 here. Where no time is found the expected values
        // are column 0, no date column and the ISO format.
        int TimeColumn, DateColumn;
        TTimeFormat Format;
        const char *Pattern;
    } cases[] = {
        {"nothing given",
         "german.csv",
         {},
         ';',
         true,
         true,
         1,
         0,
         TTimeFormat::Pattern,
         "dd.MM.yyyy HH:mm:ss"},
        {"the separator it has",
         "german.csv",
         {"--sep", ";"},
         ';',
         true,
         true,
         1,
         0,
         TTimeFormat::Pattern,
         "dd.MM.yyyy HH:mm:ss"},
        {"no header: no units row either",
         "german.csv",
         {"--header", "no"},
         ';',
         false,
         false,
         0,
         -1,
         TTimeFormat::Iso,
         ""},
        {"names skipped, no header: the time found in the data",
         "german.csv",
         {"--skip", "2", "--header", "no"},
         ';',
         false,
         false,
         1,
         0,
         TTimeFormat::Pattern,
         "dd.MM.yyyy HH:mm:ss"},
        {"the time of day by name: its date found",
         "german.csv",
         {"--time-column", "Zeit"},
         ';',
         true,
         true,
         1,
         0,
         TTimeFormat::Pattern,
         "dd.MM.yyyy HH:mm:ss"},
        {"the date by name: its time of day found",
         "german.csv",
         {"--date-column", "Datum"},
         ';',
         true,
         true,
         1,
         0,
         TTimeFormat::Pattern,
         "dd.MM.yyyy HH:mm:ss"},
        {"the date alone as the time",
         "german.csv",
         {"--time-column", "1"},
         ';',
         true,
         true,
         0,
         -1,
         TTimeFormat::Pattern,
         "dd.MM.yyyy"},
        {"a pattern given: the fields that read by it",
         "german.csv",
         {"--time-format", "dd.MM.yyyy HH:mm:ss"},
         ';',
         true,
         true,
         1,
         0,
         TTimeFormat::Pattern,
         "dd.MM.yyyy HH:mm:ss"},
        {"a separator the file lacks: no time from the proposal's fields",
         "weather.csv",
         {"--sep", ";"},
         ';',
         true,
         false,
         0,
         -1,
         TTimeFormat::Iso,
         ""},
        {"ISO times by name",
         "plant.csv",
         {"--time-column", "timestamp"},
         ',',
         true,
         true,
         0,
         -1,
         TTimeFormat::Iso,
         ""},
    };
    for (const auto &c : cases) {
        TCsvArguments a;
        // Taking the arguments and resolving them are separate steps: TakeAll reads the options
        // into choices without the head of the file, and Resolve then fits the remaining ones to
        // that head.
        ASSERT_TRUE(a.TakeAll(QStringList {"--csv", DataFile("csv/") + c.File} + c.Args))
            << c.Name << ": " << qPrintable(a.Error());
        QString error;
        const auto o = TCsvArguments::Resolve(Head(c.File), a.Choices(), error);
        // An assertion rather than an expectation, because the result is dereferenced below and
        // holds nothing on failure.
        ASSERT_TRUE(o) << c.Name << ": " << qPrintable(error);
        EXPECT_EQ(o->Separator, c.Separator) << c.Name;
        EXPECT_EQ(o->HeaderRow, c.Header) << c.Name;
        // The units row depends on the header: with "--header no" it must be off as well, though
        // nobody asked for that.
        EXPECT_EQ(o->UnitsRow, c.Units) << c.Name;
        EXPECT_EQ(o->TimeColumn, c.TimeColumn) << c.Name;
        EXPECT_EQ(o->DateColumn, c.DateColumn) << c.Name;
        EXPECT_EQ(o->TimeFormat, c.Format) << c.Name;
        EXPECT_EQ(o->TimePattern, QString::fromLatin1(c.Pattern)) << c.Name;
    }
}

// Names are looked up in the header as split by the separator given, not by the one the file would
// be detected with. Split at commas, the header of german.csv has no field that is just "Zeit", so
// the lookup must fail instead of going back to the semicolon.
TEST(CsvArguments, AColumnNamedUnderTheSeparatorGivenOnly)
{
    TCsvArguments a;
    ASSERT_TRUE(a.TakeAll({"--csv", "german.csv", "--sep", ",", "--time-column", "Zeit"}));
    QString error;
    EXPECT_FALSE(TCsvArguments::Resolve(Head("german.csv"), a.Choices(), error));
    // The message has to name both the option and the value, so that the user can tell which
    // argument to change.
    EXPECT_TRUE(error.contains(QLatin1String("--time-column 'Zeit': no field of that name")))
        << qPrintable(error);
}

} // namespace
