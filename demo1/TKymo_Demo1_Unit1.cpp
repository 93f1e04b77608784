// TForm1: the window description, start-up and the menu commands other than the import.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "demo1/LineReader.h"
#include "platform/Application.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/ProgressBar.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "shared/MyRadioGroup.h"
#include "shared/TKymo_Demo_About_Unit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QFont PixelFont(const QString &family, int pixels)
{
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

QFrame *LoweredPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

TPBSuperSpin *SettingSpin(QWidget *parent)
{
    auto *spin = new TPBSuperSpin(parent);
    spin->SetDecimals(1);
    spin->SetIncrement(0.1L);
    return spin;
}

TPBNumEdit *ValueDisplay(QWidget *parent)
{
    auto *display = new TPBNumEdit(parent);
    display->SetDecimals(1);
    QFont bold = display->font();
    bold.setBold(true);
    display->setFont(bold);
    display->SetDisabledColor(clMoneyGreen);
    display->setEnabled(false);
    display->setFixedWidth(54);
    return display;
}

// Calls a form handler with the control that raised the event.
template<typename Form> TNotifyEvent Handler(Form *form, void (Form::*method)(QObject *))
{
    return [form, method](QObject *sender) { (form->*method)(sender); };
}

// The outer size of the window less a usual frame and title bar.
constexpr QSize ClientSize {879, 558};

} // namespace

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
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::CreateMenu()
{
    MainMenu1 = new TMainMenu(this);
    setMenuBar(MainMenu1);
    Arkiv1 = MainMenu1->AddMenu(QStringLiteral("&File"));
    OpenFile = new TMenuItem(QStringLiteral("&Open datafile ..."),
                             QKeySequence(Qt::CTRL | Qt::Key_O), this);
    Exit = new TMenuItem(QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), this);
    Arkiv1->addAction(OpenFile);
    Arkiv1->addAction(Exit);
    Visa1 = MainMenu1->AddMenu(QStringLiteral("&View"));
    ChannelSetup = new TMenuItem(QStringLiteral("Channel &Setup's ..."),
                                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), this);
    Visa1->addAction(ChannelSetup);
    N1 = MainMenu1->AddMenu(QStringLiteral("&?"));
    About1 = new TMenuItem(QStringLiteral("&About"), QKeySequence(Qt::Key_F1), this);
    N1->addAction(About1);
    // The shortcuts work while the menus are closed.
    addActions({OpenFile, Exit, ChannelSetup, About1});
}

void TForm1::CreateChart()
{
    Kymo1 = new TKymo(this);
    Kymo1->SetMarginTop(10);
    Kymo1->SetMarginBottom(40);
    Kymo1->SetMarginLeft(50);
    Kymo1->SetMarginRight(10);
    Kymo1->SetGridMode(gmBoth);
    Kymo1->SetFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    Kymo1->SetColor(clWhite);
    Kymo1->SetBorderColor(clSilver);
    Kymo1->SetGridColor(clGray);
    Kymo1->SetNoOfChan(2);
    Kymo1->SetDataDeep(0);
    Kymo1->SetX_DistBetweenLines(20);
    Kymo1->SetX_LinesBetweenLabels(true);
    Kymo1->SetY_DistBetweenLabels(50);
    Kymo1->SetY_DistBetweenLines(25);
    Kymo1->SetY_LinesBetweenLabels(true);
    Kymo1->SetAdaptivePlot(apNone);
    Kymo1->setMinimumSize(100, 100);
}

QWidget *TForm1::CreateChannelPanel()
{
    auto *panels = new QWidget(this);
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    ChanSel = new TMyRadioGroup(QStringLiteral("  Channel Selection  "), panels);
    ChanSel->setFixedWidth(144);
    ChanSel->setAutoFillBackground(true);
    row->addWidget(ChanSel);

    gbChanConf = new TGroupBox(QStringLiteral("  Channel Setup's  "), panels);
    gbChanConf->setFixedWidth(205);
    gbChanConf->setAutoFillBackground(true);
    row->addWidget(gbChanConf);
    auto *grid = new QGridLayout(gbChanConf);
    grid->setContentsMargins(4, 6, 4, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    int line = 0;
    const auto addRow = [&](const QString &caption, QWidget *control, QWidget *extra = nullptr) {
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption, gbChanConf), line, 0);
        grid->addWidget(control, line, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, line, 2);
        ++line;
    };
    addRow(QStringLiteral("Name"), edName = new TEdit(gbChanConf));
    addRow(QStringLiteral("Description"), edDescr = new TEdit(gbChanConf));
    addRow(QStringLiteral("Unit"), edUnit = new TEdit(gbChanConf));
    addRow(QStringLiteral("ScalelMax"), pbsScaleMax = SettingSpin(gbChanConf),
           pbnScMax = ValueDisplay(gbChanConf));
    addRow(QStringLiteral("ScaleMin"), pbsScaleMin = SettingSpin(gbChanConf),
           pbnScMin = ValueDisplay(gbChanConf));
    addRow(QStringLiteral("LimitMax"), pbsLimMax = SettingSpin(gbChanConf));
    addRow(QStringLiteral("LimitMin"), pbsLimMin = SettingSpin(gbChanConf));
    addRow(QStringLiteral("Color"), cbColor = new TColorBox(gbChanConf));
    cbColor->SetItemHeight(16);
    addRow(QStringLiteral("LimitLine"), cbLineStyle = new TComboBox(gbChanConf));
    cbLineStyle->addItems({QStringLiteral("psSolidLine"), QStringLiteral("psDash"),
                           QStringLiteral("psDot"), QStringLiteral("psDashDot"),
                           QStringLiteral("psDashDotDot")});
    cbLineStyle->SetItemIndex(0);
    addRow(QString(), cbEnabled = new TCheckBox(QStringLiteral("Enabled"), gbChanConf));
    addRow(QString(), cbLimEn = new TCheckBox(QStringLiteral("LimitLine Enabled"), gbChanConf));
    addRow(QString(), cbAdaptPlot = new TCheckBox(QStringLiteral("AdaptivePlot"), gbChanConf));
    addRow(QString(),
           btnOptimizeScale = new QPushButton(QStringLiteral("Optimize scaling .."), gbChanConf));
    addRow(QStringLiteral("TimePoint :"), Edit1 = new TEdit(gbChanConf));
    addRow(QStringLiteral("Value :"), Edit2 = new TEdit(gbChanConf));
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(1, 1);
    return panels;
}

void TForm1::CreateBottomPanel()
{
    Panel1 = LoweredPanel(this);
    Panel1->setFixedHeight(68);
    auto *outer = new QVBoxLayout(Panel1);
    outer->setContentsMargins(1, 1, 1, 1);
    Panel3 = LoweredPanel(Panel1);
    outer->addWidget(Panel3);
    auto *grid = new QGridLayout(Panel3);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setVerticalSpacing(2);
    Label16 = new QLabel(QStringLiteral("Duration"), Panel3);
    Label17 = new QLabel(QStringLiteral("Endtime"), Panel3);
    scbDuration = new TScrollBar(Panel3);
    scbDuration->setFixedWidth(249);
    scbDuration->SetParams(10, 10, 86399);
    scbDuration->SetPageSize(60);
    scbDuration->SetLargeChange(25);
    scbRewind = new TScrollBar(Panel3);
    scbRewind->setFixedWidth(249);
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
    grid->setColumnStretch(2, 1);
    grid->addWidget(FileScan, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
}

void TForm1::CreateStatusBar()
{
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetPanelWidths({150, 150, 150, 200, 150, 200});
}

void TForm1::AssignEvents()
{
    OpenFile->OnClick = Handler(this, &TForm1::OpenFileClick);
    Exit->OnClick = Handler(this, &TForm1::ExitClick);
    ChannelSetup->OnClick = Handler(this, &TForm1::ChannelSetupClick);
    About1->OnClick = Handler(this, &TForm1::About1Click);
    ChanSel->OnClick = Handler(this, &TForm1::ChanSel_Click);
    ChanSel->OnDblClick = Handler(this, &TForm1::ChanSelDblClick);
    edName->OnChange = Handler(this, &TForm1::edNameChange);
    edDescr->OnChange = Handler(this, &TForm1::edDescrChange);
    edUnit->OnChange = Handler(this, &TForm1::edUnitChange);
    pbsScaleMax->OnChange = Handler(this, &TForm1::pbsScaleMaxChange);
    pbsScaleMin->OnChange = Handler(this, &TForm1::pbsScaleMinChange);
    pbsLimMax->OnChange = Handler(this, &TForm1::pbsLimMaxChange);
    pbsLimMin->OnChange = Handler(this, &TForm1::pbsLimMinChange);
    cbColor->OnChange = Handler(this, &TForm1::cbColorChange);
    cbLineStyle->OnChange = Handler(this, &TForm1::cbLineStyleChange);
    cbEnabled->OnClick = Handler(this, &TForm1::cbEnabledClick);
    cbLimEn->OnClick = Handler(this, &TForm1::cbLimEnClick);
    cbAdaptPlot->OnClick = Handler(this, &TForm1::cbAdaptPlotClick);
    connect(btnOptimizeScale, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnOptimizeScaleClick(btnOptimizeScale); }); });
    scbDuration->OnChange = Handler(this, &TForm1::scbDurationChange);
    scbRewind->OnChange = Handler(this, &TForm1::scbRewindChange);
    AssignChartEvents();
}

void TForm1::AssignChartEvents()
{
    // The chart raises these from its mouse handling, straight out of Qt's event loop.
    Kymo1->OnChangedTimeScale
        = [this](TKymo *sender) { Guarded([&] { Kymo1ChangedTimeScale(sender); }); };
    Kymo1->OnChangedChanScale = [this](TKymo *sender, int chan) {
        Guarded([&] { Kymo1ChangedChanScale(sender, chan); });
    };
    Kymo1->OnChangedMarker
        = [this](TKymo *sender, TDateTime dt, const std::vector<Single> &values) {
              Guarded([&] { Kymo1ChangedMarker(sender, dt, values); });
          };
}

void TForm1::FormCreate(QObject *)
{
    Kymo1->SetNoOfChan(0);
    UpdateThe_ChanSel();
    gbChanConf->SetTag(gbChanConf->width());
}

void TForm1::FormShow(QObject *)
{
    if (gbChanConf->width() > 0)
        ChannelSetup->SetChecked(true);
}

void TForm1::ChannelSetupClick(QObject *)
{
    ChannelSetup->SetChecked(!ChannelSetup->Checked());
    gbChanConf->setFixedWidth(ChannelSetup->Checked() ? gbChanConf->Tag() : 0);
}

void TForm1::About1Click(QObject *)
{
    if (!Form_About)
        Form_About = new TForm_About(this);
    Form_About->ShowModal();
}

void TForm1::ExitClick(QObject *)
{
    close();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen *desktop = screen(); desktop && !FCentred) {
        move(desktop->availableGeometry().center() - rect().center());
        FCentred = true;
    }
    Guarded([this] { FormShow(this); });
}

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
