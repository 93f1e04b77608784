/*
 * Parses the live demo's options in one pass that stops at the first error. Take starts from the
 * defaults, so an object can be used again, and walks the list by index because ValueOf moves that
 * index over a value. Whether --address and --names suit the source is settled after the pass, so
 * the options may come in any order. Arguments it does not know are skipped without a message.
 */
#include "demo2/LiveArguments.h"

namespace {

// The value after option Name at I, which moves past it; empty with Error set when missing.
QString ValueOf(const QStringList &arguments, qsizetype &i, QString &error)
{
    // A following option is not taken for the value: "--udp --names a,b" reports that --udp needs
    // a value.
    if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(QLatin1String("--"))) {
        error = QStringLiteral("%1 needs a value").arg(arguments.at(i));
        return {};
    }
    return arguments.at(++i);
}

} // namespace

bool TLiveArguments::Take(const QStringList &Arguments)
{
    *this = {};
    bool addressGiven = false;
    bool namesGiven = false;
    for (qsizetype i = 0; i < Arguments.size() && Error.isEmpty(); ++i) {
        const QString &option = Arguments.at(i);
        if (option == QLatin1String("--stdin") || option == QLatin1String("--udp")) {
            // After the first source option Source is no longer Generator, so the same option
            // given twice is refused as well.
            if (Source != TLiveSource::Generator) {
                Error = QStringLiteral("--stdin and --udp exclude each other");
                break;
            }
            Source = option == QLatin1String("--stdin") ? TLiveSource::Stdin : TLiveSource::Udp;
            if (Source == TLiveSource::Stdin)
                continue;
            const QString text = ValueOf(Arguments, i, Error);
            bool ok = false;
            const uint port = text.toUInt(&ok);
            // A missing value has set Error already, and that message is kept. The range is tested
            // before the cast below, which would turn 65536 into 0.
            if (Error.isEmpty() && (!ok || port < 1 || port > 65535))
                Error = QStringLiteral("--udp: '%1' is no port (1 to 65535)").arg(text);
            Port = static_cast<quint16>(port);
        } else if (option == QLatin1String("--address")) {
            const QString text = ValueOf(Arguments, i, Error);
            addressGiven = true;
            if (Error.isEmpty() && !Address.setAddress(text))
                Error = QStringLiteral("--address: '%1' is no IP address").arg(text);
        } else if (option == QLatin1String("--names")) {
            const QString text = ValueOf(Arguments, i, Error);
            namesGiven = true;
            // The split keeps empty parts, so "a,,b" gives an empty name, which the test below
            // refuses.
            Names = text.split(u',');
            if (Error.isEmpty() && Names.contains(QString()))
                Error = QStringLiteral("--names: '%1' leaves a channel without a name").arg(text);
        }
    }
    if (Error.isEmpty() && addressGiven && Source != TLiveSource::Udp)
        Error = QStringLiteral("--address goes with --udp");
    if (Error.isEmpty() && namesGiven && Source == TLiveSource::Generator)
        Error = QStringLiteral("--names goes with --stdin or --udp");
    return Error.isEmpty();
}

QString TLiveArguments::Usage()
{
    return QStringLiteral(
        "  --stdin                  rows from standard input instead of the generators\n"
        "  --udp PORT [--address A] rows from UDP datagrams (on the loopback unless A)\n"
        "  --names a,b,c            the channels' names; the rows come without a header\n");
}
