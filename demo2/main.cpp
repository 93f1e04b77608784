// TKymo_Demo_2: the live demo. Samples a generator per channel into the chart until the window
// closes; with "--stdin" or "--udp PORT" the chart shows rows from outside instead
// (LiveArguments.h).
// "--screenshot OUT.png" saves the window after a few seconds, then exits.
#include "demo2/LiveArguments.h"
#include "demo2/TKymo_Demo2_Unit1.h"
#include "platform/Exception.h"
#include "shared/DemoStart.h"
#include "shared/Screenshot.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TLiveArguments live;
    if (!live.Take(WithoutScreenshot(arguments))) {
        std::fprintf(stderr,
                     "TKymo_Demo_2: %s\nusage: TKymo_Demo_2 [--stdin | --udp PORT [--address A]] "
                     "[--names a,b,c] [--screenshot OUT.png]\n%s",
                     qUtf8Printable(live.Error), qUtf8Printable(TLiveArguments::Usage()));
        return 2;
    }
    const auto shown = [&live](TForm_Demo2 &form) {
        if (live.Source == TLiveSource::Generator)
            return;
        try {
            form.StartLive(live);
        } catch (const Exception &e) {
            std::fprintf(stderr, "TKymo_Demo_2: %s\n", qUtf8Printable(e.Message()));
            QTimer::singleShot(0, &form, [] { QApplication::exit(2); });
        }
    };
    // Long enough for the auto update (every 2 s) to have moved the window onto fresh samples.
    constexpr int LiveMs = 4500;
    return RunDemo<TForm_Demo2>(argc, argv, shown, {}, LiveMs);
}
