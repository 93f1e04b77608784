// TForm_Demo2: the chart fed by rows from standard input or UDP instead of the generators.
#include "demo2/TKymo_Demo2_Unit1.h"

#include "demo2/LiveFeed.h"
#include "demo2/Timer.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/StatusBar.h"
#include "rsgen/RSGen.h"
#include "shared/FormEvents.h"

#include <QLabel>

#include <utility>

namespace {

constexpr int StatusMs = 500;

} // namespace

void TForm_Demo2::StartLive(const TLiveArguments &Arguments, int Fd)
{
    Timer1->SetEnabled(false);
    RSGen1->SetRSGenEnabled(false);
    gbRsgSetup->setEnabled(false);
    SetupRSgen1->setEnabled(false);
    pbsChannels->setEnabled(false);
    Label1->setEnabled(false);

    FLive = std::make_unique<TLiveFeed>(*Kymo1, Arguments, Fd);
    FLive->OnChannels = [this] { LiveChannels(); };
    FLive->OnRows = [this](bool First) {
        if (First)
            rgChanSelClick(this); // the panel shows the fitted scale
    };
    FLive->OnEnd = [this] { ShowLiveStatus(); };
    LiveChannels();
    StatusBar1->SetPanelWidths({220, 140, 120, 220, 140});
    if (!timLiveStatus) {
        timLiveStatus = new TTimer(this);
        timLiveStatus->SetInterval(StatusMs);
        timLiveStatus->OnTimer = [this](QObject *) { ShowLiveStatus(); };
    }
    FLive->Start();
    ShowLiveStatus();
}

void TForm_Demo2::LiveChannels()
{
    // The generators stay as many as the channels, so that the panels' n names one of each.
    RSGen1->SetRSNoOfChan(Kymo1->NoOfChan());
    // Shown only: the edit's own handler would cut a stream of more channels than it offers.
    const TNotifyEvent change = std::exchange(pbsChannels->OnChange, nullptr);
    pbsChannels->SetAsInteger(Kymo1->NoOfChan() + 1);
    pbsChannels->OnChange = change;
    // A stream's channels are told apart by colour, as the viewer's are.
    Kymo1->ApplyPalette();
    UpdateChanSel();
}

void TForm_Demo2::ShowLiveStatus()
{
    if (!FLive)
        return;
    StatusBar1->SetPanelText(0, FLive->State());
    StatusBar1->SetPanelText(1, QStringLiteral("Rows read: ") + QString::number(FLive->Rows()));
    StatusBar1->SetPanelText(2,
                             QStringLiteral("Rows/s: ") + QString::number(FLive->RowsPerSecond()));
    StatusBar1->SetPanelText(
        3, QStringLiteral("Samples dropped by the ring: ") + QString::number(FLive->Dropped()));
    StatusBar1->SetPanelText(
        4, QStringLiteral("Rows rejected: ") + QString::number(FLive->Rejected()));
}
