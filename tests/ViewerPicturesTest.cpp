// The viewer's picture commands, the export of the visible data and files dropped on the window.
#include "ViewerFixture.h"
#include "log/LogWriter.h"
#include "platform/Exception.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/text/StrToFloat.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cfloat>
#include <functional>
#include <utility>

namespace {

// The bytes go out exactly as given, with no text mode to change line ends. The QFile is a local,
// so it is closed and flushed when the function returns, and a form can read the path at once.
QString WriteText(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// Reads raw bytes, so comparisons with the result also cover line ends and the encoding. A file
// that can't be opened reads as empty.
QByteArray ReadText(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The loop includes NoOfChan() itself, because that is the highest channel index and not a count:
// a log with three value columns gives 2.
void EnableAll(TKymo &k)
{
    for (int c = 0; c <= k.NoOfChan(); ++c)
        k.SetChanEnabled(c, true);
}

// Times and values whose shortest texts are long or awkward: sub-second times, a time that
// needs 17 digits, Single extremes and a subnormal.
const QByteArray AwkwardLog = "Time;Fine;Huge;Tiny\n"
                              "45658.123456789012;0.1;3.3e38;1.17549435e-38\n"
                              "45658.5000000001;-0.3333333333;-3.40282e38;1.4e-45\n"
                              "45658.7;123456.789;1e-7;-2.5e-40\n"
                              "45659.99999999999;7;-0;16777217\n"
                              "45661.333333333333;1e10;65504.000001;-1e-30\n";

// The parameter is the decimal separator of the regional setting the first form runs under. The
// fixture holds no form, as the test needs two of them under different settings.
class ExportRoundTrip : public testing::TestWithParam<QChar>
{
protected:
    // A member is built before the test body runs, so the setting is already in force when the
    // first form is created.
    ScopedRegional regional {ViewerRegional(GetParam())};
    ErrorBoxRecorder errors;
    QTemporaryDir dir;
};

// Imports the awkward log, exports it from one form, imports that export into a second form and
// compares every sample of the two charts.
TEST_P(ExportRoundTrip, ReadsBackTheSameSamples)
{
    TForm1 first;
    // The fields are separated by semicolons, so swapping every point for a comma changes only the
    // decimals: "0.1;3.3e38" becomes "0,1;3,3e38".
    QByteArray log = AwkwardLog;
    if (GetParam() == u',')
        log.replace('.', ',');
    first.ImportFile(WriteText(dir, "awkward.txt", log));
    // The export leaves out channels that are not enabled. With one missing, the channel numbers
    // of the two charts would no longer match.
    EnableAll(*first.Kymo1);
    const QString exported = dir.filePath(QStringLiteral("exported.txt"));
    first.ExportVisibleData(exported);
    const QByteArray text = ReadText(exported);
    EXPECT_TRUE(text.contains(',') && !text.contains('.')) << "decimal commas under every setting";
    // Read back under the other regional setting: an export under en_US opens under fi_FI.
    const ScopedRegional other(ViewerRegional(GetParam() == u',' ? u'.' : u','));
    TForm1 second;
    second.ImportFile(exported);
    const TKymo &a = *first.Kymo1, &b = *second.Kymo1;
    ASSERT_EQ(b.NoOfChan(), a.NoOfChan());
    for (int c = 0; c <= a.NoOfChan(); ++c) {
        EXPECT_EQ(b.GetChanName(c), a.GetChanName(c));
        ASSERT_EQ(b.GetChanLastIdx(c), a.GetChanLastIdx(c));
        // Five rows end at index 4. Without this check, two charts that both came out empty would
        // pass as equal.
        ASSERT_EQ(a.GetChanLastIdx(c), 4);
        for (int slot = 0; slot <= a.GetChanLastIdx(c); ++slot) {
            // Compared as bits and not with ==, because == takes -0 and 0 as equal and the log
            // holds a "-0". A value the type can't hold is rounded at the first import: 16777217
            // is 2^24 + 1 and becomes 16777216, and that is what has to come back.
            const TTrendSample x = a.GetChanSample(c, slot), y = b.GetChanSample(c, slot);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(y.Time), std::bit_cast<std::uint64_t>(x.Time))
                << "channel " << c << " slot " << slot;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(y.Value), std::bit_cast<std::uint32_t>(x.Value))
                << "channel " << c << " slot " << slot << ": " << x.Value << " became " << y.Value;
        }
    }
    EXPECT_TRUE(errors.shown.empty()) << qPrintable(errors.Texts().join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(DecimalSeparators, ExportRoundTrip, testing::Values(u'.', u','),
                         [](const testing::TestParamInfo<QChar> &p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // separator itself can't serve as the name.
                             return p.param == u',' ? std::string("comma") : std::string("point");
                         });

// Writes random numbers as text, parses them with the import's own parser and requires the same
// number after the cast to the stored type.
TEST(LogWriter, NumbersReadBackThroughTheImportsRounding)
{
    // Random doubles and floats: the shortest text must also survive reading at extended
    // precision and rounding to the stored type.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    // A shift-and-xor generator with a fixed start, so a failure repeats on the next run. The
    // state must not be zero, since zero would then come out forever.
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (QChar separator : {u'.', u','}) {
        const TLogWriter w(separator);
        const char sep = static_cast<char>(separator.unicode());
        for (int i = 0; i < 20000; ++i) {
            // The shift by two clears the sign bit and the highest exponent bit. The exponent
            // field can then not be all ones, which would mean infinity or NaN, and the numbers
            // stay below 2.
            const double d = std::bit_cast<double>(next() >> 2); // finite, positive
            const QByteArray dt = w.Number(d).toLatin1();
            // The parser needs the separator the writer was built with. It gives an optional in a
            // wider type, so the cast on the next line does the rounding, and a text that fails to
            // parse is caught before it is dereferenced.
            const auto rd = TryTextToFloat(dt.constData(), dt.constData() + dt.size(), sep);
            ASSERT_TRUE(rd && static_cast<double>(*rd) == d) << dt.constData();
            // The mask clears the highest and the lowest exponent bit and keeps the sign. The
            // exponent field is then at most 0x7E, so the numbers are finite, of either sign, and
            // smaller than 1 in size.
            const auto f = std::bit_cast<Single>(static_cast<std::uint32_t>(next()) & 0xBF7FFFFFu);
            const QByteArray ft = w.Number(f).toLatin1();
            const auto rf = TryTextToFloat(ft.constData(), ft.constData() + ft.size(), sep);
            ASSERT_TRUE(rf && static_cast<Single>(*rf) == f) << ft.constData();
        }
    }
    EXPECT_EQ(TLogWriter(u',').Number(45658.5), QStringLiteral("45658,5"));
    // The Single overload has to be the one used: 0.1f widened to double would need a longer text,
    // beginning 0.10000000149.
    EXPECT_EQ(TLogWriter(u'.').Number(0.1f), QStringLiteral("0.1"));
}

// Adds a folder for the exported files to the shared fixture, which supplies the form.
class ViewerExport : public ViewerTest
{
protected:
    QTemporaryDir dir;
};

// The window runs from 45661 - 2 = 45659 to 45661 and both edges belong to it, so the row at 45658
// drops out. Flow is channel 1, which is not enabled, and its column is left out of the header and
// the rows alike.
TEST_F(ViewerExport, WritesTheEnabledChannelsInsideTheWindow)
{
    form->ImportFile(DataFile("three_channels.txt")); // 45658, 45659, 45661: Level, Flow, Rate
    form->Kymo1->SetChanEnabled(0, true);
    form->Kymo1->SetChanEnabled(2, true);
    form->Kymo1->SetDuration(2);
    form->Kymo1->SetEndTime(45661);
    const QString file = dir.filePath(QStringLiteral("window.txt"));
    form->ExportVisibleData(file);
    EXPECT_EQ(ReadText(file), QByteArray("Time;Level;Rate\n45659;50;9\n45661;20;3\n"));
}

TEST_F(ViewerExport, RightAfterOpeningEveryRowIsWritten)
{
    // Elapsed days: the end less the duration rounds above a first time small beside the last.
    const QString log = WriteFile(dir, "Time;A\n0.1;1\n12.5;2\n45658;3\n");
    form->ImportFile(log);
    // The expected start is the double 0.1 widened to Extended, which is what a stored time gives.
    // The Extended nearest to a tenth is a different number, and the comparison is exact.
    EXPECT_EQ(form->Kymo1->StartTime(), Extended {0.1});
    EXPECT_EQ(form->Kymo1->EndTime(), 45658);
    form->Kymo1->SetChanEnabled(0, true);
    const QString file = dir.filePath(QStringLiteral("all.txt"));
    form->ExportVisibleData(file);
    EXPECT_EQ(ReadText(file), QByteArray("Time;A\n0,1;1\n12,5;2\n45658;3\n"));
}

TEST_F(ViewerExport, NamesKeepTheFormatWhole)
{
    form->ImportFile(DataFile("three_rows.txt"));
    // A semicolon separates the columns, so one inside a name would split the header in two. The
    // export writes it as a comma, giving "a,b".
    form->Kymo1->SetChanName(0, QStringLiteral("a;b"));
    form->Kymo1->SetChanEnabled(0, true);
    const QString file = dir.filePath(QStringLiteral("names.txt"));
    form->ExportVisibleData(file);
    EXPECT_TRUE(ReadText(file).startsWith("Time;a,b\n"));
}

// The folder in the path does not exist, so the file can't be created. The error must be an
// EWriteError that begins with the full path; the wording after the colon is left open.
TEST_F(ViewerExport, AFailureNamesTheFileAndWritesNothing)
{
    form->ImportFile(DataFile("three_rows.txt"));
    const QString file = dir.filePath(QStringLiteral("missing/folder/out.txt"));
    try {
        form->ExportVisibleData(file);
        // ADD_FAILURE records the failure and carries on, so the check after the try block still
        // runs.
        ADD_FAILURE() << "no error";
    } catch (const EWriteError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot export to \"") + file + "\": "))
            << qPrintable(e.Message());
    }
    EXPECT_FALSE(QFile::exists(file));
}

using ViewerPictures = ViewerTest;

// Where each dialog starts: its folder and the file it proposes, read off the open dialog.
TEST_F(ViewerPictures, DialogsStartWhereTheUserWorks)
{
    QTemporaryDir dir;
    // The name holds two dots, so the proposals show that only the last extension is replaced:
    // "weather.2013.txt" gives "weather.2013.png", not "weather.png".
    const QString log = WriteText(dir, "weather.2013.txt", "Time;A\n45658;1\n45659;2\n");
    QString folder, proposed;
    QTimer reader;
    // A click doesn't return until its dialog closes, so the dialog has to be read from a timer
    // that fires in the dialog's own event loop. Ticks while no file dialog is open do nothing.
    // Rejecting the dialog ends the click without opening or writing a file.
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            folder = dialog->directory().absolutePath();
            proposed = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    reader.start(10);
    // Both results are cleared first, so a click that opens no dialog gives empty strings and not
    // those of the dialog before. The timer keeps running and serves every call.
    const auto opened = [&](const std::function<void()> &click) {
        folder.clear();
        proposed.clear();
        click();
        return std::pair {folder, QFileInfo(proposed).fileName()};
    };
    const QString here = QDir::currentPath();
    const auto open = [&] { form->OpenFileClick(form->OpenFile); };
    const auto save = [&] { form->SavePictureClick(form->SavePicture1); };
    const auto exportData = [&] { form->ExportVisibleDataClick(form->ExportData1); };
    // Nothing is imported yet, so the dialogs fall back to the current folder. After the import
    // below they start in the log's folder.
    EXPECT_EQ(opened(open).first, here);
    EXPECT_EQ(opened(save).first, here);
    form->ImportFile(log);
    EXPECT_EQ(opened(open).first, dir.path());
    EXPECT_EQ(opened(save), std::pair(dir.path(), QStringLiteral("weather.2013.png")));
    EXPECT_EQ(opened(exportData),
              std::pair(dir.path(), QStringLiteral("weather.2013-visible.txt")));
}

TEST_F(ViewerPictures, CommandsSitInTheirMenus)
{
    const QList<QAction *> file = form->Arkiv1->actions();
    EXPECT_TRUE(file.contains(form->SavePicture1));
    EXPECT_TRUE(file.contains(form->ExportData1));
    // A menu entry that is missing has index -1, so this also fails if Exit is not in the menu.
    EXPECT_LT(file.indexOf(form->ExportData1), file.indexOf(form->Exit));
    EXPECT_EQ(form->SavePicture1->text(), QStringLiteral("Save picture ..."));
    EXPECT_EQ(form->ExportData1->text(), QStringLiteral("Export visible data ..."));
    EXPECT_EQ(form->CopyPicture1->text(), QStringLiteral("Copy picture"));
    EXPECT_TRUE(form->EditMenu1->actions().contains(form->CopyPicture1));
    const QList<QAction *> bar = form->MainMenu1->actions();
    // The edit menu must come directly after the file menu. If both were missing, -1 would be
    // compared with 0 and the test would still fail.
    EXPECT_EQ(bar.indexOf(form->EditMenu1->menuAction()),
              bar.indexOf(form->Arkiv1->menuAction()) + 1);
}

// Collects the keys the platform binds to the usual editing actions, which can be several for one
// action, and checks that no picture or export command takes any of them. A shortcut that did
// would take the key away from a text field being edited.
TEST_F(ViewerPictures, ShortcutsLeaveTheTextFieldsKeysAlone)
{
    QList<QKeySequence> editing;
    for (auto key :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::SelectAll,
          QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Delete,
          QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfLine,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord})
        editing += QKeySequence::keyBindings(key);
    for (TMenuItem *item : {form->SavePicture1, form->CopyPicture1, form->ExportData1}) {
        SCOPED_TRACE(item->text().toStdString());
        for (const QKeySequence &key : editing)
            EXPECT_NE(item->shortcut(), key) << key.toString().toStdString();
    }
}

TEST_F(ViewerPictures, CopyPutsTheChartsPictureOnTheClipboard)
{
    Import(DataFile("three_rows.txt"));
    EnableAll(*form->Kymo1);
    form->CopyPicture1->trigger();
    // The clipboard may hand the image back in another pixel format, so it is brought to RGB32
    // before the pixels are compared.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              form->Kymo1->Bitmap());
}

// Answers the next file dialog with Name typed in and the filter Filter chosen.
void AnswerDialog(QTimer &timer, const QString &Name, const QString &Filter)
{
    // Name and Filter are captured by value, because this function returns long before the dialog
    // opens. The timer is captured by reference and must outlive the dialog.
    QObject::connect(&timer, &QTimer::timeout, [&timer, Name, Filter] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is answered, so that a later tick can't answer another one.
        // Until a dialog is open, the ticks return above and the timer runs on.
        timer.stop();
        if (!Filter.isEmpty()) {
            // Choosing the filter in code does not count as a user's choice, so the signal is sent
            // by hand for whatever listens to it.
            dialog->selectNameFilter(Filter);
            emit dialog->filterSelected(Filter);
        }
        // Typed into the name field, as a user does: selectFile() with a new file's full path in
        // the folder the dialog already shows may leave the field empty while the folder loads.
        if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            field->setText(Name);
        else
            dialog->selectFile(Name);
        // QFileDialog declares accept() protected while QDialog has it public. The call is
        // virtual, so it still reaches the file dialog's version.
        static_cast<QDialog *>(dialog)->accept(); // the file dialog's own accept, as OK does
    });
    timer.start(10);
}

TEST_F(ViewerPictures, SavePictureAddsTheChosenTypesExtension)
{
    Import(DataFile("three_rows.txt"));
    EnableAll(*form->Kymo1);
    QTemporaryDir dir;
    // An empty Filter leaves the dialog's own default in place. Written is the name expected on
    // disk, so "plain" with no filter must become "plain.png", and "typed.svg" must not gain a
    // second extension.
    const struct
    {
        const char *Name;
        QString Typed;
        QString Filter;
        QString Written;
    } cases[] = {
        {"PNG by default", "plain", "", "plain.png"},
        {"SVG chosen", "vector", "SVG picture (*.svg)", "vector.svg"},
        {"extension typed", "typed.svg", "", "typed.svg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case has its own timer, and it must be started before the command: trigger() blocks
        // until the dialog has been answered.
        QTimer answer;
        AnswerDialog(answer, dir.filePath(c.Typed), c.Filter);
        form->SavePicture1->trigger();
        EXPECT_TRUE(QFile::exists(dir.filePath(c.Written)));
    }
    // PNG is lossless, so the file can be held against the chart's bitmap pixel for pixel.
    EXPECT_EQ(
        QImage(dir.filePath(QStringLiteral("plain.png"))).convertToFormat(QImage::Format_RGB32),
        form->Kymo1->Bitmap());
    // Looks inside the file, since the extension alone would not show that the content is SVG too.
    EXPECT_TRUE(ReadText(dir.filePath(QStringLiteral("vector.svg"))).contains("<svg"));
    EXPECT_TRUE(errors.shown.empty()) << qPrintable(errors.Texts().join(u'\n'));
}

TEST_F(ViewerPictures, AFailedSaveShowsTheErrorBox)
{
    QTimer answer;
    AnswerDialog(answer, QStringLiteral("/no/such/folder/chart.png"), QString());
    form->SavePicture1->trigger();
    // An assertion that stops the test, because the next line reads the first entry and there is
    // none if no box was shown.
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_TRUE(errors.shown[0].second.contains(QLatin1String("/no/such/folder/chart.png")));
}

// Drags one or more files onto the window; answers whether the drop was taken.
bool Drop(TForm1 &form, const QStringList &files)
{
    // The events hold only a pointer to this data. sendEvent() returns after the event is handled,
    // so a local lives long enough.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // The drop is sent even after a refused enter. The answer is true only if the window accepted
    // both.
    return enter.isAccepted() && drop.isAccepted();
}

TEST_F(ViewerPictures, ADroppedFileOpensAsTheMenuCommandWould)
{
    EXPECT_TRUE(Drop(*form, {DataFile("three_rows.txt")}));
    // Lets work that the drop left to the event loop run before the results are checked.
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TKymo Demo 1 - ") + DataFile("three_rows.txt"));
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(1), 2);
    EXPECT_EQ(form->StatusBar1->PanelText(1), QStringLiteral("File Closed ..."));
}

// The drop counts as taken although the import fails: taking it says nothing about the file's
// content. Comparing the whole list also shows that just one box came up.
TEST_F(ViewerPictures, ADroppedFileThatFailsShowsTheImportsError)
{
    EXPECT_TRUE(Drop(*form, {DataFile("fails_at_line_7.txt")}));
    QApplication::processEvents();
    EXPECT_EQ(errors.Texts(),
              QStringList {QStringLiteral("'seven' is not a valid floating point value.")});
}

TEST_F(ViewerPictures, OnlyOneLocalFileIsTaken)
{
    EXPECT_FALSE(Drop(*form, {DataFile("three_rows.txt"), DataFile("three_channels.txt")}));
    EXPECT_FALSE(Drop(*form, {}));
    QApplication::processEvents();
    // The title gains the path when a file opens, so the bare title shows that neither drop
    // started an import.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TKymo Demo 1"));
}

TEST_F(ViewerPictures, ADropWhileImportingIsRefused)
{
    QTemporaryDir dir;
    QByteArray rows = "Time;A\n";
    for (int i = 0; i < 5000; ++i)
        rows += QByteArray::number(45000 + i) + ";1\n";
    const QString big = WriteText(dir, "big.txt", rows);
    bool refused = false;
    // The import writes to panel 3 as it goes, which gives the test a moment in the middle of it.
    // The handler's own flag lets only the first change send a drop. If the panel never changed,
    // refused would stay false and the test would fail.
    QObject::connect(form->StatusBar1, &TStatusBar::PanelTextChanged, form.get(),
                     [&, done = false](int index) mutable {
                         if (index == 3 && !std::exchange(done, true))
                             refused = !Drop(*form, {DataFile("three_rows.txt")});
                     });
    Import(big);
    // An import that the drop had merely put off would run here and replace the chart, and the
    // checks below would then see another name and row count.
    QApplication::processEvents();
    EXPECT_TRUE(refused);
    EXPECT_EQ(form->Kymo1->GetChanName(0), QStringLiteral("A"));
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), 4999);
}

} // namespace
