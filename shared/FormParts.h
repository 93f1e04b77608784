#pragma once
// The pieces both programs' windows are built from: their fonts, bevelled panels, numeric edits,
// the pen-style list and the chart's look.

#include "platform/Types.h"

#include <QFont>
#include <QFrame>
#include <QString>

class QScrollArea;
class TComboBox;
class TKymo;
class TPBNumEdit;
class TPBSuperSpin;

// Family at a size in pixels, so that the layout does not follow the screen's resolution.
QFont PixelFont(const QString &Family, int Pixels);

// A panel with a one-pixel bevel, raised or sunken.
QFrame *BevelPanel(QWidget *Parent, QFrame::Shadow Shadow);

// A frameless area Width pixels wide that shows List and scrolls it up and down, so that a long
// channel list does not stretch the window beyond the screen.
QScrollArea *VerticalScroller(QWidget *Parent, QWidget *List, int Width);

// A spin edit, empty until a value is written; Max not above Min means no limits.
TPBSuperSpin *Spin(QWidget *Parent, int Decimals, Extended Increment, Extended Min = 0,
                   Extended Max = 0);

// A read-only display of a statistic, Width pixels wide: bold on money green, one decimal, empty
// until a value is written.
TPBNumEdit *ValueDisplay(QWidget *Parent, int Width);

// The pen styles of a limit line in their numeric order, the first one chosen.
void AddLineStyleItems(TComboBox *Box);

// The chart's margins, grid, colours and grid distances as both windows show it, with
// NoOfChan + 1 channels of DataDeep + 1 slots; the font stays the chart's own.
void SetChartLook(TKymo *Chart, int NoOfChan, int DataDeep);

// The viewer's chart as the viewer and kymo render draw it: SetChartLook with channels 0..2 and
// single-slot buffers, off-scale marks on, the viewer's font.
void SetViewerChartLook(TKymo *Chart);
