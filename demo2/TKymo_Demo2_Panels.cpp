// TForm_Demo2: the channel list, the channel panel and the generator panel. Both panels always
// show channel n and generator n, n being the list's selection; filling them writes back what
// they show (a spin edit's value rounded to its one decimal).
#include "demo2/TKymo_Demo2_Unit1.h"

#include "platform/StrToFloat.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "rsgen/RSGen.h"
#include "shared/MyRadioGroup.h"

#include <QScopeGuard>

#include <cstdint>

namespace {

QString EntryText(int chan, const QString &name)
{
    return QString::number(chan) + QStringLiteral(" - ") + name;
}

} // namespace

int TForm_Demo2::SelectedEntry() const
{
    return ChanSel->ItemIndex();
}

// ---- channel list ----

void TForm_Demo2::UpdateChanSel()
{
    if (FUpdatingChanSel)
        return;
    FUpdatingChanSel = true;
    // Cleared also when an error leaves, so that one failed rebuild keeps no later one out.
    const auto cleared = qScopeGuard([this] { FUpdatingChanSel = false; });
    ChanSel->ClearItems();
    for (int i = 0; i <= Kymo1->NoOfChan(); ++i) {
        ChanSel->AddItem(EntryText(i, Kymo1->GetChanName(i)));
        TRadioButton *entry = ChanSel->Buttons(i);
        entry->SetFontColor(Kymo1->GetChanColor(i));
        entry->OnDblClick = Bind(&TForm_Demo2::ChanSelDblClick);
        entry->SetFontStyle(Kymo1->GetChanEnabled(i), false);
    }
    ChanSel->SetItemIndex(Kymo1->SelChan());
}

void TForm_Demo2::ChanSelClick(QObject *)
{
    Kymo1->SetSelectedChan(SelectedEntry());
    rgChanSelClick(ChanSel);
    UpdateRSGsettings();
}

void TForm_Demo2::ChanSelDblClick(QObject *)
{
    cbEnabled->SetChecked(!cbEnabled->Checked());
    cbEnabledClick(cbEnabled);
}

// ---- channel panel ----

void TForm_Demo2::rgChanSelClick(QObject *)
{
    const int n = SelectedEntry();
    gbChanConf->setTitle(QStringLiteral(" Channel ") + QString::number(n) + QStringLiteral("  "));
    edName->SetText(Kymo1->GetChanName(n));
    edDescr->SetText(Kymo1->GetChanDescr(n));
    edUnit->SetText(Kymo1->GetChanUnit(n));
    pbsScaleMax->SetValue(Kymo1->GetChanScaleMax(n));
    pbsScaleMin->SetValue(Kymo1->GetChanScaleMin(n));
    pbsLimMax->SetValue(Kymo1->GetChanLimitMax(n));
    pbsLimMin->SetValue(Kymo1->GetChanLimitMin(n));
    cbColor->SetSelected(Kymo1->GetChanColor(n));
    cbLineStyle->SetItemIndex(Kymo1->GetChanLineStyle(n));
    cbEnabled->SetChecked(Kymo1->GetChanEnabled(n));
    cbLimEn->SetChecked(Kymo1->GetChanLimitEnabled(n));
    pbnScMax->SetValue(Kymo1->GetChanMaxValue(n));
    pbnScMin->SetValue(Kymo1->GetChanMinValue(n));
    cbAdaptPlot->SetChecked(Kymo1->GetChanAdaptive(n));
}

void TForm_Demo2::edNameChange(QObject *)
{
    const int n = SelectedEntry();
    Kymo1->SetChanName(n, edName->Text());
    ChanSel->SetItem(n, EntryText(n, edName->Text()));
}

void TForm_Demo2::edDescrChange(QObject *)
{
    Kymo1->SetChanDescr(SelectedEntry(), edDescr->Text());
}

void TForm_Demo2::edUnitChange(QObject *)
{
    Kymo1->SetChanUnit(SelectedEntry(), edUnit->Text());
}

void TForm_Demo2::pbsScaleMaxChange(QObject *)
{
    Kymo1->SetChanScaleMax(SelectedEntry(), ExtendedToSingle(pbsScaleMax->Value()));
}

void TForm_Demo2::pbsScaleMinChange(QObject *)
{
    Kymo1->SetChanScaleMin(SelectedEntry(), ExtendedToSingle(pbsScaleMin->Value()));
}

void TForm_Demo2::pbsLimMaxChange(QObject *)
{
    Kymo1->SetChanLimitMax(SelectedEntry(), ExtendedToSingle(pbsLimMax->Value()));
}

void TForm_Demo2::pbsLimMinChange(QObject *)
{
    Kymo1->SetChanLimitMin(SelectedEntry(), ExtendedToSingle(pbsLimMin->Value()));
}

void TForm_Demo2::cbColorChange(QObject *)
{
    const int n = SelectedEntry();
    Kymo1->SetChanColor(n, cbColor->Selected());
    if (TRadioButton *entry = ChanSel->Buttons(n))
        entry->SetFontColor(cbColor->Selected());
}

void TForm_Demo2::cbLineStyleChange(QObject *)
{
    // Only the list's pen styles reach the chart; a list without a selection has none to give.
    const int style = cbLineStyle->ItemIndex();
    if (style >= psSolid && style <= psDashDotDot)
        Kymo1->SetChanLineStyle(SelectedEntry(), static_cast<TPenStyle>(style));
}

void TForm_Demo2::cbEnabledClick(QObject *)
{
    const int n = SelectedEntry();
    const bool on = cbEnabled->Checked();
    Kymo1->SetChanEnabled(n, on);
    if (TRadioButton *entry = ChanSel->Buttons(n))
        entry->SetFontStyle(on, false);
}

void TForm_Demo2::cbLimEnClick(QObject *)
{
    Kymo1->SetChanLimitEnabled(SelectedEntry(), cbLimEn->Checked());
}

void TForm_Demo2::btnOptimizeScaleClick(QObject *)
{
    const int n = SelectedEntry();
    pbnScMax->SetValue(Kymo1->GetChanMaxValue(n));
    pbnScMin->SetValue(Kymo1->GetChanMinValue(n));
    if (pbnScMax->Value() == 0 && pbnScMin->Value() == 0)
        return;
    // Signed factors: 10 % more at the top, the minimum 10 % nearer to zero at the bottom.
    pbsScaleMax->SetValue(pbnScMax->Value() * 1.1L);
    pbsScaleMin->SetValue(pbnScMin->Value() * 0.9L);
}

// ---- generator panel ----

void TForm_Demo2::UpdateRSGsettings()
{
    const int n = SelectedEntry();
    gbRsgSetup->setTitle(QStringLiteral(" RSG Setup, chan #") + QString::number(n)
                         + QStringLiteral("  "));
    cbRSG_Type->SetItemIndex(RSGen1->GetGenType(n));
    psbTimeBase->SetValue(RSGen1->GetGenTimeBase(n));
    psbMax->SetValue(RSGen1->GetGenMax(n));
    psbMin->SetValue(RSGen1->GetGenMin(n));
    cbRsgEnabled->SetChecked(RSGen1->GetGenEnabled(n));
}

void TForm_Demo2::cbRSG_TypeChange(QObject *)
{
    // As a byte: no selection (-1) gives 255, which the generator takes as "keep the output".
    RSGen1->SetGenType(SelectedEntry(), static_cast<std::uint8_t>(cbRSG_Type->ItemIndex()));
}

void TForm_Demo2::psbTimeBaseChange(QObject *)
{
    RSGen1->SetGenTimeBase(SelectedEntry(), ExtendedToSingle(psbTimeBase->Value()));
}

void TForm_Demo2::psbMaxChange(QObject *)
{
    RSGen1->SetGenMax(SelectedEntry(), ExtendedToSingle(psbMax->Value()));
}

void TForm_Demo2::psbMinChange(QObject *)
{
    RSGen1->SetGenMin(SelectedEntry(), ExtendedToSingle(psbMin->Value()));
}

void TForm_Demo2::cbRsgEnabledClick(QObject *)
{
    RSGen1->SetGenEnabled(SelectedEntry(), cbRsgEnabled->Checked());
}
