// TKymo_Demo1: the data-log viewer. Started with a file name, it imports that file at once;
// started with "--csv FILE" and the options of a delimited log, it imports that log as they say
// and detects the rest, without its dialog. "--screenshot OUT.png" saves the window once the
// import has ended, then exits.
#include "demo1/TKymo_Demo1_Unit1.h"
#include "platform/app/Application.h"
#include "shared/CsvArguments.h"
#include "shared/DemoStart.h"

#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    arguments = WithoutScreenshot(arguments);
    TCsvArguments csv;
    if (arguments.contains(QLatin1String("--csv")) && !csv.TakeAll(arguments)) {
        std::fprintf(stderr,
                     "TKymo_Demo1: %s\nusage: TKymo_Demo1 [FILE | --csv FILE [options]] "
                     "[--screenshot OUT.png]\n%s",
                     qUtf8Printable(csv.Error()), qUtf8Printable(TCsvArguments::Usage()));
        return 2;
    }
    const auto shown = [&csv](TForm1 &form) {
        // The caption shows the file's path whole.
        if (csv.Given()) {
            const QString file = QFileInfo(csv.File()).absoluteFilePath();
            QTimer::singleShot(0, &form, [&form, &csv, file] {
                Guarded([&] { form.ImportCsv(file, csv.Choices()); });
            });
            return;
        }
        const QStringList args = WithoutScreenshot(QApplication::arguments());
        if (args.size() < 2)
            return;
        const QString file = QFileInfo(args.at(1)).absoluteFilePath();
        QTimer::singleShot(0, &form, [&form, file] { Guarded([&] { form.ImportFile(file); }); });
    };
    return RunDemo<TForm1>(argc, argv, shown, [](TForm1 &form) { return !form.Importing(); });
}
