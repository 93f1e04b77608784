/*
 * Builds the controls and the chart settings that forms have in common. The functions that create
 * a widget give it to Parent, which owns it, and return it for the caller to place and connect.
 */
#include "shared/FormParts.h"

#include "chart/Kymo.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"

#include <QScrollArea>

QFont PixelFont(const QString &Family, int Pixels)
{
    QFont f(Family);
    // A size in pixels, unlike one in points, does not change with the screen's resolution
    // setting.
    f.setPixelSize(Pixels);
    return f;
}

QFrame *BevelPanel(QWidget *Parent, QFrame::Shadow Shadow)
{
    auto *panel = new QFrame(Parent);
    panel->setFrameStyle(QFrame::Panel | Shadow);
    return panel;
}

QScrollArea *VerticalScroller(QWidget *Parent, QWidget *List, int Width)
{
    auto *area = new QScrollArea(Parent);
    area->setFixedWidth(Width);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the area fit List to its own width; without this List would keep its own size and, with
    // no horizontal bar, could be cut off.
    area->setWidgetResizable(true);
    // The area takes ownership of List from here on.
    area->setWidget(List);
    return area;
}

TPBSuperSpin *Spin(QWidget *Parent, int Decimals, Extended Increment, Extended Min, Extended Max)
{
    auto *spin = new TPBSuperSpin(Parent);
    spin->SetDecimals(Decimals);
    spin->SetIncrement(Increment);
    spin->SetMinValue(Min);
    spin->SetMaxValue(Max);
    return spin;
}

TPBNumEdit *ValueDisplay(QWidget *Parent, int Width)
{
    auto *display = new TPBNumEdit(Parent);
    display->SetDecimals(1);
    // font() gives a copy to change, so it has to be set again to take effect.
    QFont bold = display->font();
    bold.setBold(true);
    display->setFont(bold);
    display->SetDisabledColor(clMoneyGreen);
    display->setEnabled(false);
    display->setFixedWidth(Width);
    return display;
}

void AddLineStyleItems(TComboBox *Box)
{
    // The order matters to code that reads the item index: 0 is the solid line, selected below.
    Box->addItems({QStringLiteral("psSolidLine"), QStringLiteral("psDash"), QStringLiteral("psDot"),
                   QStringLiteral("psDashDot"), QStringLiteral("psDashDotDot")});
    Box->SetItemIndex(0);
}

void SetChartLook(TKymo *Chart, int NoOfChan, int DataDeep)
{
    Chart->SetMarginTop(10);
    Chart->SetMarginBottom(40);
    Chart->SetMarginLeft(50);
    Chart->SetMarginRight(10);
    Chart->SetGridMode(gmBoth);
    Chart->SetColor(clWhite);
    Chart->SetBorderColor(clSilver);
    Chart->SetGridColor(clGray);
    Chart->SetNoOfChan(NoOfChan);
    Chart->SetDataDeep(DataDeep);
    Chart->SetX_DistBetweenLines(20);
    Chart->SetX_LinesBetweenLabels(true);
    Chart->SetY_DistBetweenLabels(50);
    Chart->SetY_DistBetweenLines(25);
    Chart->SetY_LinesBetweenLabels(true);
    Chart->SetAdaptivePlot(apNone);
    Chart->setMinimumSize(100, 100);
}

void SetViewerChartLook(TKymo *Chart)
{
    // The common look comes first, so that the settings below add to it.
    SetChartLook(Chart, 2, 0);
    Chart->SetOffScaleMarks(true);
    Chart->SetFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
}
