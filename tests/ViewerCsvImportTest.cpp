// The viewer's import of a delimited log: the dialog's proposal and choices, its preview, the
// import it runs, the rejected rows, and files dropped on the window.
#include "ViewerFixture.h"
#include "demo1/CsvPreviewTable.h"
#include "demo1/TCsvImportDialog.h"
#include "demo1/TRejectedRowsDialog.h"
#include "log/CsvImport.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/StatusBar.h"
#include "shared/CsvArguments.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Hands the dialog the text it would propose from. A file that cannot be opened is reported here
// by name, before the dialog's own checks fail less clearly.
std::string Head(const char *name)
{
    QFile f(DataFile("csv/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().toStdString();
}

QString CsvFile(const char *name)
{
    return DataFile("csv/") + QString::fromLatin1(name);
}

// Answers the import dialog once it is shown: Answer decides, and the dialog closes with OK when
// it answers true.
class DialogAnswer
{
public:
    // Must exist before the call that opens the dialog, because that call does not return until
    // the dialog is closed. The timer keeps firing inside the dialog's own event loop, and that is
    // where Answer runs.
    explicit DialogAnswer(std::function<bool(TCsvImportDialog &)> Answer)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this, Answer] {
            auto *dialog = qobject_cast<TCsvImportDialog *>(QApplication::activeModalWidget());
            // Ticks before the dialog appears, or while another modal window is up, are ignored
            // and the timer simply tries again.
            if (!dialog)
                return;
            // Counted before the answer is given, so a cancelled dialog counts as well as an
            // accepted one. Tests read it to tell whether a dialog came up at all.
            ++shown;
            if (Answer(*dialog))
                dialog->accept();
            else
                dialog->reject();
        });
        // Ten milliseconds keep the tests quick while leaving the event loop free between ticks.
        FTimer.start(10);
    }
    int shown = 0;

private:
    QTimer FTimer;
};

// Runs the viewer with a comma as the regional decimal mark. The values of weather.csv use a
// point, so a displayed "12,5" shows that the text was parsed and formatted again, not copied.
class ViewerCsvImport : public ViewerTest
{
protected:
    ViewerCsvImport()
        : ViewerTest(u',')
    {
    }
};

TEST_F(ViewerCsvImport, TheDialogShowsTheProposal)
{
    // The dialog is built but never shown: its proposal, controls and preview are all ready after
    // construction.
    TCsvImportDialog d(CsvFile("weather.csv"), Head("weather.csv"));
    const TCsvProposal &p = d.Proposal();
    EXPECT_EQ(p.Options.Separator, ',');
    EXPECT_EQ(d.cbSeparator->currentText(), QStringLiteral("Comma ,"));
    EXPECT_EQ(d.cbDecimal->currentText(), QStringLiteral("Point ."));
    EXPECT_TRUE(d.cbHeader->isChecked());
    EXPECT_EQ(d.cbTimeColumn->currentText(), QStringLiteral("1: time"));
    EXPECT_EQ(d.cbDateColumn->currentText(), QStringLiteral("none"));
    EXPECT_EQ(d.cbTimeFormat->currentIndex(), 0) << "ISO 8601";
    // The percentage is taken from the proposal itself, so this checks that the label agrees with
    // it and does not fix a particular degree of confidence.
    EXPECT_TRUE(d.lblConfidence->text().contains(QStringLiteral("%1 % sure").arg(p.Confidence)));
    EXPECT_EQ(d.lblNotes->text(), p.Notes.join(u'\n'));
    // The list has an entry for each field, the time included, so its positions are the field
    // numbers from 0. The time's entry is disabled rather than left out, which keeps the two in
    // step.
    ASSERT_EQ(d.lwColumns->count(), 4);
    EXPECT_FALSE(d.lwColumns->item(0)->flags() & Qt::ItemIsEnabled) << "the time is no channel";
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(d.lwColumns->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_EQ(d.twPreview->columnCount(), 5); // line, time, three channels
    // Rejected rows are shown too: the import of the same file loads five rows and rejects two.
    EXPECT_EQ(d.twPreview->rowCount(), 7);
    EXPECT_EQ(d.twPreview->item(0, 1)->text(), QStringLiteral("01.05.2024 00:00:00"))
        << "the viewer's own date and time text";
    EXPECT_EQ(d.twPreview->item(0, 2)->text(), QStringLiteral("12,5")) << "the regional comma";
    EXPECT_EQ(d.twPreview->item(3, 3)->text(), QString()) << "an empty field is a gap";
    EXPECT_TRUE(d.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(ViewerCsvImport, RejectedCellsAreMarkedWithTheirReason)
{
    TCsvImportDialog d(CsvFile("weather.csv"), Head("weather.csv"));
    const struct
    {
        const char *Name;
        // Field numbers and table columns differ by one here, because the line number takes the
        // first column: field 1, the first channel, is in column 2.
        int Row, Column; // of the table: line 0, time 1, channels from 2
    } marked[] = {
        {"not a number", 2, 2},
        {"a field short: its line", 5, 0},
    };
    for (const auto &m : marked) {
        const QTableWidgetItem *cell = d.twPreview->item(m.Row, m.Column);
        // The cell is dereferenced next, so a missing one must end the test here.
        ASSERT_TRUE(cell) << m.Name;
        EXPECT_EQ(cell->background().color(), QColor(255, 170, 170)) << m.Name;
        EXPECT_FALSE(cell->toolTip().isEmpty()) << m.Name;
    }
    EXPECT_EQ(d.twPreview->item(2, 2)->text(), QStringLiteral("x")) << "as written";
    // A neighbour in the same row stays unmarked, so the mark points at one field and not at the
    // whole record. A record that is too short has no such field, and its line number is marked
    // instead.
    EXPECT_TRUE(d.twPreview->item(2, 3)->toolTip().isEmpty()) << "only the field to blame";
    EXPECT_TRUE(d.twPreview->item(0, 2)->toolTip().isEmpty());
}

// One dialog goes through all the changes in turn, so each step starts from the state the last one
// left. The comma is put back early because under the semicolon weather.csv has a single field,
// and the later steps need several to choose from.
TEST_F(ViewerCsvImport, EveryChangedChoiceRedoesThePreview)
{
    TCsvImportDialog d(CsvFile("weather.csv"), Head("weather.csv"));
    const struct
    {
        const char *Name;
        // The time list starts with the first field, so index 2 is field 2. The date list starts
        // with "none", so index 1 is field 0. In the format list 6 is elapsed time and 7 a
        // pattern.
        std::function<void()> Change;
        std::function<bool(const TCsvOptions &)> Holds;
    } changes[] = {
        {"separator", [&] { d.cbSeparator->setCurrentIndex(1); },
         [](auto &o) { return o.Separator == ';'; }},
        {"separator back", [&] { d.cbSeparator->setCurrentIndex(0); },
         [](auto &o) { return o.Separator == ','; }},
        {"quoting", [&] { d.cbQuoting->setChecked(!d.cbQuoting->isChecked()); },
         [&](auto &o) { return o.Quoting == d.cbQuoting->isChecked(); }},
        {"decimal mark", [&] { d.cbDecimal->setCurrentIndex(1); },
         [](auto &o) { return o.DecimalMark == ','; }},
        {"lines to skip", [&] { d.seSkip->setValue(1); }, [](auto &o) { return o.SkipLines == 1; }},
        {"no header", [&] { d.cbHeader->setChecked(false); }, [](auto &o) { return !o.HeaderRow; }},
        {"units row", [&] { d.cbUnits->setChecked(true); }, [](auto &o) { return o.UnitsRow; }},
        {"time column", [&] { d.cbTimeColumn->setCurrentIndex(2); },
         [](auto &o) { return o.TimeColumn == 2; }},
        {"date column", [&] { d.cbDateColumn->setCurrentIndex(1); },
         [](auto &o) { return o.DateColumn == 0; }},
        {"time format", [&] { d.cbTimeFormat->setCurrentIndex(7); },
         [](auto &o) { return o.TimeFormat == TTimeFormat::Pattern; }},
        {"pattern", [&] { d.edPattern->setText(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); },
         [](auto &o) { return o.TimePattern == QLatin1String("yyyy-MM-ddTHH:mm:ss"); }},
        {"elapsed start",
         [&] {
             d.cbTimeFormat->setCurrentIndex(6);
             // Day 45413 is 1 May 2024 and eight hours are 8 / 24 of a day, which is the start
             // expected in the options. The time is given in UTC so that the zone of the machine
             // cannot shift it.
             d.edStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
         },
         [](auto &o) { return o.ElapsedStart == 45413 + 8 / 24.0; }},
    };
    for (const auto &c : changes) {
        const int before = d.PreviewCount();
        c.Change();
        // Only an increase is required, not exactly one, since a step may change two controls and
        // so redo the preview more than once.
        EXPECT_GT(d.PreviewCount(), before) << c.Name;
        EXPECT_TRUE(c.Holds(d.Options())) << c.Name;
    }
}

TEST_F(ViewerCsvImport, ColumnsToReadFollowTheList)
{
    TCsvImportDialog d(CsvFile("weather.csv"), Head("weather.csv"));
    d.lwColumns->item(2)->setCheckState(Qt::Unchecked);
    // Field 0 is the time and is never listed as a channel, so leaving out field 2 of 1, 2 and 3
    // gives {1, 3}. The preview loses one of its five columns.
    EXPECT_EQ(d.Options().Columns, (std::vector<int> {1, 3}));
    EXPECT_EQ(d.twPreview->columnCount(), 4);
    d.lwColumns->item(1)->setCheckState(Qt::Unchecked);
    d.lwColumns->item(3)->setCheckState(Qt::Unchecked);
    // At least one channel has to remain. Clearing the last tick is undone, so the box is checked
    // again and the options still name field 3.
    EXPECT_EQ(d.Options().Columns, (std::vector<int> {3})) << "the last one stays";
    EXPECT_EQ(d.lwColumns->item(3)->checkState(), Qt::Checked);
    d.lwColumns->item(1)->setCheckState(Qt::Checked);
    d.lwColumns->item(2)->setCheckState(Qt::Checked);
    // An empty list stands for every field and not for none, which is why the last tick cannot be
    // allowed to go.
    EXPECT_TRUE(d.Options().Columns.empty()) << "every field again";
}

TEST_F(ViewerCsvImport, OkImportsAndListsTheRejectedRows)
{
    // Set up before OpenCsvFile, which would otherwise wait for a user.
    DialogAnswer answer([](TCsvImportDialog &) { return true; });
    Guarded([&] { form->OpenCsvFile(CsvFile("weather.csv")); });
    ASSERT_EQ(answer.shown, 1);
    EXPECT_TRUE(errors.shown.empty()) << qPrintable(errors.Texts().join(u'\n'));
    const TKymo &k = *form->Kymo1;
    ASSERT_EQ(k.NoOfChan(), 2);
    EXPECT_EQ(k.GetChanName(0), QStringLiteral("temperature"));
    // The index counts from 0, so the last of five samples is 4.
    EXPECT_EQ(k.GetChanLastIdx(0), 4) << "five rows loaded";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TKymo Demo 1 - ") + CsvFile("weather.csv"));
    ASSERT_TRUE(form->CsvReport());
    // Used only up to the next import, after which the form has no report to refer to.
    const TCsvReport &report = *form->CsvReport();
    EXPECT_EQ(report.Loaded, 5);
    EXPECT_EQ(report.Rejected, 2);
    EXPECT_EQ(form->StatusBar1->PanelText(3), report.Summary());
    EXPECT_EQ(form->StatusBar1->PanelText(1), QStringLiteral("File Closed ..."));
    EXPECT_FALSE(form->StatusBar1->PanelText(5).isEmpty()) << "the window is set to the data";
    ASSERT_TRUE(form->RejectedRowsDialog);
    EXPECT_TRUE(form->RejectedRowsDialog->isVisible());
    const QAbstractItemModel &rows = *form->RejectedRowsDialog->tvRows->model();
    // The cells below are read by position, so the number of rows has to be right first.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("4")); // line
    EXPECT_EQ(rows.index(0, 2).data().toString(), QStringLiteral("2")); // field, from 1
    EXPECT_EQ(rows.index(1, 2).data().toString(), QStringLiteral("-")); // the record itself
    EXPECT_TRUE(form->RejectedRows1->isEnabled());
    // Hiding the dialog first makes the menu item prove that it can bring the list back by itself.
    form->RejectedRowsDialog->hide();
    form->RejectedRows1->trigger();
    EXPECT_TRUE(form->RejectedRowsDialog->isVisible()) << "reachable again";

    // A log of the viewer's own format has no CSV report, so the old one must go, along with its
    // window and its menu item. Otherwise the rejected rows of one log would be listed beside the
    // data of another.
    Import(DataFile("three_rows.txt"));
    EXPECT_FALSE(form->CsvReport());
    EXPECT_FALSE(form->RejectedRowsDialog->isVisible()) << "its rows were the last log's";
    EXPECT_FALSE(form->RejectedRows1->isEnabled()) << "until the next import";
}

TEST_F(ViewerCsvImport, CancelChangesNothing)
{
    DialogAnswer answer([](TCsvImportDialog &) { return false; });
    // The dialog must come up and be refused before anything is loaded, so the title stays without
    // a file name.
    Guarded([&] { form->OpenCsvFile(CsvFile("weather.csv")); });
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TKymo Demo 1"));
    EXPECT_EQ(form->Kymo1->NoOfChan(), 0);
}

TEST_F(ViewerCsvImport, ChoicesOfTheCommandLineImportWithoutTheDialog)
{
    // No DialogAnswer is set up here: with the choices taken from the command line, the import has
    // to run without asking.
    TCsvArguments a;
    ASSERT_TRUE(a.TakeAll({"--csv", CsvFile("good.csv"), "--columns", "flow"}));
    Guarded([&] { form->ImportCsv(a.File(), a.Choices()); });
    EXPECT_TRUE(errors.shown.empty()) << qPrintable(errors.Texts().join(u'\n'));
    ASSERT_EQ(form->Kymo1->NoOfChan(), 0);
    EXPECT_EQ(form->Kymo1->GetChanName(0), QStringLiteral("flow"));
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), 2);
    EXPECT_FALSE(form->RejectedRowsDialog) << "nothing rejected, nothing to list";

    // The same object takes a second set of arguments. An unknown column is still accepted at this
    // point, because names can only be checked against the header, and the failure appears when
    // ImportCsv runs.
    ASSERT_TRUE(a.TakeAll({"--csv", CsvFile("good.csv"), "--columns", "speed"}));
    Guarded([&] { form->ImportCsv(a.File(), a.Choices()); });
    // Nothing had been reported before this import, so a single entry means that this failure was
    // reported once.
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_TRUE(errors.shown[0].second.contains(QLatin1String("no field of that name")));
}

TEST_F(ViewerCsvImport, TheGermanExportIsProposedWhole)
{
    TCsvImportDialog d(CsvFile("german.csv"), Head("german.csv"));
    EXPECT_EQ(d.cbSeparator->currentText(), QStringLiteral("Semicolon ;"));
    EXPECT_EQ(d.cbDecimal->currentText(), QStringLiteral("Comma ,"));
    EXPECT_TRUE(d.cbHeader->isChecked());
    EXPECT_TRUE(d.cbUnits->isChecked());
    // The lists number the fields from 1 and add their names, so "1: Datum" is field 0 in the
    // options.
    EXPECT_EQ(d.cbDateColumn->currentText(), QStringLiteral("1: Datum"));
    EXPECT_EQ(d.cbTimeColumn->currentText(), QStringLiteral("2: Zeit"));
    // Both columns together are read by one pattern, with a space between the date and the time of
    // day.
    EXPECT_EQ(d.cbTimeFormat->currentIndex(), 7) << "a pattern";
    EXPECT_EQ(d.edPattern->text(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    EXPECT_TRUE(d.Problem().isEmpty()) << qPrintable(d.Problem());
    ASSERT_EQ(d.twPreview->rowCount(), 4);
    // No tooltip in any cell means that no preview row was rejected, so separator, decimal mark,
    // units row and time pattern all fit the file together.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < d.twPreview->columnCount(); ++c)
            EXPECT_TRUE(d.twPreview->item(r, c)->toolTip().isEmpty()) << "rejected: " << r << c;
    EXPECT_EQ(d.twPreview->item(0, 1)->text(), QStringLiteral("01.05.2024 08:00:00"));
}

// A change of how the file splits proposes anew what the user left alone; what the user set
// stays as set.
TEST_F(ViewerCsvImport, AChangeProposesTheChoicesNotMade)
{
    const struct
    {
        const char *Name;
        const char *File;
        // Steps act on the dialog as a user would, and Holds then looks at the controls, the
        // proposal and the options, which must have moved together.
        std::function<void(TCsvImportDialog &)> Steps;
        std::function<bool(TCsvImportDialog &)> Holds;
    } cases[] = {
        {"a separator the file lacks, then its own: the time found again", "weather.csv",
         [](auto &d) { d.cbSeparator->setCurrentIndex(1); },
         [](auto &d) {
             // Under a separator the file lacks each line is a single field, so the time list has
             // one entry. The label must say that no time was found instead of keeping the earlier
             // success.
             return d.cbTimeColumn->count() == 1 && !d.Proposal().HasTime()
                 && d.lblConfidence->text().contains(QLatin1String("no time field found"));
         }},
        {"and back", "weather.csv",
         [](auto &d) {
             d.cbSeparator->setCurrentIndex(1);
             d.cbSeparator->setCurrentIndex(0);
         },
         [](auto &d) {
             // Returning to the comma must restore all four fields and the time. The column lost
             // in between was never the user's own choice, so it may be proposed again.
             return d.cbTimeColumn->count() == 4 && d.Proposal().HasTime()
                 && d.cbTimeColumn->currentText() == QLatin1String("1: time");
         }},
        {"no header: no units row and no time", "german.csv",
         [](auto &d) { d.cbHeader->setChecked(false); },
         [](auto &d) { return !d.cbUnits->isChecked() && !d.Proposal().HasTime(); }},
        {"the header again: its units row and time too", "german.csv",
         [](auto &d) {
             // Switching the header off takes the units row and the time with it. Neither was set
             // by the user, so both must come back once the header does.
             d.cbHeader->setChecked(false);
             d.cbHeader->setChecked(true);
         },
         [](auto &d) {
             return d.cbUnits->isChecked() && d.Options().DateColumn == 0
                 && d.Options().TimeColumn == 1 && d.Problem().isEmpty();
         }},
        {"names skipped without a header: the time found in the data", "german.csv",
         [](auto &d) {
             // Without a header the first two lines, names and units, would be read as data and
             // hide the time. Skipping them leaves only rows that fit the pattern.
             d.cbHeader->setChecked(false);
             d.seSkip->setValue(2);
         },
         [](auto &d) {
             return !d.cbHeader->isChecked() && d.Options().TimeColumn == 1
                 && d.Options().TimeFormat == TTimeFormat::Pattern && d.Problem().isEmpty();
         }},
        {"a format set stays through a new decimal mark", "german.csv",
         [](auto &d) {
             // Index 1 is the day count, which does not fit this file, so a fresh proposal would
             // replace it with the pattern. It has to survive because the user picked it.
             d.cbTimeFormat->setCurrentIndex(1);
             d.cbDecimal->setCurrentIndex(0);
         },
         [](auto &d) {
             return d.Options().TimeFormat == TTimeFormat::Days && d.Options().DecimalMark == '.'
                 && d.Options().Separator == ';';
         }},
        {"a column left out stays out", "weather.csv",
         [](auto &d) {
             // The column is left out first and the quoting changed afterwards, because that
             // change splits the file again and could rebuild the list with every tick set.
             d.lwColumns->item(2)->setCheckState(Qt::Unchecked);
             d.cbQuoting->setChecked(false);
         },
         [](auto &d) {
             return d.Options().Columns == std::vector<int> {1, 3};
         }},
        {"lines skipped leave the header as set", "weather.csv",
         [](auto &d) { d.seSkip->setValue(1); }, [](auto &d) { return d.cbHeader->isChecked(); }},
    };
    for (const auto &c : cases) {
        // A new dialog for each case, since choices once made stay set and would carry over into
        // the next.
        TCsvImportDialog d(CsvFile(c.File), Head(c.File));
        c.Steps(d);
        EXPECT_TRUE(c.Holds(d)) << c.Name;
        // The notes have to belong to the latest proposal, not to the one made when the dialog
        // opened.
        EXPECT_EQ(d.lblNotes->text(), d.Proposal().Notes.join(u'\n')) << c.Name;
    }
}

// Drags one file onto the window and lets the drop's import run.
void Drop(TForm1 &form, const QString &file)
{
    // Both events only point to the data, so it has to outlive them; being local to this function,
    // it does.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The drag enters before it drops, the order in which a window receives them from a real drag.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // If the import opens a dialog, that happens inside this call, and the timer of a DialogAnswer
    // closes it so that the call can return.
    QApplication::processEvents();
}

TEST_F(ViewerCsvImport, ADroppedFileTheOwnReaderRefusesAtOnceOpensTheDialog)
{
    const struct
    {
        const char *Name;
        QString File;
        bool Dialog;
        const char *Error; // the error box's text; empty: none
    } cases[] = {
        {"comma separated", CsvFile("weather.csv"), true, ""},
        {"semicolons with a date and a units row", CsvFile("german.csv"), true, ""},
        {"a header alone without a semicolon", CsvFile("header_only.csv"), true, ""},
        {"the viewer's own log", DataFile("three_rows.txt"), false, ""},
        {"the own log failing at line 7", DataFile("fails_at_line_7.txt"), false,
         "'seven' is not a valid floating point value."},
    };
    for (const auto &c : cases) {
        // All cases share one form and one list of errors, so the list is emptied before each
        // drop.
        errors.shown.clear();
        // Cancelling keeps the dropped file from being imported, so the cases do not build on each
        // other's data.
        DialogAnswer answer([](TCsvImportDialog &) { return false; });
        Drop(*form, c.File);
        EXPECT_EQ(answer.shown, c.Dialog ? 1 : 0) << c.Name;
        EXPECT_EQ(errors.Texts().join(u'\n'), QString::fromUtf8(c.Error)) << c.Name;
    }
}

// The dialog on a small screen under German and American settings: nothing beyond 1024 x 768,
// every preview column as wide as its header and cells. Its picture is left in the build folder.
TEST(CsvImportDialog, FitsASmallScreenUnderEitherRegionalSetting)
{
    const char *const locales[] = {"de_DE", "en_US"};
    for (const char *name : locales) {
        const QLocale locale(QString::fromLatin1(name));
        // Two settings are switched: this one for the viewer's own number and date texts, the
        // default QLocale for Qt's widgets. Both follow the same language, so the widths measured
        // are those a user would see.
        const ScopedRegional regional(TRegionalSettings::FromLocale(locale));
        // A QLocale made without arguments takes the current default, so it has to be created
        // before setDefault to remember the old one.
        const QLocale before;
        QLocale::setDefault(locale);
        TCsvImportDialog d(CsvFile("plant.csv"), Head("plant.csv"));
        // Sizes and column widths are only meaningful once the dialog is shown and its pending
        // layout events have run.
        d.show();
        QApplication::processEvents();
        EXPECT_LE(d.frameGeometry().width(), 1024) << name;
        EXPECT_LE(d.frameGeometry().height(), 768) << name;
        // The minimum counts as well as the present size: a dialog that needs more than this could
        // not be made to fit.
        EXPECT_LE(d.minimumSizeHint().width(), 1024) << name;
        const QTableWidget &t = *d.twPreview;
        for (int c = 0; c < t.columnCount(); ++c)
            EXPECT_GE(t.columnWidth(c), t.horizontalHeader()->sectionSizeHint(c)) << name << c;
        // A scroll bar whose maximum is 0 has nowhere to go, so all columns fit into the table at
        // once.
        EXPECT_EQ(t.horizontalScrollBar()->maximum(), 0) << name << ": every column in sight";
        d.grab().save(
            QStringLiteral(KYMO_TEST_PICTURES "/csv-import-%1.png").arg(QLatin1String(name)));
        // The default QLocale is global to the program and would otherwise affect the tests that
        // run afterwards.
        QLocale::setDefault(before);
    }
}

// The German export under German settings; its picture is left in the build folder.
TEST(CsvImportDialog, TheGermanExportUnderGermanSettings)
{
    const QLocale locale(QStringLiteral("de_DE"));
    const ScopedRegional regional(TRegionalSettings::FromLocale(locale));
    // Taken before the default changes, so that it can be put back at the end.
    const QLocale before;
    QLocale::setDefault(locale);
    TCsvImportDialog d(CsvFile("german.csv"), Head("german.csv"));
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.Problem().isEmpty()) << qPrintable(d.Problem());
    // Field 2 is the first channel of this file, but it is also column 2 of the table: date and
    // time of day share one column, and the line number fills the other.
    EXPECT_EQ(d.twPreview->item(0, 2)->text(), QStringLiteral("12,5"));
    d.grab().save(QStringLiteral(KYMO_TEST_PICTURES "/csv-import-german.png"));
    QLocale::setDefault(before);
}

TEST(CsvPreviewTable, TimesAsTheViewerWritesThem)
{
    const ScopedRegional regional(ViewerRegional(u','));
    const struct
    {
        const char *Name;
        // Whole days with the time of day as the fraction: 45413 is 1 May 2024, and .5 adds twelve
        // hours. A quarter of a second is 0.25 / 86400 of a day, large enough to survive the
        // rounding of a double of this size.
        TDateTime Time;
        // Midnight is written out as 00:00:00 instead of being dropped, and milliseconds appear
        // only in the case that has some, after the regional decimal mark.
        const char *Text;
    } cases[] = {
        {"midnight keeps its time", 45413, "01.05.2024 00:00:00"},
        {"noon", 45413.5, "01.05.2024 12:00:00"},
        {"milliseconds after the regional comma", 45413.5 + 0.25 / 86400,
         "01.05.2024 12:00:00,250"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewTimeText(c.Time), QString::fromLatin1(c.Text)) << c.Name;
}

} // namespace
