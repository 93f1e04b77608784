// TForm_Demo2: the channel list, the channel panel and the generator panel. Both panels always
// show channel n and generator n, n being the list's selection; filling them writes back what
// they show, which is what the channel and the generator hold.
#include "demo2/TKymo_Demo2_Unit1.h"

#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/text/StrToFloat.h"
#include "rsgen/RSGen.h"
#include "shared/FormEvents.h"
#include "shared/MyRadioGroup.h"

#include <QScopeGuard>

#include <cstdint>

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
    FillChanSel(Handler(this, &TForm_Demo2::ChanSelDblClick));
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
    ShowSelectedChannel();
}

void TForm_Demo2::cbEnabledClick(QObject *)
{
    const int n = SelectedEntry();
    const bool on = cbEnabled->Checked();
    Kymo1->SetChanEnabled(n, on);
    if (TRadioButton *entry = ChanSel->Buttons(n))
        entry->SetFontStyle(on, false);
}

void TForm_Demo2::btnOptimizeScaleClick(QObject *)
{
    const int n = SelectedEntry();
    pbnScMax->SetSingleValue(Kymo1->GetChanMaxValue(n));
    pbnScMin->SetSingleValue(Kymo1->GetChanMinValue(n));
    ScaleToDisplays();
}

// ---- generator panel ----

void TForm_Demo2::UpdateRSGsettings()
{
    const int n = SelectedEntry();
    gbRsgSetup->setTitle(QStringLiteral(" RSG Setup, chan #") + QString::number(n)
                         + QStringLiteral("  "));
    cbRSG_Type->SetItemIndex(RSGen1->GetGenType(n));
    psbTimeBase->SetSingleValue(RSGen1->GetGenTimeBase(n));
    psbMax->SetSingleValue(RSGen1->GetGenMax(n));
    psbMin->SetSingleValue(RSGen1->GetGenMin(n));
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
