/*
 * Turns the command line into one source and its settings. Parse walks the arguments once,
 * offering each to Csv first and then matching the viewer's own options; the checks of what goes
 * together wait until after the loop, since options may come in any order. TakeStreamCsv then
 * handles delimited options meant for a stream, and TakeCsv the other cases. Parse does not reset
 * the fields, so it expects a fresh object: a source left from an earlier call would count as
 * already given.
 */
#include "demo1/ViewerArguments.h"

#include "log/CsvDetector.h"

namespace {

// Returns false in every case, so that a caller can set the text and leave in one statement.
bool Fail(QString &Error, const QString &Text)
{
    Error = Text;
    return false;
}

} // namespace

QString TViewerArguments::Usage()
{
    return QStringLiteral(
               "usage: TKymo_Demo1 [FILE | --follow FILE | - | --udp PORT [--address A]\n"
               "                   | --csv FILE [--follow]] [options] [--names a,b,c]\n"
               "                   [--memory SIZE] [--screenshot OUT.png]\n"
               "  -            rows from standard input; --udp: from datagrams (loopback)\n"
               "  - or --udp with --sep, --decimal and --time-format: delimited rows under a\n"
               "               header (columns by number)\n"
               "  --names      the channels of a stream whose first line is no header\n"
               "  --memory     bound of the buffers of rows that keep coming (512M, 2G)\n")
        + TCsvArguments::Usage();
}

bool TViewerArguments::Parse(const QStringList &Arguments, QString &Error)
{
    // Claims the single source. A second one is refused even when it repeats the first: "a.log
    // b.log" fails at b.log, and the message names that argument.
    const auto setSource = [&](TSource Given, const QString &Name) {
        if (Source != vsNone)
            return Fail(Error, QStringLiteral("more than one source given ('%1')").arg(Name));
        Source = Given;
        return true;
    };
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString &a = Arguments[i];
        // Csv sees each argument before the tests below, so an option it takes never reaches them.
        const TCsvArguments::TTaken taken = Csv.Take(Arguments, i);
        if (taken == TCsvArguments::tkFailed)
            return Fail(Error, Csv.Error());
        if (taken == TCsvArguments::tkTaken)
            continue;
        // This check is what lets the branches below read Arguments[++i] without testing the
        // range. --follow is left out because its value is optional.
        static const QStringList valued = {"--udp", "--address", "--names", "--memory"};
        if (valued.contains(a) && i + 1 >= Arguments.size())
            return Fail(Error, QStringLiteral("%1 needs a value").arg(a));
        const bool last = i + 1 >= Arguments.size();
        // --follow is a mere flag when it comes last or another "--" option comes next, as in
        // "--csv a.csv --follow"; in "--follow a.log" it takes the file and becomes the source.
        if (a == QLatin1String("--follow")
            && (last || Arguments[i + 1].startsWith(QLatin1String("--")))) {
            FollowCsv = true; // with --csv FILE: the file is --csv's
        } else if (a == QLatin1String("--follow")) {
            if (!setSource(vsFollow, a))
                return false;
            File = Arguments[++i];
        } else if (a == QLatin1String("--udp")) {
            bool ok = false;
            const uint port = Arguments[++i].toUInt(&ok);
            // The range is tested before the cast to 16 bits, which would otherwise turn 70000
            // into port 4464. Text that is no number, or a negative one, already leaves ok false.
            if (!ok || port > 65535)
                return Fail(Error, QStringLiteral("bad UDP port '%1'").arg(Arguments[i]));
            if (!setSource(vsUdp, a))
                return false;
            Port = static_cast<quint16>(port);
        } else if (a == QLatin1String("--address")) {
            if (!Address.setAddress(Arguments[++i]))
                return Fail(Error, QStringLiteral("bad address '%1'").arg(Arguments[i]));
        } else if (a == QLatin1String("--names")) {
            // Empty parts are kept: "a,,c" gives three names, the middle one empty.
            Names = Arguments[++i].split(u',');
        } else if (a == QLatin1String("--memory")) {
            Memory = ParseMemorySize(Arguments[++i]);
            if (!Memory)
                return Fail(
                    Error,
                    QStringLiteral("bad size '%1' for --memory (e.g. 512M, 2G)").arg(Arguments[i]));
        } else if (a == QLatin1String("-")) {
            // The lone "-" has to be matched before the test for a leading '-', which would reject
            // it as an unknown option.
            if (!setSource(vsStdin, a))
                return false;
        } else if (a.startsWith(u'-')) {
            return Fail(Error, QStringLiteral("unknown option '%1'").arg(a));
        } else {
            if (!setSource(vsFile, a))
                return false;
            File = a;
        }
    }
    // Delimited options beside a stream and without --csv describe the stream's records. A stream
    // without such options goes to TakeCsv, which has nothing to do for it; a stream together with
    // --csv goes there too and is refused.
    if ((Source == vsStdin || Source == vsUdp) && Csv.AnyChoice() && !Csv.Given()) {
        if (!TakeStreamCsv(Error))
            return false;
    } else if (!TakeCsv(Error)) {
        return false;
    }
    if (Source != vsStdin && Source != vsUdp && !Names.isEmpty())
        return Fail(Error, QStringLiteral("--names is for a stream ('-' or --udp)"));
    if (Source != vsUdp && Address != QHostAddress(QHostAddress::LocalHost))
        return Fail(Error, QStringLiteral("--address is for --udp"));
    return true;
}

// --csv FILE, and --follow with or after it.
bool TViewerArguments::TakeCsv(QString &Error)
{
    if (!Csv.Check())
        return Fail(Error, Csv.Error());
    // Without --csv nothing changes here, but a --follow that was read as a flag has no file to
    // apply to and fails.
    if (!Csv.Given())
        return !FollowCsv || Fail(Error, QStringLiteral("--follow needs a value"));
    // "--csv a.csv --follow a.csv" names one file twice and means the same as the flag. The names
    // are compared as text, so another spelling of the same path counts as a second source.
    if (Source == vsFollow && File == Csv.File())
        FollowCsv = true;
    else if (Source != vsNone)
        return Fail(Error,
                    QStringLiteral("a delimited log is imported alone: no other file "
                                   "and no stream goes with it"));
    Source = vsCsv;
    File = Csv.File();
    return true;
}

// The options of a stream's delimited records, which cannot be detected from a file.
bool TViewerArguments::TakeStreamCsv(QString &Error)
{
    // All three are required, because no file exists from which a missing one could be detected.
    const TCsvChoices &c = Csv.Choices();
    if (!c.Separator || !c.DecimalMark || !c.TimeFormat)
        return Fail(Error,
                    QStringLiteral("delimited rows of a stream need --sep, --decimal and "
                                   "--time-format"));
    if (c.HeaderRow == false)
        return Fail(Error, QStringLiteral("delimited rows of a stream need their header"));
    if (!Names.isEmpty())
        return Fail(Error,
                    QStringLiteral("the header of delimited rows names their channels "
                                   "(no --names)"));
    TCsvProposal defaults; // what is not given: the usual, as a file without a header says
    QString why;
    // The choices are resolved against a default proposal instead of a detected one. On failure
    // StreamCsv stays empty and the reason in why is passed on.
    StreamCsv = TCsvArguments::Resolve({}, defaults, c, why);
    if (!StreamCsv)
        return Fail(Error, why + QStringLiteral(" (a stream's columns are given by number)"));
    return true;
}
