// TKymo_Demo_2: the live demo. Samples a generator per channel into the chart until the window
// closes. "--screenshot OUT.png" saves the window after a few seconds of sampling, then exits.
#include "demo2/TKymo_Demo2_Unit1.h"
#include "shared/DemoStart.h"

int main(int argc, char **argv)
{
    // Long enough for the auto update (every 2 s) to have moved the window onto fresh samples.
    constexpr int LiveMs = 4500;
    return RunDemo<TForm_Demo2>(argc, argv, {}, {}, LiveMs);
}
