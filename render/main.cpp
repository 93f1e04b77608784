// kymo_render: a data log to a picture without a display (Qt's offscreen platform).
#include "render/RenderCommand.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // Nothing is shown: the same pictures with or without a desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream errors(stderr);
    const int code = RenderCommand(QApplication::arguments().mid(1), errors);
    errors.flush();
    return code;
}
