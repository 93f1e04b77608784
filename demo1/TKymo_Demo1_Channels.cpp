// TForm1: the channel list and the channel setup panel.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "platform/StrToFloat.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "shared/MyRadioGroup.h"

namespace {

QString ItemText(int chan, const QString &name)
{
    return QString::number(chan) + QStringLiteral(" - ") + name;
}

} // namespace

void TForm1::UpdateThe_ChanSel()
{
    ChanSel->ClearItems();
    for (int i = 0; i <= Kymo1->NoOfChan(); ++i) {
        ChanSel->AddItem(ItemText(i, Kymo1->GetChanName(i)));
        TRadioButton *button = ChanSel->Buttons(i);
        button->SetFontColor(Kymo1->GetChanColor(i));
        button->OnDblClick = [this](QObject *sender) { ChanSelDblClick(sender); };
        button->SetFontStyle(Kymo1->GetChanEnabled(i), false);
    }
    ChanSel->SetItemIndex(Kymo1->SelChan());
}

void TForm1::ChanSel_Click(QObject *)
{
    const int idx = ChanSel->ItemIndex();
    for (int i = 0; i < ChanSel->Count(); ++i)
        ChanSel->Buttons(i)->SetColor(i == idx ? clSkyBlue : clBtnFace);
    Kymo1->SetSelectedChan(idx);
    UpdateChanSel_Datas();
}

void TForm1::ChanSelDblClick(QObject *)
{
    cbEnabled->SetChecked(!cbEnabled->Checked());
    cbEnabledClick(cbEnabled);
}

void TForm1::UpdateChanSel_Datas()
{
    const int idx = ChanSel->ItemIndex();
    gbChanConf->setTitle(QStringLiteral(" Channel ") + QString::number(idx) + QStringLiteral("  "));
    edName->SetText(Kymo1->GetChanName(idx));
    edDescr->SetText(Kymo1->GetChanDescr(idx));
    edUnit->SetText(Kymo1->GetChanUnit(idx));
    pbsScaleMax->SetValue(Kymo1->GetChanScaleMax(idx));
    pbsScaleMin->SetValue(Kymo1->GetChanScaleMin(idx));
    pbsLimMax->SetValue(Kymo1->GetChanLimitMax(idx));
    pbsLimMin->SetValue(Kymo1->GetChanLimitMin(idx));
    cbColor->SetSelected(Kymo1->GetChanColor(idx));
    cbLineStyle->SetItemIndex(Kymo1->GetChanLineStyle(idx));
    cbEnabled->SetChecked(Kymo1->GetChanEnabled(idx));
    cbLimEn->SetChecked(Kymo1->GetChanLimitEnabled(idx));
    pbnScMax->SetValue(Kymo1->GetChanMaxValue(idx));
    pbnScMin->SetValue(Kymo1->GetChanMinValue(idx));
    cbAdaptPlot->SetChecked(Kymo1->GetChanAdaptive(idx));
}

void TForm1::edNameChange(QObject *)
{
    const int idx = ChanSel->ItemIndex();
    Kymo1->SetChanName(idx, edName->Text());
    ChanSel->SetItem(idx, ItemText(idx, edName->Text()));
}

void TForm1::edDescrChange(QObject *)
{
    Kymo1->SetChanDescr(ChanSel->ItemIndex(), edDescr->Text());
}

void TForm1::edUnitChange(QObject *)
{
    Kymo1->SetChanUnit(ChanSel->ItemIndex(), edUnit->Text());
}

void TForm1::pbsScaleMaxChange(QObject *)
{
    Kymo1->SetChanScaleMax(ChanSel->ItemIndex(), ExtendedToSingle(pbsScaleMax->Value()));
}

void TForm1::pbsScaleMinChange(QObject *)
{
    Kymo1->SetChanScaleMin(ChanSel->ItemIndex(), ExtendedToSingle(pbsScaleMin->Value()));
}

void TForm1::pbsLimMaxChange(QObject *)
{
    Kymo1->SetChanLimitMax(ChanSel->ItemIndex(), ExtendedToSingle(pbsLimMax->Value()));
}

void TForm1::pbsLimMinChange(QObject *)
{
    Kymo1->SetChanLimitMin(ChanSel->ItemIndex(), ExtendedToSingle(pbsLimMin->Value()));
}

void TForm1::cbColorChange(QObject *)
{
    const int idx = ChanSel->ItemIndex();
    Kymo1->SetChanColor(idx, cbColor->Selected());
    if (TRadioButton *button = ChanSel->Buttons(idx))
        button->SetFontColor(cbColor->Selected());
}

void TForm1::cbLineStyleChange(QObject *)
{
    const int style = cbLineStyle->ItemIndex();
    if (style >= psSolid && style <= psDashDotDot)
        Kymo1->SetChanLineStyle(ChanSel->ItemIndex(), static_cast<TPenStyle>(style));
}

void TForm1::cbEnabledClick(QObject *)
{
    const int idx = ChanSel->ItemIndex();
    const bool on = cbEnabled->Checked();
    Kymo1->SetChanEnabled(idx, on);
    if (TRadioButton *button = ChanSel->Buttons(idx))
        button->SetFontStyle(on, on);
}

void TForm1::cbLimEnClick(QObject *)
{
    Kymo1->SetChanLimitEnabled(ChanSel->ItemIndex(), cbLimEn->Checked());
}

void TForm1::cbAdaptPlotClick(QObject *)
{
    Kymo1->SetChanAdaptive(ChanSel->ItemIndex(), cbAdaptPlot->Checked());
}

void TForm1::btnOptimizeScaleClick(QObject *)
{
    const Extended max = pbnScMax->Value();
    const Extended min = pbnScMin->Value();
    if (max == 0 && min == 0)
        return;
    pbsScaleMax->SetValue(max * 1.1L);
    pbsScaleMin->SetValue(min * 0.9L);
}

void TForm1::Kymo1ChangedChanScale(TKymo *, int)
{
    UpdateChanSel_Datas();
}
