// TKymo_Demo1: the data-log viewer. Started with a file name, it imports that file at once.
#include "demo1/TKymo_Demo1_Unit1.h"
#include "platform/Application.h"
#include "shared/TKymo_Demo_About_Unit.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TForm1 form;
    TForm_About about(&form);
    form.Form_About = &about;
    form.show();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        const QString file = QFileInfo(args.at(1)).absoluteFilePath(); // the caption shows it whole
        QTimer::singleShot(0, &form, [&form, file] { Guarded([&] { form.ImportFile(file); }); });
    }
    return QApplication::exec();
}
