#include "render/RenderCommand.h"

#include "chart/Kymo.h"
#include "chart/core/WindowMath.h"
#include "log/ChartSink.h"
#include "log/CsvDetector.h"
#include "log/CsvImport.h"
#include "log/DataSpan.h"
#include "log/LineReader.h"
#include "log/LogImport.h"
#include "platform/Exception.h"
#include "platform/text/DateTime.h"
#include "platform/text/StrToFloat.h"
#include "shared/ChannelCommands.h"
#include "shared/FormParts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

std::optional<QSize> ParseSize(const QString &Text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(Text);
    if (!m.hasMatch())
        return std::nullopt;
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (!TKymo::PictureSizeAllowed(size.width(), size.height()))
        return std::nullopt;
    return size;
}

// "all" gives the empty list (every channel).
std::optional<std::vector<int>> ParseChannels(const QString &Text)
{
    if (Text == QLatin1String("all"))
        return std::vector<int> {};
    std::vector<int> channels;
    for (const QString &part : Text.split(u',')) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (!ok || c < 0)
            return std::nullopt;
        channels.push_back(c);
    }
    return channels;
}

// Where the import stopped, for the message: "FILE:LINE" for a row that failed, else "FILE".
QString Place(const QString &File, std::int64_t Line)
{
    return Line > 0 ? QStringLiteral("%1:%2").arg(File).arg(Line) : File;
}

// The selection the viewer's channel list gives the chart whenever it is rebuilt
// (TChannelSetup::FillChanSel): the chart's selected channel, or its last one when that is gone.
// The selected channel is drawn thicker.
void SelectAsTheChannelList(TKymo &Chart)
{
    if (Chart.NoOfChan() >= 0)
        Chart.SetSelectedChan(std::min(Chart.SelChan(), Chart.NoOfChan()));
}

// A chart that looks as the viewer's once it is built (TForm1::CreateChart and FormCreate), to
// be drawn without being shown.
void SetViewerLook(TKymo &Chart)
{
    SetViewerChartLook(&Chart);
    Chart.SetNoOfChan(0);
    SelectAsTheChannelList(Chart);
}

// Imports File into Chart as the viewer does; a message in Error when that fails.
bool Import(TKymo &Chart, const QString &File, QString &Error)
{
    TChartSink<TKymo> sink(Chart);
    sink.Clear();
    SelectAsTheChannelList(Chart);
    TLogImport import(sink);
    if (QFileInfo(File).isDir()) {
        Error = File + QStringLiteral(": is a folder, not a log file");
        return false;
    }
    try {
        import.Run(File);
    } catch (const Exception &e) {
        // A row's number names its line; any other failure only the file.
        const bool row = dynamic_cast<const EConvertError *>(&e)
            || dynamic_cast<const EOverflow *>(&e) || dynamic_cast<const EFileShrank *>(&e);
        Error
            = (row ? Place(File, import.Place().Line) : File) + QStringLiteral(": ") + e.Message();
    } catch (const std::exception &e) {
        Error = File + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    }
    if (!Error.isEmpty())
        return false;
    FitWindowToData(Chart);
    return true;
}

// A rejected row as a compiler names a line: "FILE:LINE: field N: reason", N counted from 1.
QString RejectedRowText(const QString &File, const TRejectedRow &Row)
{
    const QString field
        = Row.Column >= 0 ? QStringLiteral("field %1: ").arg(Row.Column + 1) : QString();
    return QStringLiteral("%1:%2: ").arg(File).arg(Row.Line) + field + Row.Reason;
}

void ReportCsvImport(const QString &File, const TCsvReport &Report, QTextStream &Errors)
{
    Errors << "render: " << File << ": " << Report.Summary() << Qt::endl;
    const std::size_t shown = std::min<std::size_t>(Report.RejectedRows.size(), MaxRejectedShown);
    for (std::size_t i = 0; i < shown; ++i)
        Errors << RejectedRowText(File, Report.RejectedRows[i]) << Qt::endl;
    if (Report.Rejected > 0) {
        Errors << "render: " << File << ": " << Report.Rejected << " rows rejected";
        if (static_cast<std::size_t>(Report.Rejected) > shown)
            Errors << ", the first " << shown << " listed";
        Errors << Qt::endl;
    }
}

// Imports the delimited log File into Chart with what the user chose and the rest detected.
// Answers reOk once rows were loaded, reUsage for choices that do not fit the file, else
// reImportFailed; every message goes to Errors.
int ImportCsv(TKymo &Chart, const QString &File, const TCsvChoices &Choices, QTextStream &Errors)
{
    if (QFileInfo(File).isDir()) {
        Errors << "render: " << File << ": is a folder, not a log file" << Qt::endl;
        return reImportFailed;
    }
    TChartSink<TKymo> sink(Chart);
    sink.Clear();
    SelectAsTheChannelList(Chart);
    try {
        const std::string head = TCsvDetector::ReadHead(File);
        QString error;
        const auto options = TCsvArguments::Resolve(head, Choices, error);
        if (!options) {
            Errors << "render: " << File << ": " << error << Qt::endl;
            return reUsage;
        }
        TCsvImport import(sink, *options);
        import.Run(File);
        ReportCsvImport(File, import.Report(), Errors);
        if (import.Report().Loaded == 0) {
            Errors << "render: " << File << ": no row was read, so no picture is written"
                   << Qt::endl;
            return reImportFailed;
        }
    } catch (const Exception &e) {
        Errors << "render: " << File << ": " << e.Message() << Qt::endl;
        return reImportFailed;
    }
    FitWindowToData(Chart);
    return reOk;
}

} // namespace

QString RenderUsage()
{
    return QStringLiteral(
               "usage: render FILE -o OUT.png|OUT.svg [--size WxH] [--channels 0,2|all]\n"
               "              [--from TIME] [--to TIME] [--overlay] [--log 0,2|all] [--fit "
               "window]\n"
               "       render --csv FILE [options of a delimited log] -o OUT.png|OUT.svg [as "
               "above]\n"
               "       render - [--names a,b,c] -o OUT.png|OUT.svg [as above]   (rows from "
               "standard input)\n"
               "  TIME: days since 1899-12-30 (45658.5) or YYYY-MM-DD[THH:MM[:SS]]\n"
               "  exit codes: 0 written, 1 the log cannot be read (a delimited log: no row of "
               "it),\n"
               "              2 bad arguments, 3 the picture cannot be written\n")
        + TCsvArguments::Usage();
}

std::optional<TDateTime> ParseRenderTime(const QString &Text)
{
    const QByteArray bytes = Text.toLatin1();
    if (const auto days = TryTextToFloat(bytes.constData(), bytes.constData() + bytes.size(), '.');
        days && !Text.trimmed().isEmpty()) {
        // A time beyond the double range (1e309) would give an empty picture.
        if (!std::isfinite(static_cast<TDateTime>(*days)))
            return std::nullopt;
        return static_cast<TDateTime>(*days);
    }
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = iso.match(Text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto date
        = TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const auto time
        = TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 0);
    if (!date || !time)
        return std::nullopt;
    return *date < 0 ? *date - *time : *date + *time;
}

namespace {

bool IsValueOption(const QString &Name)
{
    static const QStringList names
        = {"-o", "--size", "--channels", "--from", "--to", "--log", "--fit", "--names"};
    return names.contains(Name);
}

// Stores the value of the option Name; false with a message in Error when it is not one.
bool TakeValue(const QString &Name, const QString &Value, TRenderOptions &o, QString &Error)
{
    if (Name == QLatin1String("-o")) {
        o.Output = Value;
    } else if (Name == QLatin1String("--names")) {
        o.Names = Value.split(u',');
    } else if (Name == QLatin1String("--size")) {
        const auto size = ParseSize(Value);
        if (!size) {
            Error = QStringLiteral("bad size '%1' (WIDTHxHEIGHT, e.g. 1200x600; at most %2 a side "
                                   "and %3 pixels)")
                        .arg(Value)
                        .arg(TKymo::MaxPictureSide)
                        .arg(TKymo::MaxPicturePixels);
            return false;
        }
        o.Size = *size;
    } else if (Name == QLatin1String("--channels") || Name == QLatin1String("--log")) {
        const auto channels = ParseChannels(Value);
        if (!channels) {
            Error
                = QStringLiteral("bad channel list '%1' for %2 (e.g. 0,2 or all)").arg(Value, Name);
            return false;
        }
        (Name == QLatin1String("--log") ? o.LogChannels : o.Channels) = *channels;
        o.LogScale = o.LogScale || Name == QLatin1String("--log");
    } else if (Name == QLatin1String("--fit")) {
        if (Value != QLatin1String("window")) {
            Error = QStringLiteral("bad --fit '%1' (window)").arg(Value);
            return false;
        }
        o.FitWindow = true;
    } else {
        const auto t = ParseRenderTime(Value);
        if (!t) {
            Error = QStringLiteral("bad time '%1'").arg(Value);
            return false;
        }
        (Name == QLatin1String("--from") ? o.From : o.To) = *t;
    }
    return true;
}

} // namespace

std::optional<TRenderOptions> ParseRenderOptions(const QStringList &Arguments, QString &Error)
{
    TRenderOptions o;
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString &a = Arguments[i];
        const TCsvArguments::TTaken csv = o.Csv.Take(Arguments, i);
        if (csv == TCsvArguments::tkFailed) {
            Error = o.Csv.Error();
            return std::nullopt;
        }
        if (csv == TCsvArguments::tkTaken)
            continue;
        if (IsValueOption(a)) {
            if (i + 1 >= Arguments.size()) {
                Error = QStringLiteral("%1 needs a value").arg(a);
                return std::nullopt;
            }
            if (!TakeValue(a, Arguments[++i], o, Error))
                return std::nullopt;
        } else if (a == QLatin1String("--overlay")) {
            o.Overlay = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            Error = QStringLiteral("unknown option '%1'").arg(a);
            return std::nullopt;
        } else if (o.Input.isEmpty()) {
            o.Input = a;
        } else {
            Error = QStringLiteral("more than one log file given");
            return std::nullopt;
        }
    }
    if (!o.Csv.Check()) {
        Error = o.Csv.Error();
        return std::nullopt;
    }
    if (o.Csv.Given()) {
        if (!o.Input.isEmpty()) {
            Error = QStringLiteral("a log given twice: '%1' and --csv '%2'")
                        .arg(o.Input, o.Csv.File());
            return std::nullopt;
        }
        o.Input = o.Csv.File();
    }
    if (o.Input.isEmpty() || o.Output.isEmpty()) {
        Error = o.Input.isEmpty() ? QStringLiteral("no log file given")
                                  : QStringLiteral("no picture file given (-o OUT.png)");
        return std::nullopt;
    }
    if (!o.Names.isEmpty() && o.Input != QLatin1String("-")) {
        Error = QStringLiteral("--names is for standard input ('-')");
        return std::nullopt;
    }
    if (o.From && o.To && !(*o.From < *o.To)) {
        Error = QStringLiteral("--from must lie before --to");
        return std::nullopt;
    }
    return o;
}

void EnableChannels(TKymo &Chart, const std::vector<int> &Channels)
{
    // One render for all flags: a render per flag made a log of many channels quadratic.
    Chart.BeginUpdate();
    for (int c = 0; c <= Chart.NoOfChan(); ++c)
        Chart.SetChanEnabled(
            c,
            Channels.empty() || std::find(Channels.begin(), Channels.end(), c) != Channels.end());
    Chart.EndUpdate();
}

// As the viewer's import ends (TForm1::CleanUpAtEndOfInput); a log of one instant, which the
// viewer leaves where it was, is centred as Fit all centres it, so that the picture shows it.
void FitWindowToData(TKymo &Chart)
{
    if (Chart.NoOfChan() < 0 || Chart.GetChanLastIdx(0) < 0)
        return;
    const TDataSpan times = DataSpan(Chart);
    if (times.First < times.Last) {
        Chart.SetWindow(times.First, times.Last);
    } else {
        const TTimeWindow now {Chart.StartTime(), Chart.EndTime(), Chart.Duration()};
        if (const auto w = WindowMath::FitAll(now, times.First, times.Last))
            Chart.SetWindow(w->Start, w->End);
    }
    SelectAsTheChannelList(Chart);
}

namespace {

// Whether a sample of Chan lies from From to To (ends included): by bisection while its times
// are in order, else by a look at each.
bool AnySampleIn(const TKymo &Chart, int Chan, Extended From, Extended To)
{
    const int last = Chart.GetChanLastIdx(Chan);
    const auto time = [&](int slot) { return Chart.GetChanSample(Chan, slot).Time; };
    if (Chart.ChanTimesNonDecreasing(Chan)) {
        const auto all = std::views::iota(0, last + 1);
        const auto first = std::ranges::partition_point(all, [&](int s) { return time(s) < From; });
        return first != all.end() && time(*first) <= To;
    }
    for (int slot = 0; slot <= last; ++slot)
        if (time(slot) >= From && time(slot) <= To)
            return true;
    return false;
}

// A picture of an empty grid is no error, but the user should hear why it is empty.
void WarnOfAnEmptyWindow(const TKymo &Chart, QTextStream &Errors)
{
    for (int c = 0; c <= Chart.NoOfChan(); ++c)
        if (Chart.GetChanEnabled(c) && AnySampleIn(Chart, c, Chart.StartTime(), Chart.EndTime()))
            return;
    const auto text = [](Extended t) { return DateTimeToStr(static_cast<TDateTime>(t)); };
    Errors << "render: warning: no sample lies in the window from " << text(Chart.StartTime())
           << " to " << text(Chart.EndTime());
    if (Chart.NoOfChan() >= 0 && Chart.GetChanLastIdx(0) >= 0) {
        const TDataSpan times = DataSpan(Chart);
        Errors << "; the data runs from " << text(times.First) << " to " << text(times.Last);
    } else {
        Errors << "; the log holds no data";
    }
    Errors << Qt::endl;
}

// Whether every channel of Channels is one of Chart's; else a message naming the first that is
// not.
bool HasChannels(const TKymo &Chart, const std::vector<int> &Channels, const QString &Input,
                 QTextStream &Errors)
{
    for (int c : Channels)
        if (c > Chart.NoOfChan()) {
            Errors << "render: " << Input << " has no channel " << c << " (channels 0.."
                   << Chart.NoOfChan() << ")" << Qt::endl;
            return false;
        }
    return true;
}

// Channels (all when empty) on a log scale; one whose scale cannot take it is drawn linear and
// said so. False for a channel the log lacks.
bool SetLogScales(TKymo &Chart, const std::vector<int> &Channels, const QString &Input,
                  QTextStream &Errors)
{
    if (!HasChannels(Chart, Channels, Input, Errors))
        return false;
    for (int c = 0; c <= Chart.NoOfChan(); ++c) {
        if (!Channels.empty() && std::find(Channels.begin(), Channels.end(), c) == Channels.end())
            continue;
        Chart.SetChanLogScale(c, true);
        if (const QString problem = Chart.ChanLogScaleProblem(c); !problem.isEmpty())
            Errors << "render: warning: channel " << c << " is drawn linear: " << problem
                   << Qt::endl;
    }
    return true;
}

} // namespace

void ShowSeveralChannels(TKymo &Chart, bool Overlay)
{
    int drawn = 0;
    for (int c = 0; c <= Chart.NoOfChan(); ++c)
        drawn += Chart.GetChanEnabled(c);
    if (drawn < 2)
        return;
    Chart.BeginUpdate();
    Chart.ApplyPalette();
    Chart.SetLanes(!Overlay);
    Chart.SetLegend(Overlay);
    Chart.SetValueAxes(Overlay ? vaEnabled : vaSelected);
    Chart.EndUpdate();
}

int RunRender(const TRenderOptions &Options, QTextStream &Errors)
{
    TKymo chart;
    SetViewerLook(chart);
    if (Options.Csv.Given()) {
        if (const int code = ImportCsv(chart, Options.Input, Options.Csv.Choices(), Errors);
            code != reOk)
            return code;
    } else if (Options.Input == QLatin1String("-")) {
        if (QString error; !ImportStream(chart, 0, Options.Names, error, Errors)) {
            Errors << "render: " << error << Qt::endl;
            return reImportFailed;
        }
    } else if (QString error; !Import(chart, Options.Input, error)) {
        Errors << "render: " << error << Qt::endl;
        return reImportFailed;
    }
    if (!HasChannels(chart, Options.Channels, Options.Input, Errors))
        return reUsage;
    EnableChannels(chart, Options.Channels);
    if (Options.From || Options.To) {
        const Extended from = Options.From ? *Options.From : chart.GetFirstTime();
        const Extended to = Options.To ? *Options.To : chart.GetLastTime();
        if (!(from < to)) {
            Errors << "render: the window from " << DateTimeToStr(static_cast<TDateTime>(from))
                   << " to " << DateTimeToStr(static_cast<TDateTime>(to)) << " is empty"
                   << Qt::endl;
            return reUsage;
        }
        chart.SetWindow(from, to);
    }
    WarnOfAnEmptyWindow(chart, Errors);
    if (Options.FitWindow)
        FitEnabledScalesToWindow(chart);
    if (Options.LogScale && !SetLogScales(chart, Options.LogChannels, Options.Input, Errors))
        return reUsage;
    ShowSeveralChannels(chart, Options.Overlay);
    try {
        chart.SavePicture(Options.Output, Options.Size.width(), Options.Size.height());
    } catch (const Exception &e) {
        Errors << "render: " << e.Message() << Qt::endl;
        return reWriteFailed;
    }
    return reOk;
}

int RenderCommand(const QStringList &Arguments, QTextStream &Errors)
{
    if (Arguments.contains(QLatin1String("-h")) || Arguments.contains(QLatin1String("--help"))) {
        Errors << RenderUsage();
        return reOk;
    }
    QString error;
    const auto options = ParseRenderOptions(Arguments, error);
    if (!options) {
        Errors << "render: " << error << "\n" << RenderUsage();
        Errors.flush();
        return reUsage;
    }
    // Whatever else goes wrong (building the chart, say) ends the command with its message rather
    // than an abort.
    try {
        return RunRender(*options, Errors);
    } catch (const Exception &e) {
        Errors << "render: " << e.Message() << Qt::endl;
    } catch (const std::exception &e) {
        Errors << "render: " << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    return reImportFailed;
}
