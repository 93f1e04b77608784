/*
 * Runs a program unattended for one picture of its window. PrepareScreenshotPlatform has to come
 * before the application object, ScheduleScreenshot once the window exists; its timer then needs a
 * running event loop, which it ends with the exit code.
 */
#include "shared/Screenshot.h"

#include "platform/app/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr char Option[] = "--screenshot";

} // namespace

QString ScreenshotFile(const QStringList &Arguments)
{
    const qsizetype i = Arguments.indexOf(QLatin1String(Option));
    return i >= 0 && i + 1 < Arguments.size() ? Arguments.at(i + 1) : QString();
}

QStringList WithoutScreenshot(const QStringList &Arguments)
{
    QStringList rest = Arguments;
    const qsizetype i = rest.indexOf(QLatin1String(Option));
    // When the option is the last argument there is no file to drop: with 3 arguments and i = 2,
    // min(2, 1) removes one entry.
    if (i >= 0)
        rest.remove(i, std::min<qsizetype>(2, rest.size() - i));
    return rest;
}

void PrepareScreenshotPlatform(int argc, char **argv)
{
    // Works on the raw argv because Qt reads the variable while the application object is being
    // constructed.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], Option) == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
}

void ScheduleScreenshot(QWidget *Window, const QString &File, std::function<bool()> Ready,
                        int SettleMs)
{
    // No one is there to close an error box: the message goes to stderr and the run fails.
    auto failed = std::make_shared<bool>(false);
    SetErrorBoxHook([failed](const QString &Caption, const QString &Message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(Caption), qPrintable(Message));
        *failed = true;
    });
    auto *poll = new QTimer(Window);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, Window, [=] {
        // Ready is not asked before SettleMs have passed, then at each tick until it answers true.
        if (clock->elapsed() < SettleMs || !Ready())
            return;
        // Stopped first, so that no later tick takes a second picture.
        poll->stop();
        const bool saved = Window->grab().save(File);
        if (!saved)
            std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(File));
        SetErrorBoxHook({});
        QCoreApplication::exit(saved && !*failed ? 0 : 1);
    });
    poll->start();
}
