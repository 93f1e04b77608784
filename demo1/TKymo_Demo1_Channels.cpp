// TForm1: the channel list and the channel setup panel.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "platform/Widgets/CheckBox.h"
#include "shared/FormEvents.h"
#include "shared/MyRadioGroup.h"

void TForm1::UpdateThe_ChanSel()
{
    FillChanSel(Handler(this, &TForm1::ChanSelDblClick));
}

void TForm1::ChanSel_Click(QObject *)
{
    const int idx = ChanSel->ItemIndex();
    // Every button is coloured anew, so the one selected before loses its colour without having to
    // be remembered.
    for (int i = 0; i < ChanSel->Count(); ++i)
        ChanSel->Buttons(i)->SetColor(i == idx ? clSkyBlue : clBtnFace);
    Kymo1->SetSelectedChan(idx);
    UpdateChanSel_Datas();
}

void TForm1::ChanSelDblClick(QObject *)
{
    // A double click switches the channel by way of the check box, then runs its handler, which
    // reads the new state from there and passes it to the chart and the button's font.
    cbEnabled->SetChecked(!cbEnabled->Checked());
    cbEnabledClick(cbEnabled);
}

void TForm1::UpdateChanSel_Datas()
{
    ShowSelectedChannel();
}

void TForm1::cbEnabledClick(QObject *)
{
    const int idx = ChanSel->ItemIndex();
    const bool on = cbEnabled->Checked();
    Kymo1->SetChanEnabled(idx, on);
    if (TRadioButton *button = ChanSel->Buttons(idx))
        button->SetFontStyle(on, on);
}

void TForm1::cbAdaptPlotClick(QObject *)
{
    Kymo1->SetChanAdaptive(ChanSel->ItemIndex(), cbAdaptPlot->Checked());
}

void TForm1::btnOptimizeScaleClick(QObject *)
{
    ScaleToDisplays();
}

void TForm1::Kymo1ChangedChanScale(TKymo *, int)
{
    // The panel shows the selected channel whichever one changed, so the channel argument is not
    // needed.
    UpdateChanSel_Datas();
}
