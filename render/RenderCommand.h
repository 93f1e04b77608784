#pragma once
// The headless render: a data log imported as the viewer imports it, into a chart that looks as
// the viewer's and is never shown, and written as a picture, PNG or SVG.
//
//   kymo_render FILE -o OUT.png|OUT.svg [--size WxH] [--channels 0,2|all] [--from TIME] [--to TIME]
//               [--overlay] [--log 0,2|all] [--fit window]
//   kymo_render --csv FILE [CSV options] -o OUT.png ... (a delimited log; see CsvArguments.h)
//   kymo_render - [--names a,b,c] -o OUT.png ...  (the semicolon rows standard input held when
//               it closed; its first line names the channels unless --names does)
//
// TIME is a day number (days since 1899-12-30, decimal point) or a date and time written
// YYYY-MM-DD[THH:MM[:SS]] (a blank may stand for the T). Every channel is drawn unless
// --channels names some; the scales are those the import sets (--fit window: the drawn
// window's extremes); the window runs over the whole data unless --from or --to moves an end.
// Several channels get distinct colours and a lane each (--overlay: one plot with a legend).
// A delimited log's rows that cannot be read are left out and listed on the error stream; the
// command fails only when no row is left.

#include "platform/Types.h"
#include "shared/CsvArguments.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QTextStream;
class TKymo;

// Exit codes of the command.
enum TRenderExit {
    reOk = 0,           // the picture was written
    reImportFailed = 1, // the log could not be read (or another error); nothing was written
    reUsage = 2,        // bad arguments
    reWriteFailed = 3   // the picture could not be written; nothing was left under its name
};

struct TRenderOptions
{
    QString Input;
    QString Output;
    QSize Size {1200, 600};
    std::vector<int> Channels; // empty: all
    std::optional<TDateTime> From;
    std::optional<TDateTime> To;
    bool Overlay = false;         // several channels in one plot with a legend
    bool LogScale = false;        // LogChannels on a log scale
    std::vector<int> LogChannels; // empty: all
    bool FitWindow = false;       // value scales fitted to the drawn window
    TCsvArguments Csv;            // Input is a delimited log when Csv.Given()
    QStringList Names;            // the channels of standard input ("-") given up front
};

// The rows the descriptor Fd holds up to its end, header first unless Names are given, into
// Chart as the import of a file puts them, the buffers growing with them (within a quarter of
// the machine's memory); a message in Error when no row could be stored or reading failed.
// Rejected rows are listed on Errors as a delimited log's are.
bool ImportStream(TKymo &Chart, int Fd, const QStringList &Names, QString &Error,
                  QTextStream &Errors);

// Parses the arguments after the program's name; nothing with a message in Error when they are
// not understood (a delimited log's options among them).
std::optional<TRenderOptions> ParseRenderOptions(const QStringList &Arguments, QString &Error);

// A day number or an ISO date and time (see above) as a TDateTime; nothing when it is neither.
std::optional<TDateTime> ParseRenderTime(const QString &Text);

// Switches on Channels of Chart (every channel when empty) and the others off, rendering once.
void EnableChannels(TKymo &Chart, const std::vector<int> &Channels);

// The window over the whole data of Chart, its ends the first and the last time exactly; data
// of one instant centred in a window of Chart's duration. Unchanged without samples.
void FitWindowToData(TKymo &Chart);

// Where Chart draws more than one channel: colours that tell them apart, and a lane for each
// channel, or with Overlay one plot with a value axis for each channel and a legend that names
// them.
void ShowSeveralChannels(TKymo &Chart, bool Overlay);

// Imports, draws and writes as Options say; messages go to Errors. Answers a TRenderExit.
// After a delimited log's import Errors gets the import's summary, the first MaxRejectedShown
// rejected rows ("FILE:LINE: field N: reason", N counted from 1) and how many were rejected.
int RunRender(const TRenderOptions &Options, QTextStream &Errors);

constexpr int MaxRejectedShown = 20;

// The whole command: parse, then run. Needs a QApplication.
int RenderCommand(const QStringList &Arguments, QTextStream &Errors);

// How the command is called.
QString RenderUsage();
