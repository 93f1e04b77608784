// TForm_Demo2: the window description, start-up and the menu commands.
#include "demo2/TKymo_Demo2_Unit1.h"

#include "demo2/LiveFeed.h"
#include "demo2/Timer.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/app/Application.h"
#include "platform/text/DateTime.h"
#include "rsgen/RSGen.h"
#include "shared/DemoStart.h"
#include "shared/FormEvents.h"
#include "shared/FormParts.h"
#include "shared/MyRadioGroup.h"
#include "shared/SetupGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The outer size 1057 x 634 less a usual frame and title bar.
constexpr QSize ClientSize {1049, 604};

// A spin edit for a setting shown with one decimal, starting at Value.
TPBSuperSpin *SettingSpin(QWidget *parent, Extended value = 0, Extended min = 0, Extended max = 0)
{
    // One decimal and steps of 0.1, within Min and Max.
    TPBSuperSpin *spin = Spin(parent, 1, 0.1L, min, max);
    spin->SetValue(value);
    return spin;
}

} // namespace

// The order of the calls matters. The Create methods make the widgets and components, LayOut
// places the finished panels, and AssignEvents needs every control and timer to exist. FormCreate
// comes last, so the values it sets meet handlers that are already in place.
TForm_Demo2::TForm_Demo2(QWidget *Parent)
    : QMainWindow(Parent)
    , SampleClock(Now)
{
    setWindowTitle(QStringLiteral("TKymo - Demo 2"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    resize(ClientSize);

    CreateMenu();
    CreateTopPanel();
    CreateChart();
    CreateChannelList();
    CreateChannelPanel();
    CreateGeneratorPanel();
    CreateBottomPanel();
    CreateComponents();
    LayOut();
    AssignEvents();
    FormCreate(this);
}

// FLive goes before the QMainWindow base deletes its child widgets, Kymo1 among them, so the chart
// outlives the feed that refers to it.
TForm_Demo2::~TForm_Demo2() = default;

// ---- window description ----

void TForm_Demo2::CreateMenu()
{
    MainMenu1 = new TMainMenu(this);
    setMenuBar(MainMenu1);
    File1 = MainMenu1->AddMenu(QStringLiteral("&File"));
    Exit1 = new TMenuItem(QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), this);
    File1->addAction(Exit1);
    View1 = MainMenu1->AddMenu(QStringLiteral("&View"));
    // Exit1, SetupChannels1, SetupRSgen1 and About get their handlers in AssignEvents. The two
    // setup entries show by their check marks whether their panels are open, which FormCreate sets
    // for the first time.
    SetupChannels1 = new TMenuItem(QStringLiteral("Setup Channels"),
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), this);
    SetupRSgen1 = new TMenuItem(QStringLiteral("Setup RSgen"),
                                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), this);
    View1->addAction(SetupChannels1);
    View1->addAction(SetupRSgen1);
    CreateZoomCommands(View1, this);
    CreateViewToggles(View1, this);
    CreateChannelCommands(MainMenu1, this);
    Help1 = MainMenu1->AddMenu(QStringLiteral("&?"));
    About = new TMenuItem(QStringLiteral("&About"), QKeySequence(Qt::Key_F1), this);
    Help1->addAction(About);
    // The shortcuts work while the menus are closed.
    addActions({Exit1, SetupChannels1, SetupRSgen1, About});
}

void TForm_Demo2::CreateTopPanel()
{
    Panel3 = BevelPanel(this, QFrame::Raised);
    Panel3->setFixedHeight(41);
    auto *row = new QHBoxLayout(Panel3);
    row->setContentsMargins(8, 0, 8, 0);
    Label1 = new QLabel(QStringLiteral("Number of Channels :"), Panel3);
    // Whole numbers from 0 to 50. A live stream may bring more channels than that, which is why
    // LiveChannels takes the change handler away while it shows the count.
    pbsChannels = Spin(Panel3, 0, 1, 0, 50);
    pbsChannels->setFixedWidth(57);
    // Each count rebuilds the channels: typing 10 over 6 must not pass through 1.
    pbsChannels->SetApplyOnCommit(true);
    row->addWidget(Label1);
    row->addWidget(pbsChannels);
    row->addStretch(1);
}

void TForm_Demo2::CreateChart()
{
    Panel1 = BevelPanel(this, QFrame::Sunken);
    auto *fill = new QVBoxLayout(Panel1);
    fill->setContentsMargins(1, 1, 1, 1);
    Kymo1 = new TKymo(Panel1);
    fill->addWidget(Kymo1);
    SetChartLook(Kymo1, 3, 5000);
    Kymo1->SetOffScaleMarks(true);
}

void TForm_Demo2::CreateChannelList()
{
    // Up to 51 entries do not fit the window's height: the list scrolls rather than stretching
    // the window beyond the screen.
    ChanSel = new TMyRadioGroup(QStringLiteral("  Channel Selection  "), this);
    // LayOut places this scroll area in the window, not ChanSel itself.
    FChanSelArea = VerticalScroller(this, ChanSel, 144);
}

void TForm_Demo2::CreateChannelPanel()
{
    gbChanConf = new TGroupBox(QStringLiteral("  Channel Setup's  "), this);
    gbChanConf->setFixedWidth(205);
    TSetupGrid grid(gbChanConf);
    grid.Layout()->setContentsMargins(4, 6, 4, 4);
    grid.Layout()->setHorizontalSpacing(3); // room for the whole "Description" caption
    grid.Layout()->setVerticalSpacing(3);
    CreateChannelRows(grid,
                      {QStringLiteral("Units"), QStringLiteral("ScaleMax"),
                       QStringLiteral("LimitLine enabled"), 48, true});
    // This method does not create edName and edUnit itself, so the tooltips must stay below the
    // call to CreateChannelRows.
    edName->setToolTip(QStringLiteral("Edit the selected channel name"));
    edUnit->setToolTip(QStringLiteral("Use standard format commands .."));
    // A date and time need the panel's whole width.
    grid.AddStackedRow(QStringLiteral("TimePoint :"), edTime = new TEdit(gbChanConf));
    // Kymo1ChangedMarker fills this with the selected channel's value at the marker, and empties
    // it when no entry is selected.
    grid.AddRow(QStringLiteral("Value :"), edValue = new TEdit(gbChanConf));
    // This field and the two below belong to the second marker and are filled together by
    // Kymo1ChangedMarkers. The value difference is left empty when there is none for the selected
    // entry.
    grid.AddRow(QStringLiteral("Time B :"), edTimeB = new TEdit(gbChanConf));
    grid.AddRow(QStringLiteral("\u0394t :"), edDeltaTime = new TEdit(gbChanConf));
    grid.AddRow(QStringLiteral("\u0394Value :"), edDeltaValue = new TEdit(gbChanConf));
    grid.Finish();
}

void TForm_Demo2::CreateGeneratorPanel()
{
    gbRsgSetup = new TGroupBox(QStringLiteral("  RSG Setup "), this);
    gbRsgSetup->setFixedWidth(166);
    auto *column = new QVBoxLayout(gbRsgSetup);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    // Puts a caption above its control. The calls below assign the new control to its member
    // within the argument, so creating and placing it stay in one line.
    const auto addLabelled = [&](const QString &caption, QWidget *control) {
        column->addWidget(new QLabel(caption, gbRsgSetup));
        column->addWidget(control);
        column->addSpacing(4);
    };
    addLabelled(QStringLiteral("Type"), cbRSG_Type = new TComboBox(gbRsgSetup));
    // The order of the entries is the generator's numbering of its types: cbRSG_TypeChange passes
    // the index on as the type, and UpdateRSGsettings selects the entry by the type. An entry put
    // in between would shift all those after it.
    cbRSG_Type->addItems({QStringLiteral("RSG_Disabled"), QStringLiteral("RSG_Sin"),
                          QStringLiteral("RSG_Cos"), QStringLiteral("RSG_Triangle"),
                          QStringLiteral("RSG_Sawtooth"), QStringLiteral("RSG_Square"),
                          QStringLiteral("RSG_Random")});
    cbRSG_Type->SetItemIndex(RSG_Sin);
    // Starts at 5 and ranges from 0.5 to 150. The starting values here and below only fill the
    // panel until UpdateRSGsettings shows what the selected generator holds.
    addLabelled(QStringLiteral("Timebase"), psbTimeBase = SettingSpin(gbRsgSetup, 5, 0.5L, 150));
    addLabelled(QStringLiteral("Max Value Out"), psbMax = SettingSpin(gbRsgSetup, 100));
    addLabelled(QStringLiteral("Min Value Out"), psbMin = SettingSpin(gbRsgSetup));
    column->addWidget(cbRsgEnabled = new TCheckBox(QStringLiteral("Enabled"), gbRsgSetup));
    column->addStretch(1);
}

void TForm_Demo2::AssignPanelEvents()
{
    // Called from AssignEvents, after the controls have their starting values, so setting those
    // wrote nothing to a generator.
    AssignChannelRowEvents();
    cbEnabled->OnClick = Handler(this, &TForm_Demo2::cbEnabledClick);
    // This button is wired through Qt's own clicked signal instead of a Handler, so the lambda
    // puts the call into Guarded itself.
    connect(btnOptimizeScale, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnOptimizeScaleClick(btnOptimizeScale); }); });
    cbRSG_Type->OnChange = Handler(this, &TForm_Demo2::cbRSG_TypeChange);
    psbTimeBase->OnChange = Handler(this, &TForm_Demo2::psbTimeBaseChange);
    psbMax->OnChange = Handler(this, &TForm_Demo2::psbMaxChange);
    psbMin->OnChange = Handler(this, &TForm_Demo2::psbMinChange);
    cbRsgEnabled->OnClick = Handler(this, &TForm_Demo2::cbRsgEnabledClick);
}

void TForm_Demo2::CreateBottomPanel()
{
    Panel2 = BevelPanel(this, QFrame::Raised);
    Panel2->setFixedHeight(57);
    auto *grid = new QGridLayout(Panel2);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    Label16 = new QLabel(QStringLiteral("Duration"), Panel2);
    sbDuration = new TScrollBar(Panel2);
    sbDuration->setFixedWidth(249);
    // The bar counts seconds up to one day. sbDurationChange divides the position by the maximum
    // to get a fraction of a day, so 300 of 86400 is five minutes. sbEndTimeChange divides by the
    // seconds of a day instead, so the two agree only while the maximum is 86400.
    sbDuration->SetParams(5, 5, 86400);
    sbDuration->SetPageSize(1);
    Label17 = new QLabel(QStringLiteral("Endtime"), Panel2);
    sbEndTime = new TScrollBar(Panel2);
    sbEndTime->setFixedWidth(249);
    cbOnLine = new TCheckBox(QStringLiteral("Auto Update"), Panel2);
    Label18 = new QLabel(QStringLiteral("Update time (s)"), Panel2);
    // Seconds, from 0.5 to 10, which pbOnLineTimeChange turns into a timer interval of 500 to
    // 10000 ms. The starting 0 is replaced in FormCreate by the timer's real interval.
    pbOnLineTime = SettingSpin(Panel2, 0, 0.5L, 10);
    pbOnLineTime->setFixedWidth(65);
    grid->addWidget(Label16, 0, 0);
    grid->addWidget(sbDuration, 1, 0);
    grid->addWidget(Label17, 0, 1);
    grid->addWidget(sbEndTime, 1, 1);
    grid->addWidget(cbOnLine, 1, 2);
    grid->addWidget(Label18, 0, 3);
    grid->addWidget(pbOnLineTime, 1, 3);
    // The empty fifth column takes the spare width, which keeps the controls together at the left.
    grid->setColumnStretch(4, 1);

    // The panels get their widths and texts only when StartLive connects a stream.
    StatusBar1 = new TStatusBar(this);
}

void TForm_Demo2::CreateComponents()
{
    RSGen1 = new TRSGen(this);
    // Kept off until FormCreate has given the generator as many channels as the chart has.
    RSGen1->SetRSGenEnabled(false);
    // The number is the highest index, not the count: 2 means generators 0 to 2, in the same way
    // as the chart's NoOfChan.
    RSGen1->SetRSNoOfChan(2);
    Timer1 = new TTimer(this);
    // While it runs, each tick stores one sample for every channel, so 50 ms gives at most 20
    // samples a second per channel.
    Timer1->SetInterval(50);
    timOnline = new TTimer(this);
    // Drives Auto Update: each tick moves the chart's window to the present. FormCreate shows the
    // 2000 ms as 2 seconds.
    timOnline->SetInterval(2000);
}

void TForm_Demo2::LayOut()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel3);
    // From the chart outwards: channel list, channel panel, generator panel.
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Only the chart has a stretch factor, so it gains the width that a collapsed setup panel
    // gives up.
    row->addWidget(Panel1, 1);
    row->addWidget(FChanSelArea);
    row->addWidget(gbChanConf);
    row->addWidget(gbRsgSetup);
    column->addLayout(row, 1);
    column->addWidget(Panel2);
    column->addWidget(StatusBar1);
    setCentralWidget(central);
}

void TForm_Demo2::AssignEvents()
{
    Exit1->OnClick = Handler(this, &TForm_Demo2::Exit1Click);
    SetupChannels1->OnClick = Handler(this, &TForm_Demo2::SetupChannels1Click);
    SetupRSgen1->OnClick = Handler(this, &TForm_Demo2::SetupRSgen1Click);
    About->OnClick = Handler(this, &TForm_Demo2::AboutClick);
    AssignZoomCommandEvents(Kymo1);
    AssignViewToggleEvents(Kymo1);
    // The callback rebuilds the channel list, which would otherwise keep showing the channels as
    // they were before a command.
    AssignChannelCommandEvents(Kymo1, [this] { UpdateChanSel(); });
    pbsChannels->OnChange = Handler(this, &TForm_Demo2::pbsChannelsChange);
    sbDuration->OnChange = Handler(this, &TForm_Demo2::sbDurationChange);
    sbEndTime->OnChange = Handler(this, &TForm_Demo2::sbEndTimeChange);
    cbOnLine->OnClick = Handler(this, &TForm_Demo2::cbOnLineClick);
    pbOnLineTime->OnChange = Handler(this, &TForm_Demo2::pbOnLineTimeChange);
    Timer1->OnTimer = Handler(this, &TForm_Demo2::Timer1Timer);
    timOnline->OnTimer = Handler(this, &TForm_Demo2::timOnlineTimer);
    ChanSel->OnClick = Handler(this, &TForm_Demo2::ChanSelClick);
    // The channel and generator panels have their own method; the chart's events come last.
    AssignPanelEvents();
    AssignChartEvents(this);
}

// ---- start-up and menu ----

void TForm_Demo2::FormCreate(QObject *)
{
    FUpdatingChanSel = false;
    // NoOfChan is the highest index, so a chart with channels 0 to 2 shows 3 here. If the change
    // handler runs, it subtracts the 1 again and sets the count the chart already has.
    pbsChannels->SetAsInteger(Kymo1->NoOfChan() + 1);
    RSGen1->SetRSNoOfChan(Kymo1->NoOfChan());
    RSGen1->SetRSGenEnabled(true);
    for (int i = 0; i <= Kymo1->NoOfChan(); ++i)
        Kymo1->SetChanEnabled(i, true);
    // Five minutes as a number: a text would be read with the regional time separator.
    Kymo1->SetDuration(TryEncodeTime(0, 5, 0, 0).value());
    // The tags keep the open widths, 205 and 166, for the menu commands to restore. They must be
    // taken while both panels are open, since a collapsed panel would store 0 and could not be
    // opened again.
    gbChanConf->SetTag(gbChanConf->width());
    gbRsgSetup->SetTag(gbRsgSetup->width());
    // Both panels start open. The marks must agree with that, because each command flips its mark
    // first and then follows it.
    SetupChannels1->SetChecked(true);
    SetupRSgen1->SetChecked(true);
    cbOnLine->SetChecked(timOnline->Enabled());
    // Milliseconds to seconds: an interval of 2000 shows as 2.0. The change handler multiplies by
    // 1000 again, so the timer keeps its interval.
    pbOnLineTime->SetValue(timOnline->Interval() / 1000.0L);
    // Brings the bar to the duration set above: five minutes of a day is about position 300 of
    // 86400.
    DurationBarFromChart();
}

void TForm_Demo2::FormShow(QObject *)
{
    UpdateChanSel();
}

void TForm_Demo2::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ShownByProgram(this, event, FCentred);
}

void TForm_Demo2::Exit1Click(QObject *)
{
    close();
}

void TForm_Demo2::SetupChannels1Click(QObject *)
{
    // The mark is flipped here and the panel then follows it, so the mark is the only record of
    // whether the panel is open.
    SetupChannels1->SetChecked(!SetupChannels1->Checked());
    if (SetupChannels1->Checked()) {
        gbChanConf->setFixedWidth(gbChanConf->Tag());
        gbChanConf->setEnabled(true);
    } else {
        // A panel of width 0 still counts as shown, and its fields could take the keyboard focus.
        // Disabling it keeps Tab from moving into fields nobody can see.
        gbChanConf->setEnabled(false);
        gbChanConf->setFixedWidth(0);
    }
}

void TForm_Demo2::SetupRSgen1Click(QObject *)
{
    SetupRSgen1->SetChecked(!SetupRSgen1->Checked());
    // Only the width changes here. Whether this panel is enabled is left as it is, since StartLive
    // disables it while a stream replaces the generators.
    gbRsgSetup->setFixedWidth(SetupRSgen1->Checked() ? gbRsgSetup->Tag() : 0);
}

void TForm_Demo2::AboutClick(QObject *)
{
    ShowAboutBox(this, Form_About);
}
