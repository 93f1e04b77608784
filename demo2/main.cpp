// TKymo_Demo_2: the live demo. Samples a generator per channel into the chart until the window
// closes.
#include "demo2/TKymo_Demo2_Unit1.h"
#include "shared/DemoStart.h"

int main(int argc, char **argv)
{
    return RunDemo<TForm_Demo2>(argc, argv);
}
