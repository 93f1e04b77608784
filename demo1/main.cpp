// TKymo_Demo1: the data-log viewer. Started with a file name, it imports that file at once;
// with "--follow FILE" it imports the file and follows it as it grows; with "-" or "--udp PORT"
// it shows rows as they arrive on standard input or in datagrams; with "--csv FILE" and the
// options of a delimited log, it imports that log as they say and detects the rest, without its
// dialog (ViewerArguments.h). "--screenshot OUT.png" saves the window once the import has
// ended (standard input: once it ended), then exits.
#include "demo1/TKymo_Demo1_Unit1.h"
#include "demo1/ViewerArguments.h"
#include "platform/app/Application.h"
#include "shared/DemoStart.h"
#include "shared/MemoryBound.h"

#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// What the window does first, once shown.
void Start(TForm1 &Form, const TViewerArguments &Arguments)
{
    // The caption shows the file's path whole.
    const QString file = QFileInfo(Arguments.File).absoluteFilePath();
    switch (Arguments.Source) {
    case TViewerArguments::vsFile:
        Form.ImportFile(file);
        break;
    case TViewerArguments::vsFollow:
        Form.FollowFile(file);
        break;
    case TViewerArguments::vsCsv:
        Form.ImportCsv(file, Arguments.Csv.Choices());
        if (Arguments.FollowCsv && Form.CsvReport())
            Form.FollowClick(nullptr);
        break;
    case TViewerArguments::vsStdin:
        Form.SetStreamCsv(Arguments.StreamCsv);
        Form.ReadStream(Arguments.Names);
        break;
    case TViewerArguments::vsUdp:
        Form.SetStreamCsv(Arguments.StreamCsv);
        Form.ListenUdp(Arguments.Port, Arguments.Address, Arguments.Names);
        break;
    case TViewerArguments::vsNone:
        break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TViewerArguments parsed;
    if (QString error; !parsed.Parse(WithoutScreenshot(arguments), error)) {
        std::fprintf(stderr, "TKymo_Demo1: %s\n%s", qUtf8Printable(error),
                     qUtf8Printable(TViewerArguments::Usage()));
        return 2;
    }
    const auto shown = [&parsed](TForm1 &form) {
        form.SetMemoryBound(MemoryBound(parsed.Memory));
        QTimer::singleShot(0, &form, [&form, &parsed] { Guarded([&] { Start(form, parsed); }); });
    };
    // A picture of standard input shows all that it held; one of a followed log or of UDP what
    // came before the settling time ran out.
    const auto ready = [&parsed](TForm1 &form) {
        return !form.Importing()
            && (parsed.Source != TViewerArguments::vsStdin || !form.Following());
    };
    return RunDemo<TForm1>(argc, argv, shown, ready);
}
