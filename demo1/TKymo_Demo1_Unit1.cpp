// TForm1: the window description, start-up and the menu commands other than the import.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "demo1/ViewerLive.h"

#include "log/CsvImport.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ProgressBar.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/app/Application.h"
#include "shared/DemoStart.h"
#include "shared/FormEvents.h"
#include "shared/FormParts.h"
#include "shared/MyRadioGroup.h"
#include "shared/SetupGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The outer size of the window less a usual frame and title bar.
constexpr QSize ClientSize {879, 558};

} // namespace

// Order matters here. CreateMenu comes first because the picture commands go in before its Exit
// and Visa1, and the CSV commands look up its OpenFile. AssignEvents needs the widgets in place.
// FormCreate is called directly at the end, since it uses the chart, the channel list and the
// setup box.
TForm1::TForm1(QWidget *Parent)
    : QMainWindow(Parent)
{
    setWindowTitle(QStringLiteral("TKymo Demo 1"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    resize(ClientSize);

    CreateMenu();
    CreatePictureCommands();
    CreateCsvCommands();
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    CreateChart();
    row->addWidget(Kymo1, 1);
    row->addWidget(CreateChannelPanel());
    column->addLayout(row, 1);
    CreateBottomPanel();
    column->addWidget(Panel1);
    CreateStatusBar();
    column->addWidget(StatusBar1);
    setCentralWidget(central);
    AssignEvents();
    CreateFollowCommands();
    FormCreate(this);
}

// Defaulted here, where the includes above give the full types of what the form owns, such as the
// TCsvReport behind FCsvReport.
TForm1::~TForm1() = default;

void TForm1::CreateCsvCommands()
{
    ImportCsv1 = new TMenuItem(QStringLiteral("Import CSV ..."), QKeySequence(), this);
    RejectedRows1 = new TMenuItem(QStringLiteral("Rejected rows ..."), QKeySequence(), this);
    RejectedRows1->setEnabled(false); // until an import leaves rows out
    const QList<QAction *> items = Arkiv1->actions();
    // Both items go in before whatever follows OpenFile, so they keep their order: Open, Import
    // CSV, Rejected rows, then Save picture, which CreatePictureCommands has already put there.
    // Were OpenFile the last item, value() would give null and insertAction would append.
    QAction *const afterOpen = items.value(items.indexOf(OpenFile) + 1);
    Arkiv1->insertAction(afterOpen, ImportCsv1);
    Arkiv1->insertAction(afterOpen, RejectedRows1);
    ImportCsv1->OnClick = Handler(this, &TForm1::ImportCsvClick);
    RejectedRows1->OnClick = Handler(this, &TForm1::RejectedRowsClick);
}

void TForm1::CreateMenu()
{
    MainMenu1 = new TMainMenu(this);
    setMenuBar(MainMenu1);
    Arkiv1 = MainMenu1->AddMenu(QStringLiteral("&File"));
    OpenFile = new TMenuItem(QStringLiteral("&Open datafile ..."),
                             QKeySequence(Qt::CTRL | Qt::Key_O), this);
    Exit = new TMenuItem(QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), this);
    // Exit stays the last item because the other File commands are inserted relative to OpenFile
    // or Exit instead of being appended.
    Arkiv1->addAction(OpenFile);
    Arkiv1->addAction(Exit);
    Visa1 = MainMenu1->AddMenu(QStringLiteral("&View"));
    ChannelSetup = new TMenuItem(QStringLiteral("Channel &Setup's ..."),
                                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), this);
    Visa1->addAction(ChannelSetup);
    CreateZoomCommands(Visa1, this);
    CreateViewToggles(Visa1, this);
    CreateChannelCommands(MainMenu1, this);
    N1 = MainMenu1->AddMenu(QStringLiteral("&?"));
    About1 = new TMenuItem(QStringLiteral("&About"), QKeySequence(Qt::Key_F1), this);
    N1->addAction(About1);
    // The shortcuts work while the menus are closed.
    addActions({OpenFile, Exit, ChannelSetup, About1});
}

void TForm1::CreateChart()
{
    Kymo1 = new TKymo(this);
    SetViewerChartLook(Kymo1);
}

QWidget *TForm1::CreateChannelPanel()
{
    auto *panels = new QWidget(this);
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A log of many channels scrolls its list rather than stretching the window.
    ChanSel = new TMyRadioGroup(QStringLiteral("  Channel Selection  "), panels);
    ChanSel->setAutoFillBackground(true);
    row->addWidget(VerticalScroller(panels, ChanSel, 144));

    gbChanConf = new TGroupBox(QStringLiteral("  Channel Setup's  "), panels);
    // FormCreate reads this width back into the box's tag, which ChannelSetupClick uses to open
    // the box again.
    gbChanConf->setFixedWidth(205);
    gbChanConf->setAutoFillBackground(true);
    row->addWidget(gbChanConf);
    TSetupGrid grid(gbChanConf);
    grid.Layout()->setContentsMargins(4, 6, 4, 4);
    grid.Layout()->setHorizontalSpacing(3);
    grid.Layout()->setVerticalSpacing(3);
    CreateChannelRows(grid,
                      {QStringLiteral("Unit"), QStringLiteral("ScalelMax"),
                       QStringLiteral("LimitLine Enabled"), 48, false});
    // cbColor has to exist by now, so this stays after CreateChannelRows.
    cbColor->SetItemHeight(16);
    // Edit1 and Edit2 are filled by Kymo1ChangedMarker, the three below by Kymo1ChangedMarkers.
    // ClearMarkerReadouts empties all five when an import starts, so a new readout belongs in its
    // list too.
    grid.AddRow(QStringLiteral("TimePoint :"), Edit1 = new TEdit(gbChanConf));
    grid.AddRow(QStringLiteral("Value :"), Edit2 = new TEdit(gbChanConf));
    grid.AddRow(QStringLiteral("Time B :"), edTimeB = new TEdit(gbChanConf));
    grid.AddRow(QStringLiteral("\u0394t :"), edDeltaTime = new TEdit(gbChanConf));
    grid.AddRow(QStringLiteral("\u0394Value :"), edDeltaValue = new TEdit(gbChanConf));
    grid.Finish();
    return panels;
}

void TForm1::CreateBottomPanel()
{
    Panel1 = BevelPanel(this, QFrame::Sunken);
    Panel1->setFixedHeight(68);
    auto *outer = new QVBoxLayout(Panel1);
    outer->setContentsMargins(1, 1, 1, 1);
    Panel3 = BevelPanel(Panel1, QFrame::Sunken);
    outer->addWidget(Panel3);
    auto *grid = new QGridLayout(Panel3);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setVerticalSpacing(2);
    Label16 = new QLabel(QStringLiteral("Duration"), Panel3);
    Label17 = new QLabel(QStringLiteral("Endtime"), Panel3);
    scbDuration = new TScrollBar(Panel3);
    scbDuration->setFixedWidth(249);
    // Position, minimum and maximum in whole seconds: from 10 s up to 23:59:59 until a log is
    // read. CleanUpAtEndOfInput then sets the maximum from the data's span: half a day gives
    // TruncInt(0.5 * 86399) = 43199. The bars are set up before AssignEvents hooks their OnChange,
    // as scbDurationChange writes to StatusBar1, which is created later.
    scbDuration->SetParams(10, 10, 86399);
    // The page size is also a floor for the maximum: CleanUpAtEndOfInput takes the larger of it
    // and the minimum, so a span of 20 s still gives a maximum of 60.
    scbDuration->SetPageSize(60);
    // Only a starting value: ScaleDurationSteps replaces it with half the duration shown, at least
    // 1 s, once the duration changes.
    scbDuration->SetLargeChange(25);
    scbRewind = new TScrollBar(Panel3);
    scbRewind->setFixedWidth(249);
    // This bar counts steps from 0 to 10000, not seconds. It starts at its maximum, the position
    // scbRewindChange treats as the newest data while following.
    scbRewind->SetParams(10000, 0, 10000);
    scbRewind->SetLargeChange(25);
    FileScan = new TProgressBar(Panel3);
    FileScan->setFixedHeight(12);
    FileScan->SetStep(1);
    QSizePolicy keepPlace = FileScan->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true); // the bars stay put when it comes and goes
    FileScan->setSizePolicy(keepPlace);
    FileScan->hide();
    grid->addWidget(Label16, 0, 0);
    grid->addWidget(Label17, 0, 1);
    grid->addWidget(scbDuration, 1, 0);
    grid->addWidget(scbRewind, 1, 1);
    // The bars have fixed widths, so the empty third column takes the spare room and keeps them at
    // the left, while the progress bar spans all three.
    grid->setColumnStretch(2, 1);
    grid->addWidget(FileScan, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
}

void TForm1::CreateStatusBar()
{
    StatusBar1 = new TStatusBar(this);
    // Panels are addressed by index: 0 tells where an import failed, 1 to 3 take the import's
    // texts as StatusPanel sorts them (3 also the CSV summary), 4 the duration, 5 the scanned
    // time. A width inserted in the middle would shift those texts.
    StatusBar1->SetPanelWidths({150, 150, 150, 200, 150, 200, 250});
}

void TForm1::AssignEvents()
{
    OpenFile->OnClick = Handler(this, &TForm1::OpenFileClick);
    Exit->OnClick = Handler(this, &TForm1::ExitClick);
    ChannelSetup->OnClick = Handler(this, &TForm1::ChannelSetupClick);
    About1->OnClick = Handler(this, &TForm1::About1Click);
    // The zoom, view and channel commands were created in CreateMenu, before there was a chart, so
    // they are tied to Kymo1 only now.
    AssignZoomCommandEvents(Kymo1);
    AssignViewToggleEvents(Kymo1);
    AssignChannelCommandEvents(Kymo1, [this] { UpdateThe_ChanSel(); });
    ChanSel->OnClick = Handler(this, &TForm1::ChanSel_Click);
    ChanSel->OnDblClick = Handler(this, &TForm1::ChanSelDblClick);
    AssignChannelRowEvents();
    cbEnabled->OnClick = Handler(this, &TForm1::cbEnabledClick);
    cbAdaptPlot->OnClick = Handler(this, &TForm1::cbAdaptPlotClick);
    // A plain QPushButton has no OnClick to assign, so its signal is connected directly and the
    // call is wrapped in Guarded here.
    connect(btnOptimizeScale, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnOptimizeScaleClick(btnOptimizeScale); }); });
    scbDuration->OnChange = Handler(this, &TForm1::scbDurationChange);
    scbRewind->OnChange = Handler(this, &TForm1::scbRewindChange);
    AssignChartEvents(this);
}

void TForm1::FormCreate(QObject *)
{
    // NoOfChan is the highest channel index, not a count: loops run to c <= NoOfChan(), so 0 means
    // one channel and a negative value none.
    Kymo1->SetNoOfChan(0);
    UpdateThe_ChanSel();
    // Has to run while the box is at full width; a tag of 0 would leave ChannelSetupClick unable
    // to show it again.
    gbChanConf->SetTag(gbChanConf->width());
}

void TForm1::FormShow(QObject *)
{
    // Brings the check mark in line with the box, as ChannelSetupClick only inverts the mark and
    // derives the width from it.
    if (gbChanConf->width() > 0)
        ChannelSetup->SetChecked(true);
}

void TForm1::ChannelSetupClick(QObject *)
{
    ChannelSetup->SetChecked(!ChannelSetup->Checked());
    // The box is narrowed to 0 rather than hidden or destroyed, so its fields keep their contents:
    // 205, then 0, then 205 again.
    gbChanConf->setFixedWidth(ChannelSetup->Checked() ? gbChanConf->Tag() : 0);
}

void TForm1::About1Click(QObject *)
{
    ShowAboutBox(this, Form_About);
}

void TForm1::ExitClick(QObject *)
{
    // Goes through closeEvent, so Exit during an import is put off just as the window's own close
    // button is.
    close();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ShownByProgram(this, event, FCentred);
}

// A close can arrive in the middle of RunImport, because the import handles events through
// OnBreathe. Closing then would take the window away under a running import, so only
// FCloseRequested is set, which the import reads through Cancelled. RunImport's scope guard then
// queues a new close, which arrives with FImporting back to false and is passed on to QMainWindow.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (FImporting) {
        // The import stops at its next look at the window's events and closes it then.
        FCloseRequested = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
