// TKymo_Demo1: the data-log viewer. Started with a file name, it imports that file at once.
// "--screenshot OUT.png" saves the window once the import has ended, then exits.
#include "demo1/TKymo_Demo1_Unit1.h"
#include "platform/app/Application.h"
#include "shared/DemoStart.h"

#include <QFileInfo>
#include <QTimer>

int main(int argc, char **argv)
{
    const auto shown = [](TForm1 &form) {
        const QStringList args = WithoutScreenshot(QApplication::arguments());
        if (args.size() < 2)
            return;
        const QString file = QFileInfo(args.at(1)).absoluteFilePath(); // the caption shows it whole
        QTimer::singleShot(0, &form, [&form, file] { Guarded([&] { form.ImportFile(file); }); });
    };
    return RunDemo<TForm1>(argc, argv, shown, [](TForm1 &form) { return !form.Importing(); });
}
