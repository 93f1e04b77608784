#pragma once
// What both programs' windows share around their chart: the channel list, naming every channel
// of the chart, and the channel setup panel, which shows and edits the channel selected in the
// list. A window inherits it beside its Qt base class, so that the chart, the list and the
// panel's controls and handlers are the window's own public members.
//
// The panel's handlers write their control's value into the selected channel. Those that differ
// between the windows (the enabled box, the scale optimisation) are the window's.

#include "platform/Types.h"
#include "platform/Widgets/NotifyEvent.h"

#include <QString>

class QPushButton;
class TCheckBox;
class TColorBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TKymo;
class TMyRadioGroup;
class TPBNumEdit;
class TPBSuperSpin;
class TSetupGrid;

// Where the two windows' panels differ.
struct TChannelRowsLook
{
    QString UnitCaption;
    QString ScaleMaxCaption;
    QString LimitEnabledCaption;
    int DisplayWidth;
    // The settings and the displays show 0.0 until a channel is shown, rather than nothing.
    bool StartAtZero;
};

class TChannelSetup
{
public:
    TChannelSetup(const TChannelSetup &) = delete;
    TChannelSetup &operator=(const TChannelSetup &) = delete;

    void edNameChange(QObject *Sender);
    void edDescrChange(QObject *Sender);
    // A unit that cannot format the value labels yet (typing "%.1f" passes through "%") is
    // marked in the field and not applied: the chart keeps its last valid unit.
    void edUnitChange(QObject *Sender);
    // Leaving the field with a unit that still cannot format: the error box, once.
    void edUnitExit(QObject *Sender);
    void pbsScaleMaxChange(QObject *Sender);
    void pbsScaleMinChange(QObject *Sender);
    void pbsLimMaxChange(QObject *Sender);
    void pbsLimMinChange(QObject *Sender);
    void cbColorChange(QObject *Sender);
    // Only the list's pen styles reach the chart; a list without a selection has none to give.
    void cbLineStyleChange(QObject *Sender);
    void cbLimEnClick(QObject *Sender);

    // ---- components ----
    TKymo *Kymo1 = nullptr;
    TMyRadioGroup *ChanSel = nullptr;
    TGroupBox *gbChanConf = nullptr;
    TEdit *edName = nullptr;
    TEdit *edDescr = nullptr;
    TEdit *edUnit = nullptr;
    TPBSuperSpin *pbsScaleMax = nullptr;
    TPBNumEdit *pbnScMax = nullptr;
    TPBSuperSpin *pbsScaleMin = nullptr;
    TPBNumEdit *pbnScMin = nullptr;
    TPBSuperSpin *pbsLimMax = nullptr;
    TPBSuperSpin *pbsLimMin = nullptr;
    TColorBox *cbColor = nullptr;
    TComboBox *cbLineStyle = nullptr;
    TCheckBox *cbEnabled = nullptr;
    TCheckBox *cbLimEn = nullptr;
    TCheckBox *cbAdaptPlot = nullptr;
    QPushButton *btnOptimizeScale = nullptr;

protected:
    TChannelSetup() = default;
    ~TChannelSetup() = default;

    // A list entry's text: "<channel> - <name>".
    static QString EntryText(int Chan, const QString &Name);

    // The panel's rows from the name down to the optimise button, in gbChanConf.
    void CreateChannelRows(TSetupGrid &Grid, const TChannelRowsLook &Look);
    // The events of those rows that both windows handle alike.
    void AssignChannelRowEvents();

    // Rebuilds the list from the chart: an entry per channel in the channel's colour, bold
    // while it is enabled, raising OnEntryDblClick; then selects the chart's selected channel
    // (which raises the list's click).
    void FillChanSel(const TNotifyEvent &OnEntryDblClick);
    // Fills the panel from the channel selected in the list. Each control that shows a changed
    // text writes it back into the chart through its handler; the numbers show every decimal
    // they need, so what is written back is what the channel holds.
    void ShowSelectedChannel();
    // The scale of "Optimize scaling ..": from the values the two displays show, widened by
    // OptimizeScaleFactors, written through the scale settings (whose handlers store it); nothing
    // when both displays show 0.
    void ScaleToDisplays();
};
