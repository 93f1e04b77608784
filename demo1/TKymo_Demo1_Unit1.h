#pragma once
// The viewer's main window: the chart, the channel list and setup panel, the duration and
// end-time scroll bars, the status bar, and the import of a data file.
//
// Components are public under their names in the window description and handlers are public
// methods, so that a test drives the window as a user would. Handlers run nested when code
// changes a control (a list rebuild raises the list's click, which fills the panel, whose
// controls write their values back into the chart).

#include "chart/Kymo.h"
#include "log/CsvOptions.h"
#include "platform/Types.h"
#include "shared/ChannelCommands.h"
#include "shared/ChannelSetup.h"
#include "shared/ViewToggles.h"
#include "shared/ZoomCommands.h"

#include <QHostAddress>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QMimeData;
class QMenu;
struct TCsvChoices;
class TEdit;
class TForm_About;
struct TCsvOptions;
struct TCsvReport;
struct TImportEvents;
struct TLogPlace;
class TRejectedRowsDialog;
class TMainMenu;
class TMenuItem;
class TProgressBar;
class TScrollBar;
class TStatusBar;
class TViewerLive;
class QTimer;

class TForm1 : public QMainWindow,
               public TChannelSetup,
               public TZoomCommands,
               public TChannelCommands,
               public TViewToggles
{
    Q_OBJECT

public:
    // Builds the window as described and runs FormCreate.
    explicit TForm1(QWidget *Parent = nullptr);
    ~TForm1() override;

    // ---- start-up and menu commands ----
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void ChannelSetupClick(QObject *Sender);
    // Shows Form_About modally (made on first use when the program gave none).
    void About1Click(QObject *Sender);
    void ExitClick(QObject *Sender);

    // ---- import ----
    // Asks for a file and imports it; cancelling changes nothing.
    void OpenFileClick(QObject *Sender);
    // Imports FileName into the chart: counts its lines, sizes the buffers, reads the header
    // and every row, sets the scales and the window. Errors propagate to the caller (the
    // guard of the command shows them); what was done before an error stays. Does nothing
    // while another import runs.
    void ImportFile(const QString &FileName);
    // ---- delimited logs ----
    // Asks for a file, then how to read it (OpenCsvFile); cancelling either changes nothing.
    void ImportCsvClick(QObject *Sender);
    // Shows the import dialog for FileName with the detector's proposal, and on OK imports the
    // file as chosen there (ImportCsv). Raises EInOutError when the file cannot be read.
    void OpenCsvFile(const QString &FileName);
    // Imports the delimited log FileName as ImportFile imports a log (progress, status texts,
    // channels, scales, window), with Options. Panel 3 then shows the import's summary, and
    // when rows were rejected their list opens (again through "Rejected rows ...", until the
    // next import).
    void ImportCsv(const QString &FileName, const TCsvOptions &Options);
    // ImportCsv with Choices, and the detector's proposal for what they leave open; raises
    // EConvertError when they do not fit the file.
    void ImportCsv(const QString &FileName, const TCsvChoices &Choices);
    // Shows the list of the rows the last import left out.
    void RejectedRowsClick(QObject *Sender);
    // The report of the last import when it was of a delimited log and ran to its end, else
    // nullptr.
    const TCsvReport *CsvReport() const { return FCsvReport.get(); }
    // A file dropped on the window: a log that the viewer's own reader refuses at its header or
    // first row opens the import dialog of a delimited log, any other imports as "Open
    // datafile ..." would.
    void OpenDroppedFile(const QString &FileName);

    // ---- rows that keep coming: a log followed while it is written, standard input, UDP ----
    // File -> Follow: follows the log last opened (FollowFile, or FollowCsv under the options of
    // its import), or stops following.
    void FollowClick(QObject *Sender);
    // Follows the semicolon log FileName: imports it first unless the last import read it and
    // nothing was followed since (an empty file is not imported: its header is still to come),
    // then takes every row appended to it. Notes on the file (shortened, replaced, deleted) go
    // to panel NotePanel, rejected rows to the list of "Rejected rows ..." (following goes on).
    // Errors propagate as ImportFile's do.
    void FollowFile(const QString &FileName);
    // FollowFile for the delimited log FileName read under Options: imported first unless the
    // last import read it so and nothing was followed since. Errors propagate as ImportCsv's do.
    void FollowCsv(const QString &FileName, const TCsvOptions &Options);
    // The streams' rows from the next ReadStream or ListenUdp on are delimited records under
    // Options (their header names the channels); none: semicolon rows.
    void SetStreamCsv(const std::optional<TCsvOptions> &Options) { FStreamCsv = Options; }
    // Semicolon rows from the descriptor Fd (standard input: 0) or from UDP datagrams to Port of
    // Address, into a chart emptied first, every channel drawn: the first line names the
    // channels unless Names does. ListenUdp raises EInOutError when the port cannot be had.
    void ReadStream(const QStringList &Names, int Fd = 0);
    void ListenUdp(quint16 Port, const QHostAddress &Address, const QStringList &Names);
    // No more rows come; what was read stays.
    void StopFollowing();
    // Whether rows are taken from a followed log, a stream or UDP.
    bool Following() const;
    // Whether the window ends at the newest sample whenever rows arrive (as the live demo's auto
    // update). A move of the window by the user (wheel, keys, zoom band, pan, the end-time bar
    // short of its maximum) ends it; End (the key) or the end-time bar at its maximum resume it.
    // A stream's window shows all of its data until the user moves the window or its duration.
    bool FollowsNewest() const { return FFollowNewest; }
    // The memory the buffers of rows that keep coming may take, from the next source on.
    void SetMemoryBound(std::int64_t Bytes);
    std::int64_t MemoryBound() const { return FMemoryBound; }
    // The source's state, or nullptr before the first one.
    const TViewerLive *Live() const { return FLive.get(); }
    // The status bar's panels of following: its notes, and rows read, rows per second and state
    // (in the panel of the rows the import read, which following goes on counting).
    static constexpr int NotePanel = 0;
    static constexpr int FollowPanel = 3;
    static const QString FollowingText;

    // The number of ";" in Line.
    int CountNoOfFields(const QString &Line) const;
    // Sets the duration bar's range and the chart's window to the loaded data and rebuilds
    // the channel list; does nothing without channels or without a time span.
    void CleanUpAtEndOfInput();
    bool Importing() const { return FImporting; }
    // The line of the file whose row the import converts (the header is line 1); 0 outside the
    // reading of rows. After a failed import: the line that failed.
    std::int64_t ImportLine() const;

    // Where the dialogs start: Open in the folder of the log last opened (else the current
    // folder); Save picture and Export propose "<log>.png" and "<log>-visible.txt" beside it
    // (else nothing, in the current folder).
    QString OpenFolder() const;
    QString ProposedPictureName() const;
    QString ProposedExportName() const;

    // ---- pictures, export and dropped files ----
    // Asks for a file name and saves the chart's picture there: PNG, or SVG for a ".svg" name.
    void SavePictureClick(QObject *Sender);
    // Puts the chart's picture on the clipboard.
    void CopyPictureClick(QObject *Sender);
    // Asks for a file name, then ExportVisibleData.
    void ExportVisibleDataClick(QObject *Sender);
    // Writes the enabled channels' samples inside the chart's window to FileName in the log
    // format the import reads, with the regional decimal separator, so that the file opens
    // again with the same samples. Written under a temporary name and renamed once complete;
    // raises EWriteError naming the file and the reason.
    void ExportVisibleData(const QString &FileName);
    // The one local file a drag carries, or empty when it carries anything else.
    static QString DroppedFile(const QMimeData *Data);

    // ---- channel list and setup panel (the panel's other handlers: TChannelSetup) ----
    void UpdateThe_ChanSel();
    void UpdateChanSel_Datas();
    void ChanSel_Click(QObject *Sender);
    void ChanSelDblClick(QObject *Sender);
    void cbEnabledClick(QObject *Sender);
    void cbAdaptPlotClick(QObject *Sender);
    void btnOptimizeScaleClick(QObject *Sender);
    void Kymo1ChangedChanScale(TKymo *Sender, int Chan);

    // ---- time navigation and marker ----
    void scbDurationChange(QObject *Sender);
    void scbRewindChange(QObject *Sender);
    // The duration bar's position as "hh:mm:ss", or "<d> dag, hh:mm:ss" from 24 hours on.
    QString myDurationTime() const;
    void Kymo1ChangedTimeScale(TKymo *Sender);
    void Kymo1ChangedMarker(TKymo *Sender, TDateTime dt, const std::vector<Single> &Values);
    // Marker B's time and, for the selected channel, B - A in time and value.
    void Kymo1ChangedMarkers(TKymo *Sender, TDateTime A, TDateTime B,
                             const std::vector<Single> &ValuesA,
                             const std::vector<Single> &ValuesB);
    // The bars and the duration panel show the chart's window without changing it.
    void BarsFollowChart();
    // Forgets both markers and empties their readouts: a new file's markers start afresh.
    void ClearMarkerReadouts();

    // ---- components (the chart, the channel list and the panel's rows: TChannelSetup; Fit all
    // and Zoom back: TZoomCommands) ----
    TMainMenu *MainMenu1;
    QMenu *Arkiv1;
    TMenuItem *OpenFile;
    TMenuItem *Exit;
    QMenu *Visa1;
    TMenuItem *ChannelSetup;
    QMenu *N1;
    TMenuItem *About1;
    TMenuItem *SavePicture1;
    TMenuItem *ExportData1;
    QMenu *EditMenu1;
    TMenuItem *CopyPicture1;
    TMenuItem *ImportCsv1;
    TMenuItem *RejectedRows1;
    TMenuItem *Follow1;

    TEdit *Edit1;
    TEdit *Edit2;
    TEdit *edTimeB;
    TEdit *edDeltaTime;
    TEdit *edDeltaValue;

    QFrame *Panel1;
    QFrame *Panel3;
    QLabel *Label16;
    QLabel *Label17;
    TScrollBar *scbDuration;
    TScrollBar *scbRewind;
    TProgressBar *FileScan;
    TStatusBar *StatusBar1;

    // The About box the program made at start-up, or nullptr.
    TForm_About *Form_About = nullptr;
    // The list of rejected rows, once shown.
    TRejectedRowsDialog *RejectedRowsDialog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A dropped file opens as OpenDroppedFile says; refused while an import runs.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // End on the chart while rows come resumes following the newest sample.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Window description, by part.
    void CreateMenu();
    void CreatePictureCommands();
    void CreateCsvCommands();
    void CreateChart();
    QWidget *CreateChannelPanel();
    void CreateBottomPanel();
    void CreateStatusBar();
    void AssignEvents();

    // The import's texts and progress shown in the window, its pauses spent on the window's
    // events, and the window's closing as its cancel.
    TImportEvents ImportEvents();
    // Everything an import does around its reading: the window's state before, the window set
    // to the data after, and the place of a failure. MakeImport(Sink, Events) makes the import
    // (with Run and Place); Done(Import) runs once it has read the whole file.
    template<typename MakeImport, typename Done>
    void RunImport(const QString &FileName, const MakeImport &Make, const Done &Finished);
    void ShowCsvReport(const TCsvReport &Report);

    // Following (TKymo_Demo1_Follow.cpp).
    void CreateFollowCommands();
    TViewerLive &NewLive();
    void PrepareForStream(const QString &Title);
    void RowsArrived();
    void FollowNewest();
    void SetFollowNewest(bool Value);
    void UserMovedWindow();
    void ShowFollowing();
    void ShowLiveRejected();
    void UpdateFollowCommand();

    bool FCentred = false;
    bool FImporting = false;
    bool FCloseRequested = false;            // the window was closed while an import ran
    const TLogPlace *FImportPlace = nullptr; // where the import running is, if one runs
    std::int64_t FImportLine = 0;            // ImportLine once the import is over
    QString FLastLog;                        // the log last opened, for the dialogs' folders
    std::unique_ptr<TCsvReport> FCsvReport;  // the last import's, when of a delimited log
    std::optional<TCsvOptions> FCsvOptions;  // how the last log opened was read, when delimited
    std::optional<TCsvOptions> FStreamCsv;   // how the streams' records are read, when delimited
    std::unique_ptr<TViewerLive> FLive;      // the rows that keep coming, once a source started
    std::int64_t FMemoryBound;               // for the next source's buffers
    std::int64_t FImportedLines = -1; // lines of the semicolon log just imported; -1: none, or
                                      // rows were followed since
    bool FFollowNewest = false;       // the window follows the newest sample
    bool FFollowAll = false;          // ... and shows all of the data (a stream)
    bool FRejectedDue = false;        // a rejected row waits to be listed
    int FListedChannels = -1;         // NoOfChan when the channel list was last rebuilt
    QTimer *FFollowTick = nullptr;    // the rates of the status bar, while rows may come
};
