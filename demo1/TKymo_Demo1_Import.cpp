// TForm1: the import of a data file, driven through the window-free imports (TLogImport for the
// viewer's own logs, TCsvImport for delimited ones): their texts go to the status bar, their
// progress to FileScan, and the window handles its events on the way.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "chart/core/WindowMath.h"
#include "demo1/TCsvImportDialog.h"
#include "demo1/TRejectedRowsDialog.h"
#include "demo1/ViewerLive.h"
#include "log/ChartSink.h"
#include "log/CsvImport.h"
#include "log/DataSpan.h"
#include "log/LogImport.h"
#include "platform/Exception.h"
#include "platform/Numeric.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ProgressBar.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/app/Application.h"
#include "platform/text/DateTime.h"
#include "platform/text/Regional.h"
#include "shared/CsvArguments.h"
#include "shared/CsvSemicolonProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

using TKymoSink = TChartSink<TKymo>;

// The data's span for the status bar: whole days and the time of day of the rest; a span longer
// than the calendar (10,000 years) has no days and time of day worth showing.
QString ScannedTimeText(Extended Span, bool InOrder)
{
    const QString unordered = InOrder ? QString() : QStringLiteral(", unordered");
    constexpr Extended calendar = MaxDateTime - MinDateTime;
    if (!(Span <= calendar))
        return QStringLiteral(" Scanned time beyond the calendar (more than %1 days)")
                   .arg(static_cast<std::int64_t>(calendar))
            + unordered;
    const Extended days = std::trunc(Span);
    return QStringLiteral(" Scanned time ") + QString::number(Trunc(Span))
        + QStringLiteral(" day(s), ") + TimeToStr(static_cast<TDateTime>(Span - days)) + unordered;
}

// The status bar's panel for each of the import's texts.
int StatusPanel(TImportStatus Status)
{
    switch (Status) {
    case isFields:
        return 2;
    case isScanned:
    case isRead:
    case isReadIn:
        return 3;
    case isOpening:
    case isReading:
    case isClosed:
        break;
    }
    return 1;
}

// Where an import failed, for the status bar: "Line 2, field 5" (fields counted from 1, the
// time's first), "Line 2" where no field is to blame, nothing outside the rows.
QString FailurePlaceText(const TLogPlace &Place)
{
    if (Place.Line <= 0)
        return {};
    QString text = QStringLiteral("Line %1").arg(Place.Line);
    if (Place.Field >= 0)
        text += QStringLiteral(", field %1").arg(Place.Field + 1);
    return text;
}

} // namespace

void TForm1::OpenFileClick(QObject *)
{
    if (FImporting)
        return;
    QFileDialog dialog(this);
    dialog.setDirectory(OpenFolder());
    dialog.setNameFilters(
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("Log Files (*.log)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportFile(dialog.selectedFiles().constFirst());
}

QString TForm1::OpenFolder() const
{
    return FLastLog.isEmpty() ? QDir::currentPath() : QFileInfo(FLastLog).absolutePath();
}

template<typename MakeImport, typename Done>
void TForm1::RunImport(const QString &FileName, const MakeImport &Make, const Done &Finished)
{
    if (FImporting)
        return;
    // Once the import is over, another may start, and a close asked for meanwhile comes.
    const auto reopen = qScopeGuard([this] {
        OpenFile->setEnabled(true);
        ImportCsv1->setEnabled(true);
        UpdateFollowCommand();
        if (FCloseRequested)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    const QScopedValueRollback importing(FImporting, true);
    OpenFile->setEnabled(false);
    ImportCsv1->setEnabled(false);
    StopFollowing(); // a followed log's rows would mix with the next one's
    FLive.reset();
    FImportedLines = -1;
    UpdateFollowCommand();
    FImportLine = 0;
    FCsvReport.reset();
    RejectedRows1->setEnabled(false);
    if (RejectedRowsDialog)
        RejectedRowsDialog->hide(); // its rows are the last log's
    ClearMarkerReadouts();
    StatusBar1->SetPanelText(0, QString());
    TKymoSink sink(*Kymo1);
    sink.Clear();
    UpdateThe_ChanSel();
    setWindowTitle(QStringLiteral("TKymo Demo 1 - ") + FileName);
    FLastLog = QFileInfo(FileName).absoluteFilePath();
    auto import = Make(sink, ImportEvents());
    const QScopedValueRollback<const TLogPlace *> current(FImportPlace, &import.Place());
    const auto keepLine = qScopeGuard([&] { FImportLine = import.Place().Line; });
    // A cancel comes from the window's closing; what was read stays until it goes.
    try {
        if (import.Run(FileName)) {
            CleanUpAtEndOfInput();
            Finished(import);
        }
    } catch (...) {
        // The error box keeps its message; the status bar tells where, to find the row.
        StatusBar1->SetPanelText(0, FailurePlaceText(import.Place()));
        throw;
    }
}

void TForm1::ImportFile(const QString &FileName)
{
    FCsvOptions.reset();
    RunImport(
        FileName,
        [](TLogSink &Sink, TImportEvents Events) { return TLogImport(Sink, std::move(Events)); },
        // The import sized the buffers for the lines it took: where following the file starts.
        [this](const TLogImport &) { FImportedLines = Kymo1->DataDeep(); });
}

void TForm1::ImportCsv(const QString &FileName, const TCsvOptions &Options)
{
    FCsvOptions = Options; // for following it
    RunImport(
        FileName,
        [&](TLogSink &Sink, TImportEvents Events) {
            return TCsvImport(Sink, Options, std::move(Events));
        },
        [this](const TCsvImport &Import) { ShowCsvReport(Import.Report()); });
}

void TForm1::ImportCsv(const QString &FileName, const TCsvChoices &Choices)
{
    const std::string head = TCsvDetector::ReadHead(FileName);
    QString error;
    const auto options = TCsvArguments::Resolve(head, Choices, error);
    if (!options)
        throw EConvertError(error);
    ImportCsv(FileName, *options);
}

void TForm1::ShowCsvReport(const TCsvReport &Report)
{
    FCsvReport = std::make_unique<TCsvReport>(Report);
    StatusBar1->SetPanelText(3, Report.Summary());
    RejectedRows1->setEnabled(Report.Rejected > 0);
    if (Report.Rejected > 0)
        RejectedRowsClick(this);
}

void TForm1::RejectedRowsClick(QObject *)
{
    const bool live = !FCsvReport && FLive && FLive->RejectedCount() > 0;
    if (!FCsvReport && !live)
        return;
    if (!RejectedRowsDialog)
        RejectedRowsDialog = new TRejectedRowsDialog(this);
    if (live)
        RejectedRowsDialog->SetRows(QStringLiteral("%1 rows read, %2 rejected")
                                        .arg(FLive->Rows())
                                        .arg(FLive->RejectedCount()),
                                    FLive->Rejected(), FLive->RejectedCount());
    else
        RejectedRowsDialog->SetReport(*FCsvReport);
    RejectedRowsDialog->show();
    RejectedRowsDialog->raise();
}

void TForm1::ImportCsvClick(QObject *)
{
    if (FImporting)
        return;
    QFileDialog dialog(this);
    dialog.setDirectory(OpenFolder());
    dialog.setNameFilters({QStringLiteral("Delimited logs (*.csv *.tsv *.txt *.log *.dat)"),
                           QStringLiteral("All files (*)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenCsvFile(dialog.selectedFiles().constFirst());
}

void TForm1::OpenCsvFile(const QString &FileName)
{
    if (FImporting)
        return;
    TCsvImportDialog dialog(FileName, TCsvDetector::ReadHead(FileName), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ImportCsv(FileName, dialog.Options());
}

void TForm1::OpenDroppedFile(const QString &FileName)
{
    if (SemicolonLogRefusesStart(FileName, Regional().DecimalSeparator))
        OpenCsvFile(FileName);
    else
        ImportFile(FileName);
}

TImportEvents TForm1::ImportEvents()
{
    TImportEvents events;
    events.OnStatus = [this](TImportStatus Status, const QString &Text) {
        StatusBar1->SetPanelText(StatusPanel(Status), Text);
    };
    events.OnProgressStart = [this](int Max) {
        FileScan->show();
        FileScan->SetMax(Max);
        FileScan->SetPosition(0);
    };
    events.OnProgress = [this](int Position) { FileScan->SetPosition(Position); };
    events.OnProgressDone = [this] { FileScan->hide(); };
    events.OnBreathe = [] { ProcessMessages(); };
    events.Cancelled = [this] { return FCloseRequested; };
    return events;
}

std::int64_t TForm1::ImportLine() const
{
    return FImportPlace ? FImportPlace->Line : FImportLine;
}

int TForm1::CountNoOfFields(const QString &Line) const
{
    return static_cast<int>(Line.count(u';'));
}

void TForm1::CleanUpAtEndOfInput()
{
    if (Kymo1->NoOfChan() < 0)
        return;
    const TDataSpan times = DataSpan(*Kymo1);
    const TDateTime first = times.First;
    const TDateTime last = times.Last;
    if (!(first < last))
        return;
    const Extended span = static_cast<Extended>(last) - first;
    StatusBar1->SetPanelText(5, ScannedTimeText(span, times.InOrder));
    // A span too long for the bar's integer range caps its maximum instead of overflowing; one
    // under a minute still gives the bar the least range it accepts.
    const int least = std::max(scbDuration->Min(), scbDuration->PageSize());
    scbDuration->SetMax(std::max(TruncInt(span * 86399), least));
    scbDuration->SetPosition(scbDuration->Max());
    // The duration and the end are the span and the last time; the start is the first time
    // itself, where end - duration could round past it.
    Kymo1->SetWindow(first, last);
    UpdateThe_ChanSel();
}
