#pragma once
// The live demo's main window: a generator per channel feeds the chart every 50 ms, a second
// timer keeps the chart's window on the newest samples, and side panels configure the selected
// channel and its generator.
//
// Components are public under their names in the window description and handlers are public
// methods, so that a test drives the window as a user would. Handlers run nested when code
// changes a control: a list rebuild raises the list's click, which fills both panels, whose
// controls write their shown values back into the chart and the generator.

#include "chart/Kymo.h"
#include "platform/Types.h"
#include "shared/ChannelCommands.h"
#include "shared/ChannelSetup.h"
#include "shared/ViewToggles.h"
#include "shared/ZoomCommands.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QScrollArea;
class TCheckBox;
class TComboBox;
class TEdit;
class TForm_About;
class TGroupBox;
class TLiveFeed;
struct TLiveArguments;
class TMainMenu;
class TMenuItem;
class TPBSuperSpin;
class TRSGen;
class TScrollBar;
class TStatusBar;
class TTimer;

class TForm_Demo2 : public QMainWindow,
                    public TChannelSetup,
                    public TZoomCommands,
                    public TChannelCommands,
                    public TViewToggles
{
    Q_OBJECT

public:
    // Builds the window as described and runs FormCreate.
    explicit TForm_Demo2(QWidget *Parent = nullptr);
    ~TForm_Demo2() override;

    // ---- start-up, menu ----
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void Exit1Click(QObject *Sender);
    void SetupChannels1Click(QObject *Sender);
    void SetupRSgen1Click(QObject *Sender);
    // Shows Form_About modally (made on first use when the program gave none).
    void AboutClick(QObject *Sender);

    // ---- sampling, auto update, channel count ----
    // One sample of every generator into its channel, all with one time stamp.
    void Timer1Timer(QObject *Sender);
    // Puts the newest sample at the chart's right edge.
    void timOnlineTimer(QObject *Sender);
    void cbOnLineClick(QObject *Sender);
    void pbOnLineTimeChange(QObject *Sender);
    void pbsChannelsChange(QObject *Sender);

    // ---- time navigation, chart events ----
    void sbDurationChange(QObject *Sender);
    void sbEndTimeChange(QObject *Sender);
    void Kymo1ChangedTimeScale(TKymo *Sender);
    void Kymo1ChangedChanScale(TKymo *Sender, int Chan);
    void Kymo1ChangedMarker(TKymo *Sender, TDateTime dt, const std::vector<Single> &Values);
    // Marker B's time and, for channel n, B - A in time and value.
    void Kymo1ChangedMarkers(TKymo *Sender, TDateTime A, TDateTime B,
                             const std::vector<Single> &ValuesA,
                             const std::vector<Single> &ValuesB);

    // ---- channel list and the two setup panels (channel n = ChanSel's selection; the channel
    // panel's other handlers: TChannelSetup) ----
    // Rebuilds the list from the chart and re-selects the chart's selected channel; does
    // nothing when entered again while it runs.
    void UpdateChanSel();
    void ChanSelClick(QObject *Sender);
    void ChanSelDblClick(QObject *Sender);
    // Fills the channel panel for channel n.
    void rgChanSelClick(QObject *Sender);
    // Fills the generator panel for generator n.
    void UpdateRSGsettings();
    void cbEnabledClick(QObject *Sender);
    void btnOptimizeScaleClick(QObject *Sender);
    void cbRSG_TypeChange(QObject *Sender);
    void psbTimeBaseChange(QObject *Sender);
    void psbMaxChange(QObject *Sender);
    void psbMinChange(QObject *Sender);
    void cbRsgEnabledClick(QObject *Sender);

    // ---- rows from outside (TKymo_Demo2_Feed.cpp) ----
    // The chart shows the rows of standard input (read from Fd) or of UDP datagrams, as
    // Arguments say, instead of the generators, which stop with their panel, the sampling timer
    // and the channel count (the stream's header decides it). Auto update goes on as before.
    // Raises EInOutError when the UDP port cannot be had.
    void StartLive(const TLiveArguments &Arguments, int Fd = 0);
    // The feed, or nullptr while the generators feed the chart.
    TLiveFeed *LiveFeed() const { return FLive.get(); }
    // The status bar's panels: the source, rows read, rows per second, samples the full buffers
    // dropped, rows rejected.
    void ShowLiveStatus();
    // The stream named its channels: the channel count, the generators and the list follow.
    void LiveChannels();

    // Where Timer1Timer takes its time stamp: Now, unless a test or a benchmark steps time
    // itself.
    std::function<TDateTime()> SampleClock;

    // ---- components (the chart, the channel list and the channel panel's rows:
    // TChannelSetup; Fit all and Zoom back: TZoomCommands) ----
    TMainMenu *MainMenu1;
    QMenu *File1;
    TMenuItem *Exit1;
    QMenu *View1;
    TMenuItem *SetupChannels1;
    TMenuItem *SetupRSgen1;
    QMenu *Help1;
    TMenuItem *About;

    QFrame *Panel3;
    QLabel *Label1;
    TPBSuperSpin *pbsChannels;

    QFrame *Panel1;

    TEdit *edTime;
    TEdit *edValue;
    TEdit *edTimeB;
    TEdit *edDeltaTime;
    TEdit *edDeltaValue;

    TGroupBox *gbRsgSetup;
    TComboBox *cbRSG_Type;
    TPBSuperSpin *psbTimeBase;
    TPBSuperSpin *psbMax;
    TPBSuperSpin *psbMin;
    TCheckBox *cbRsgEnabled;

    QFrame *Panel2;
    QLabel *Label16;
    TScrollBar *sbDuration;
    QLabel *Label17;
    TScrollBar *sbEndTime;
    TCheckBox *cbOnLine;
    QLabel *Label18;
    TPBSuperSpin *pbOnLineTime;
    TStatusBar *StatusBar1;

    TRSGen *RSGen1;
    TTimer *Timer1;
    TTimer *timOnline;
    // Refreshes the status bar while rows come from outside; nullptr otherwise.
    TTimer *timLiveStatus = nullptr;

    // The About box the program made at start-up, or nullptr.
    TForm_About *Form_About = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Window description, by part.
    void CreateMenu();
    void CreateTopPanel();
    void CreateChart();
    void CreateChannelList();
    void CreateChannelPanel();
    void CreateGeneratorPanel();
    void CreateBottomPanel();
    void CreateComponents();
    void LayOut();
    void AssignEvents();
    void AssignPanelEvents();

    // The duration bar set from the chart's window duration, whole seconds.
    void DurationBarFromChart();
    // n of the panels: the channel and generator selected in the list (-1 for none).
    int SelectedEntry() const;

    std::unique_ptr<TLiveFeed> FLive;
    QScrollArea *FChanSelArea = nullptr; // holds ChanSel
    bool FUpdatingChanSel = false;
    bool FCentred = false;
};
