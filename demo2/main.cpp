// TKymo_Demo_2: the live demo. Samples a generator per channel into the chart until the window
// closes.
#include "demo2/TKymo_Demo2_Unit1.h"
#include "shared/TKymo_Demo_About_Unit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TForm_Demo2 form;
    TForm_About about(&form);
    form.Form_About = &about;
    form.show();
    return QApplication::exec();
}
