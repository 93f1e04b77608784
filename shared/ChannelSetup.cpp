/*
 * Ties a channel list and a setup panel to the chart's channels. The rows are created first and
 * their events attached afterwards; filling the list selects a channel, and showing that channel
 * copies its chart values into the controls. Edits run the other way: a change handler reads its
 * control and stores the value under the list's selected index. That index is the only link
 * between a control and a channel, so list and chart must number the channels alike.
 */
#include "shared/ChannelSetup.h"

#include "chart/Kymo.h"
#include "platform/Exception.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/text/Format.h"
#include "platform/text/StrToFloat.h"
#include "shared/AutoScale.h"
#include "shared/FormEvents.h"
#include "shared/FormParts.h"
#include "shared/MyRadioGroup.h"
#include "shared/SetupGrid.h"

#include <QPushButton>

#include <optional>

namespace {

// Why Unit cannot serve as the pattern of the value labels; nothing when it can.
std::optional<QString> UnitProblem(const QString &Unit)
{
    if (Unit.isEmpty())
        return std::nullopt; // the labels then go without a pattern
    // A trial run with 0 decides: Format reports an unusable pattern by raising EConvertError,
    // whose message becomes the problem text. Any other exception passes through to the caller.
    try {
        Format(Unit, 0);
    } catch (const EConvertError &e) {
        return e.Message();
    }
    return std::nullopt;
}

} // namespace

QString TChannelSetup::EntryText(int Chan, const QString &Name)
{
    return QString::number(Chan) + QStringLiteral(" - ") + Name;
}

void TChannelSetup::CreateChannelRows(TSetupGrid &Grid, const TChannelRowsLook &Look)
{
    QWidget *panel = gbChanConf;
    // Both lambdas hold Look and panel by reference, which is sound because they run only during
    // this call.
    const auto setting = [&] {
        TPBSuperSpin *spin = Spin(panel, 1, 0.1L);
        if (Look.StartAtZero)
            spin->SetValue(0);
        return spin;
    };
    const auto display = [&] {
        TPBNumEdit *shown = ValueDisplay(panel, Look.DisplayWidth);
        if (Look.StartAtZero)
            shown->SetValue(0);
        return shown;
    };
    // The assignments inside the AddRow calls set the members that the handlers and
    // ShowSelectedChannel use later; until then they are null.
    Grid.AddRow(QStringLiteral("Name"), edName = new TEdit(panel));
    Grid.AddRow(QStringLiteral("Description"), edDescr = new TEdit(panel));
    Grid.AddRow(Look.UnitCaption, edUnit = new TEdit(panel));
    Grid.AddRow(Look.ScaleMaxCaption, pbsScaleMax = setting(), pbnScMax = display());
    Grid.AddRow(QStringLiteral("ScaleMin"), pbsScaleMin = setting(), pbnScMin = display());
    Grid.AddRow(QStringLiteral("LimitMax"), pbsLimMax = setting());
    Grid.AddRow(QStringLiteral("LimitMin"), pbsLimMin = setting());
    Grid.AddRow(QStringLiteral("Color"), cbColor = new TColorBox(panel));
    Grid.AddRow(QStringLiteral("LimitLine"), cbLineStyle = new TComboBox(panel));
    // The order of these items matters: ShowSelectedChannel and cbLineStyleChange use an item's
    // index as the number of the pen style.
    AddLineStyleItems(cbLineStyle);
    Grid.AddRow(QString(), cbEnabled = new TCheckBox(QStringLiteral("Enabled"), panel));
    Grid.AddRow(QString(), cbLimEn = new TCheckBox(Look.LimitEnabledCaption, panel));
    Grid.AddRow(QString(), cbAdaptPlot = new TCheckBox(QStringLiteral("AdaptivePlot"), panel));
    Grid.AddRow(QString(),
                btnOptimizeScale = new QPushButton(QStringLiteral("Optimize scaling .."), panel));
}

void TChannelSetup::AssignChannelRowEvents()
{
    // Needs the controls from CreateChannelRows. The enabled box, the adaptive box and the
    // optimise button get no event here.
    edName->OnChange = Handler(this, &TChannelSetup::edNameChange);
    edDescr->OnChange = Handler(this, &TChannelSetup::edDescrChange);
    edUnit->OnChange = Handler(this, &TChannelSetup::edUnitChange);
    edUnit->OnExit = Handler(this, &TChannelSetup::edUnitExit);
    pbsScaleMax->OnChange = Handler(this, &TChannelSetup::pbsScaleMaxChange);
    pbsScaleMin->OnChange = Handler(this, &TChannelSetup::pbsScaleMinChange);
    pbsLimMax->OnChange = Handler(this, &TChannelSetup::pbsLimMaxChange);
    pbsLimMin->OnChange = Handler(this, &TChannelSetup::pbsLimMinChange);
    cbColor->OnChange = Handler(this, &TChannelSetup::cbColorChange);
    cbLineStyle->OnChange = Handler(this, &TChannelSetup::cbLineStyleChange);
    cbLimEn->OnClick = Handler(this, &TChannelSetup::cbLimEnClick);
}

void TChannelSetup::FillChanSel(const TNotifyEvent &OnEntryDblClick)
{
    ChanSel->ClearItems();
    QStringList entries;
    for (int i = 0; i <= Kymo1->NoOfChan(); ++i)
        entries << EntryText(i, Kymo1->GetChanName(i));
    // The entries go in as one batch, in channel order and into an emptied list, so that button i
    // stands for channel i. The loop below can fetch the buttons only after this.
    ChanSel->AddItems(entries);
    for (int i = 0; i <= Kymo1->NoOfChan(); ++i) {
        TRadioButton *entry = ChanSel->Buttons(i);
        entry->SetFontColor(Kymo1->GetChanColor(i));
        entry->setIcon(ColorSwatch(Kymo1->GetChanColor(i), 10)); // beside the text's colour
        entry->OnDblClick = OnEntryDblClick;
        entry->SetFontStyle(Kymo1->GetChanEnabled(i), false);
    }
    // Comes last because it raises the list's click: by then every entry has its text, colour and
    // double-click handler.
    ChanSel->SetItemIndex(Kymo1->SelChan());
}

void TChannelSetup::ShowSelectedChannel()
{
    // Filling a control can call its handler, which asks the list for the selected index again.
    // The selection must therefore stay on this channel until the last control is filled, or one
    // channel's values would be stored in another.
    const int n = ChanSel->ItemIndex();
    gbChanConf->setTitle(QStringLiteral(" Channel ") + QString::number(n) + QStringLiteral("  "));
    edName->SetText(Kymo1->GetChanName(n));
    edDescr->SetText(Kymo1->GetChanDescr(n));
    // If this changes the text, edUnitChange judges the unit afresh and replaces a problem mark
    // left by the entry shown before.
    edUnit->SetText(Kymo1->GetChanUnit(n));
    pbsScaleMax->SetSingleValue(Kymo1->GetChanScaleMax(n));
    pbsScaleMin->SetSingleValue(Kymo1->GetChanScaleMin(n));
    pbsLimMax->SetSingleValue(Kymo1->GetChanLimitMax(n));
    pbsLimMin->SetSingleValue(Kymo1->GetChanLimitMin(n));
    cbColor->SetSelected(Kymo1->GetChanColor(n));
    cbLineStyle->SetItemIndex(Kymo1->GetChanLineStyle(n));
    cbEnabled->SetChecked(Kymo1->GetChanEnabled(n));
    cbLimEn->SetChecked(Kymo1->GetChanLimitEnabled(n));
    // The displays take the extremes of the channel's values, not its scale; ScaleToDisplays later
    // computes from what they show.
    pbnScMax->SetSingleValue(Kymo1->GetChanMaxValue(n));
    pbnScMin->SetSingleValue(Kymo1->GetChanMinValue(n));
    cbAdaptPlot->SetChecked(Kymo1->GetChanAdaptive(n));
}

void TChannelSetup::ScaleToDisplays()
{
    const Extended max = pbnScMax->Value();
    const Extended min = pbnScMin->Value();
    // Factors cannot open a range out of two zeros: the scale would be 0 to 0. One zero is no
    // obstacle, as 0 and 50 give 0 to 55.
    if (max == 0 && min == 0)
        return;
    // The factor depends on the sign, so both ends move away from the data: a maximum of 50
    // becomes 55, a minimum of -20 becomes -22.
    pbsScaleMax->SetSingleValue(ExtendedToSingle(ScaleTop(max, OptimizeScaleFactors)));
    pbsScaleMin->SetSingleValue(ExtendedToSingle(ScaleBottom(min, OptimizeScaleFactors)));
}

void TChannelSetup::edNameChange(QObject *)
{
    const int n = ChanSel->ItemIndex();
    Kymo1->SetChanName(n, edName->Text());
    // Replaces this one entry's text. Calling FillChanSel instead would rebuild the list and raise
    // its click at every change of the name.
    ChanSel->SetItem(n, EntryText(n, edName->Text()));
}

void TChannelSetup::edDescrChange(QObject *)
{
    Kymo1->SetChanDescr(ChanSel->ItemIndex(), edDescr->Text());
}

void TChannelSetup::edUnitChange(QObject *)
{
    const std::optional<QString> problem = UnitProblem(edUnit->Text());
    // A usable unit stores an empty text here, which edUnitExit takes as no problem.
    edUnit->SetProblem(problem.value_or(QString()));
    if (!problem)
        Kymo1->SetChanUnit(ChanSel->ItemIndex(), edUnit->Text());
}

void TChannelSetup::edUnitExit(QObject *)
{
    // The text was already judged at its last change, so leaving the field only raises the stored
    // message and formats nothing again.
    if (!edUnit->Problem().isEmpty())
        throw EConvertError(edUnit->Problem());
}

void TChannelSetup::pbsScaleMaxChange(QObject *)
{
    // The setting's value is in extended precision while the chart's scale is a Single, so it is
    // narrowed on the way; the next three handlers do the same.
    Kymo1->SetChanScaleMax(ChanSel->ItemIndex(), ExtendedToSingle(pbsScaleMax->Value()));
}

void TChannelSetup::pbsScaleMinChange(QObject *)
{
    Kymo1->SetChanScaleMin(ChanSel->ItemIndex(), ExtendedToSingle(pbsScaleMin->Value()));
}

void TChannelSetup::pbsLimMaxChange(QObject *)
{
    Kymo1->SetChanLimitMax(ChanSel->ItemIndex(), ExtendedToSingle(pbsLimMax->Value()));
}

void TChannelSetup::pbsLimMinChange(QObject *)
{
    Kymo1->SetChanLimitMin(ChanSel->ItemIndex(), ExtendedToSingle(pbsLimMin->Value()));
}

void TChannelSetup::cbColorChange(QObject *)
{
    const int n = ChanSel->ItemIndex();
    Kymo1->SetChanColor(n, cbColor->Selected());
    if (TRadioButton *entry = ChanSel->Buttons(n))
        entry->SetFontColor(cbColor->Selected());
}

void TChannelSetup::cbLineStyleChange(QObject *)
{
    const int style = cbLineStyle->ItemIndex();
    // The cast is meaningful only for an index between psSolid and psDashDotDot. With any other
    // index the chart keeps the style it has.
    if (style >= psSolid && style <= psDashDotDot)
        Kymo1->SetChanLineStyle(ChanSel->ItemIndex(), static_cast<TPenStyle>(style));
}

void TChannelSetup::cbLimEnClick(QObject *)
{
    // Stores the box's state rather than inverting the chart's flag, so a repeated event does no
    // harm.
    Kymo1->SetChanLimitEnabled(ChanSel->ItemIndex(), cbLimEn->Checked());
}
