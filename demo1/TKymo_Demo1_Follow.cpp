// TForm1: rows that keep coming (a log followed while it is written, standard input, UDP) into
// the chart, the window following the newest sample, and the state in the status bar.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "demo1/TRejectedRowsDialog.h"
#include "demo1/ViewerLive.h"
#include "log/CsvImport.h"
#include "platform/Numeric.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/app/Application.h"
#include "platform/text/Regional.h"
#include "shared/DataSpan.h"
#include "shared/FormEvents.h"
#include "shared/MemoryBound.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>

const QString TForm1::FollowingText = QStringLiteral("following");

namespace {

// How often the rates in the status bar are brought up to date while rows may come.
constexpr int TickMs = 500;

} // namespace

void TForm1::CreateFollowCommands()
{
    FMemoryBound = ::MemoryBound(std::nullopt);
    Follow1 = new TMenuItem(QStringLiteral("Follow"), QKeySequence(), this);
    Follow1->setEnabled(false); // until a log is open
    const QList<QAction *> items = Arkiv1->actions();
    // Goes in before whatever follows RejectedRows1. If that is the last item, value() gives null
    // and insertAction appends.
    Arkiv1->insertAction(items.value(items.indexOf(RejectedRows1) + 1), Follow1);
    Follow1->OnClick = Handler(this, &TForm1::FollowClick);
    FFollowTick = new QTimer(this);
    FFollowTick->setInterval(TickMs);
    connect(FFollowTick, &QTimer::timeout, this, [this] { Guarded([this] { ShowFollowing(); }); });
    // Lets eventFilter see the chart's key presses before the chart does.
    Kymo1->installEventFilter(this);
}

void TForm1::SetMemoryBound(std::int64_t Bytes)
{
    FMemoryBound = Bytes;
}

bool TForm1::Following() const
{
    return FLive && FLive->Active();
}

void TForm1::FollowClick(QObject *)
{
    if (Following())
        StopFollowing();
    else if (!FLastLog.isEmpty() && FCsvOptions)
        FollowCsv(FLastLog, *FCsvOptions);
    else if (!FLastLog.isEmpty())
        FollowFile(FLastLog);
}

// Replaces the feed by a new, idle one with its callbacks set. StopFollowing clears FFollowNewest
// and FFollowAll, so callers set them after this call, and call SetFollowNewest only once the feed
// has been started.
TViewerLive &TForm1::NewLive()
{
    StopFollowing();
    FLive = std::make_unique<TViewerLive>(*Kymo1, FMemoryBound);
    FLive->SetStreamCsv(FStreamCsv);
    FLive->OnRows = [this] { Guarded([this] { RowsArrived(); }); };
    FLive->OnNote = [this](const QString &Text) {
        Guarded([&] {
            StatusBar1->SetPanelText(NotePanel, Text);
            ShowFollowing();
        });
    };
    FLive->OnRejected = [this] {
        // Many rows may be rejected before control returns to the event loop; the flag makes them
        // share one ShowLiveRejected.
        if (FRejectedDue)
            return;
        FRejectedDue = true;
        QTimer::singleShot(0, this, [this] { Guarded([this] { ShowLiveRejected(); }); });
    };
    FRejectedDue = false;
    FFollowTick->start();
    return *FLive;
}

void TForm1::FollowFile(const QString &FileName)
{
    if (FImporting)
        return;
    const QString file = QFileInfo(FileName).absoluteFilePath();
    const bool empty = QFileInfo(file).isFile() && QFileInfo(file).size() == 0;
    if (empty) {
        PrepareForStream(file);
        FLastLog = file;
        FImportedLines = 0;
    } else if (FImportedLines < 0 || file != FLastLog) {
        ImportFile(file);
        if (FImportedLines < 0)
            return; // the import failed or was cancelled
    }
    // Taken before FImportedLines is set to -1 below. That value makes a later call import the
    // file again: after following, stopping and following once more, the chart is rebuilt from the
    // file first.
    const std::int64_t lines = FImportedLines;
    TViewerLive &live = NewLive();
    FImportedLines = -1; // from now on the chart holds rows beyond the import's
    FFollowAll = empty;
    live.Follow(file, lines, Regional().DecimalSeparator);
    // Comes after Follow, since SetFollowNewest has no effect unless the feed is active.
    SetFollowNewest(true);
}

void TForm1::FollowCsv(const QString &FileName, const TCsvOptions &Options)
{
    if (FImporting)
        return;
    const QString file = QFileInfo(FileName).absoluteFilePath();
    // The report does here what FImportedLines does in FollowFile: while it exists and the file is
    // the same, the chart holds just the import and needs no new one.
    if (!FCsvReport || file != FLastLog) {
        ImportCsv(file, Options);
        if (!FCsvReport)
            return; // cancelled
    }
    // The import's records, blank ones among them, are read again to find where its rows ended.
    const std::int64_t records = FCsvReport->DataLines + FCsvReport->BlankLines;
    // records was computed above because the report is dropped next. An import of 100 data lines
    // and 3 blank ones gives 103.
    TViewerLive &live = NewLive();
    FCsvReport.reset(); // from now on the chart holds rows beyond the import's, listed live
    FFollowAll = false;
    live.FollowCsv(file, records, Options);
    SetFollowNewest(true);
}

void TForm1::ReadStream(const QStringList &Names, int Fd)
{
    PrepareForStream(QStringLiteral("standard input"));
    NewLive().ReadStream(Fd, Names, Regional().DecimalSeparator);
    FFollowAll = true;
    SetFollowNewest(true);
}

void TForm1::ListenUdp(quint16 Port, const QHostAddress &Address, const QStringList &Names)
{
    PrepareForStream(QStringLiteral("UDP"));
    TViewerLive &live = NewLive();
    live.ListenUdp(Port, Address, Names, Regional().DecimalSeparator);
    // The port shown is asked of the feed once it listens, not taken from the argument.
    setWindowTitle(windowTitle()
                   + QStringLiteral(" %1 port %2").arg(Address.toString()).arg(live.Port()));
    FFollowAll = true;
    SetFollowNewest(true);
}

// The chart emptied and the window told what it shows, as an import starts.
void TForm1::PrepareForStream(const QString &Title)
{
    StopFollowing();
    // Forgets the last import, so that FollowFile and FollowCsv import again instead of adding to
    // a chart that no longer holds its rows.
    FImportedLines = -1;
    FCsvReport.reset();
    FCsvOptions.reset();
    RejectedRows1->setEnabled(false);
    if (RejectedRowsDialog)
        RejectedRowsDialog->hide();
    ClearMarkerReadouts();
    for (int panel : {NotePanel, 1, 2, 3, 5})
        StatusBar1->SetPanelText(panel, QString());
    Kymo1->BeginUpdate();
    Kymo1->SetNoOfChan(0);
    Kymo1->InitChannels(0);
    Kymo1->EndUpdate();
    UpdateThe_ChanSel();
    // RowsArrived compares against this number to notice channels that the rows themselves have
    // brought.
    FListedChannels = Kymo1->NoOfChan();
    setWindowTitle(QStringLiteral("TKymo Demo 1 - ") + Title);
}

void TForm1::StopFollowing()
{
    // The feed is stopped but kept, so ShowFollowing can still give its counts, now marked as
    // stopped.
    if (FLive)
        FLive->Stop();
    if (FFollowTick)
        FFollowTick->stop();
    FFollowNewest = false;
    FFollowAll = false;
    ShowFollowing();
}

void TForm1::RowsArrived()
{
    if (Kymo1->NoOfChan() != FListedChannels || !Following()) {
        // Channels named by a header that came with the rows, or scales set at a stream's end.
        FListedChannels = Kymo1->NoOfChan();
        UpdateThe_ChanSel();
    }
    if (FFollowNewest)
        FollowNewest();
    Kymo1->Redraw();
    ShowFollowing();
}

void TForm1::FollowNewest()
{
    // Without a sample in channel 0 there is no newest time to move to.
    if (Kymo1->NoOfChan() < 0 || Kymo1->GetChanLastIdx(0) < 0)
        return;
    const TDataSpan times = DataSpan(*Kymo1);
    if (times.First < times.Last) {
        // The duration bar reaches over the data as an import's end sets it.
        const Extended span = static_cast<Extended>(times.Last) - times.First;
        // The bar's maximum must not fall below its minimum or its page size, which a short span
        // would cause. A span of 0.5 gives 43199 before this limit is applied.
        const int least = std::max(scbDuration->Min(), scbDuration->PageSize());
        const int max = std::max(TruncInt(span * 86399), least);
        // Only ever raised here, so the bar's range does not shrink when the span does.
        if (max > scbDuration->Max())
            scbDuration->SetMax(max);
    }
    // Either the window stretches over all the data, or just its end moves to the newest sample. A
    // single sample takes the second way, as a window from First to Last would have no width.
    if (FFollowAll && times.First < times.Last)
        Kymo1->SetWindow(times.First, times.Last);
    else
        Kymo1->SetEndTime(Kymo1->GetLastTime());
    BarsFollowChart();
}

void TForm1::SetFollowNewest(bool Value)
{
    // Cannot be switched on without an active feed, so the flag never promises a movement that no
    // rows will cause.
    FFollowNewest = Value && Following();
    if (FFollowNewest)
        FollowNewest();
    ShowFollowing();
}

void TForm1::UserMovedWindow()
{
    if (!Following())
        return;
    // Cleared too, so that pressing End later moves the window's end instead of stretching it over
    // all the data again.
    FFollowAll = false;
    SetFollowNewest(false);
}

bool TForm1::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == Kymo1 && Event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_End && Following()) {
        // While following, End resumes it and goes no further; otherwise the key reaches the chart
        // as usual.
        Guarded([this] { SetFollowNewest(true); });
        return true;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::ShowFollowing()
{
    // Done before the early return, so the command is right even when nothing has been followed
    // yet.
    UpdateFollowCommand();
    if (!FLive)
        return; // the panel keeps what the import wrote there
    QString text = QStringLiteral("%1 rows read").arg(FLive->Rows());
    if (Following())
        text += QStringLiteral(", %1 rows/s, ").arg(FLive->RowsPerSecond())
            + (FFollowNewest ? FollowingText : QStringLiteral("window held (End follows)"));
    else
        text += QStringLiteral(", stopped");
    if (FLive->RejectedCount() > 0)
        text += QStringLiteral(", %1 rejected").arg(FLive->RejectedCount());
    if (FLive->Dropped() > 0)
        text += QStringLiteral(", %1 oldest samples dropped").arg(FLive->Dropped());
    StatusBar1->SetPanelText(FollowPanel, text);
}

void TForm1::UpdateFollowCommand()
{
    Follow1->SetChecked(Following());
    // Stays enabled while following even without a last log, as with standard input or UDP, so
    // that the feed can be stopped.
    Follow1->setEnabled(!FImporting && (Following() || !FLastLog.isEmpty()));
}

void TForm1::ShowLiveRejected()
{
    // Cleared first, so that a row rejected from here on schedules another call.
    FRejectedDue = false;
    if (!FLive || FLive->RejectedCount() == 0)
        return;
    // The menu item's state tells whether rejected rows were already offered. The first ones open
    // the list; later ones refresh it only while it is visible, so a list the user has closed does
    // not come back.
    const bool first = !RejectedRows1->isEnabled();
    RejectedRows1->setEnabled(true);
    ShowFollowing();
    if (first || (RejectedRowsDialog && RejectedRowsDialog->isVisible()))
        RejectedRowsClick(this);
}
