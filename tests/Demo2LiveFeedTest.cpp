// The live demo fed by rows from outside: its command line, rows through a pipe as standard
// input gives them, and UDP datagrams on the loopback.
#include "LiveFixture.h"
#include "demo2/LiveArguments.h"
#include "demo2/LiveFeed.h"
#include "demo2/TKymo_Demo2_Unit1.h"
#include "demo2/Timer.h"
#include "log/LineReader.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/app/Application.h"
#include "rsgen/RSGen.h"
#include "shared/MyRadioGroup.h"

#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// Each row gives the arguments and the state expected after Take. For a row with an error only the
// message is compared, so its other columns are not checked.
TEST(LiveArguments, Options)
{
    struct Case
    {
        QStringList Arguments;
        TLiveSource Source;
        quint16 Port;
        const char *Address;
        QStringList Names;
        const char *Error;
    };
    // The order of the options is free, so --address may precede --udp. An option name straight
    // after --udp counts as a missing value, while -5 is taken as a value and then refused as a
    // port.
    const Case cases[] = {
        {{}, TLiveSource::Generator, 0, "127.0.0.1", {}, ""},
        {{"--screenshot", "out.png"}, TLiveSource::Generator, 0, "127.0.0.1", {}, ""},
        {{"--stdin"}, TLiveSource::Stdin, 0, "127.0.0.1", {}, ""},
        {{"--stdin", "--names", "a,b c"}, TLiveSource::Stdin, 0, "127.0.0.1", {"a", "b c"}, ""},
        {{"--udp", "5000"}, TLiveSource::Udp, 5000, "127.0.0.1", {}, ""},
        {{"--address", "0.0.0.0", "--udp", "65535"}, TLiveSource::Udp, 65535, "0.0.0.0", {}, ""},
        {{"--udp", "7", "--address", "::1", "--names", "x"}, TLiveSource::Udp, 7, "::1", {"x"}, ""},
        {{"--udp"}, TLiveSource::Udp, 0, "127.0.0.1", {}, "--udp needs a value"},
        {{"--udp", "--stdin"}, TLiveSource::Udp, 0, "127.0.0.1", {}, "--udp needs a value"},
        {{"--udp", "0"},
         TLiveSource::Udp,
         0,
         "127.0.0.1",
         {},
         "--udp: '0' is no port (1 to 65535)"},
        {{"--udp", "65536"},
         TLiveSource::Udp,
         0,
         "127.0.0.1",
         {},
         "--udp: '65536' is no port (1 to 65535)"},
        {{"--udp", "-5"},
         TLiveSource::Udp,
         0,
         "127.0.0.1",
         {},
         "--udp: '-5' is no port (1 to 65535)"},
        {{"--stdin", "--udp", "5"},
         TLiveSource::Stdin,
         0,
         "127.0.0.1",
         {},
         "--stdin and --udp exclude each other"},
        {{"--udp", "5", "--address", "here"},
         TLiveSource::Udp,
         5,
         "",
         {},
         "--address: 'here' is no IP address"},
        {{"--stdin", "--address", "::1"},
         TLiveSource::Stdin,
         0,
         "::1",
         {},
         "--address goes with --udp"},
        {{"--names", "a"},
         TLiveSource::Generator,
         0,
         "127.0.0.1",
         {"a"},
         "--names goes with --stdin or --udp"},
        {{"--stdin", "--names", "a,,b"},
         TLiveSource::Stdin,
         0,
         "127.0.0.1",
         {"a", "", "b"},
         "--names: 'a,,b' leaves a channel without a name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        TLiveArguments a;
        const bool ok = a.Take(c.Arguments);
        EXPECT_EQ(a.Error, QString::fromLatin1(c.Error));
        // The return value and Error must agree, so a caller may test either one.
        EXPECT_EQ(ok, a.Error.isEmpty());
        // After a failure the remaining fields are left unchecked.
        if (!ok)
            continue;
        EXPECT_EQ(a.Source, c.Source);
        EXPECT_EQ(a.Port, c.Port);
        EXPECT_EQ(a.Address, QHostAddress(QString::fromLatin1(c.Address)));
        EXPECT_EQ(a.Names, c.Names);
    }
}

// The window with its own timers stopped (LiveFixture), shown, and rows from a pipe or the
// loopback; errors that would go to the error box are collected.
class LiveFeedTest : public LiveFixture
{
protected:
    void SetUp() override
    {
        // The hook captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        SetErrorBoxHook([this](const QString &, const QString &message) { errors << message; });
        form.show();
        // fds[0] is the end the feed reads and fds[1] the end Write fills.
        ASSERT_EQ(::pipe(fds), 0);
    }

    void TearDown() override
    {
        SetErrorBoxHook({});
        // Entries of -1 are skipped: either the pipe was never opened or EndInput already closed
        // that end. Closing a number twice could hit a descriptor that has been reused since.
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
        // An error box counts as a failure even if the test's own checks passed.
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }

    void StartStdin(QStringList names = {})
    {
        TLiveArguments a;
        a.Source = TLiveSource::Stdin;
        a.Names = std::move(names);
        // The read end of the pipe takes the place of standard input.
        form.StartLive(a, fds[0]);
    }

    // The bytes wait in the pipe until the feed reads them in the event loop, so a text has to fit
    // into the pipe's buffer, or write would block.
    void Write(const std::string &text)
    {
        ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The writer's end closes; the event loop runs until the feed saw the end (at most 5 s).
    void EndInput()
    {
        ::close(fds[1]);
        // Marks the end as closed for TearDown. The feed sees the end of input only once this
        // writing end is gone.
        fds[1] = -1;
        EXPECT_TRUE(QTest::qWaitFor([this] { return form.LiveFeed()->Ended(); }, 5000));
        // The window's own timers are stopped, so the status bar is brought up to date by hand.
        form.ShowLiveStatus();
    }

    QStringList Entries() const
    {
        QStringList texts;
        // The buttons have no count here; the first null pointer ends the list.
        for (int i = 0; form.ChanSel->Buttons(i); ++i)
            texts << form.ChanSel->Buttons(i)->text();
        return texts;
    }

    QStringList Status() const
    {
        QStringList texts;
        for (int i = 0; i < form.StatusBar1->PanelCount(); ++i)
            texts << form.StatusBar1->PanelText(i);
        return texts;
    }

    // Channel Chan's samples, oldest first, as "time:value", the time in steps of 1e-5 days past
    // day 46000.5.
    QStringList Samples(int chan) const
    {
        QStringList texts;
        // The last index is inclusive, hence the <=.
        for (int s = 0; s <= form.Kymo1->GetChanLastIdx(chan); ++s) {
            const TTrendSample t = form.Kymo1->GetChanSample(chan, s);
            // The difference of two large day numbers is not exactly 1e-5, so it is rounded to
            // whole steps: 46000.50001 becomes 1.
            texts << QStringLiteral("%1:%2").arg(qRound64((t.Time - 46000.5) * 1e5)).arg(t.Value);
        }
        return texts;
    }

    int fds[2] = {-1, -1};
    QStringList errors;
};

TEST_F(LiveFeedTest, RowsFromAPipeReplaceTheGeneratorsAndShowInTheStatusBar)
{
    StartStdin();
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_FALSE(form.RSGen1->RSGenEnabled());
    EXPECT_FALSE(form.gbRsgSetup->isEnabled());
    EXPECT_FALSE(form.SetupRSgen1->isEnabled());
    EXPECT_FALSE(form.pbsChannels->isEnabled());
    // Without names the channels are known only from the header line, so none may exist yet.
    EXPECT_EQ(form.Kymo1->NoOfChan(), -1) << "no channel before the header";

    // The text stops in the middle of a time. The unfinished row must not count, so Rows() stays
    // at 1 until "01;2;20" completes it as 46000.50001.
    Write("Time;Flow;Level\n46000.5;1;10\n46000.500");
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.LiveFeed()->Rows() == 1; }, 5000));
    EXPECT_EQ(Entries(), QStringList({"0 - Flow", "1 - Level"}));
    EXPECT_TRUE(form.Kymo1->GetChanEnabled(0));
    EXPECT_TRUE(form.Kymo1->GetChanEnabled(1));
    EXPECT_EQ(form.pbsChannels->AsInteger(), 2);
    // The row with the time "bad" is refused without stopping the feed: the row after it arrives,
    // leaving three rows read and one rejected.
    Write("01;2;20\nbad;3;30\n46000.50002;3;30\n");
    EndInput();

    EXPECT_EQ(Samples(0), QStringList({"0:1", "1:2", "2:3"}));
    EXPECT_EQ(Samples(1), QStringList({"0:10", "1:20", "2:30"}));
    EXPECT_EQ(Status().mid(0, 2), QStringList({"standard input ended", "Rows read: 3"}));
    EXPECT_EQ(Status().mid(3), QStringList({"Samples dropped by the ring: 0", "Rows rejected: 1"}));
    // Fitted to the first row alone (1 ... 1), at tenths that the panel keeps.
    EXPECT_FLOAT_EQ(form.Kymo1->GetChanScaleMax(0), 1.1f);
    EXPECT_FLOAT_EQ(form.Kymo1->GetChanScaleMin(0), 0.9f);

    // The window is one step wide while the data span two, so the newest row shows at the edge
    // only if the end time really moves.
    form.Kymo1->SetDuration(0.00001);
    // The handler is called directly because its timer is stopped.
    form.timOnlineTimer(form.timOnline); // auto update: the newest row at the right edge
    EXPECT_DOUBLE_EQ(static_cast<double>(form.Kymo1->EndTime()), 46000.50002);
}

TEST_F(LiveFeedTest, FullBuffersDropTheOldestSamplesAndCountThem)
{
    // Must precede the rows. Ten rows for two channels in four slots drop six samples each, 12 in
    // all, and leave the values 6 to 9.
    form.Kymo1->SetDataDeep(3); // four slots
    StartStdin({"A", "B"});
    // Given names take the place of a header, so the first line written is already data.
    EXPECT_EQ(Entries(), QStringList({"0 - A", "1 - B"})) << "named channels come at once";
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "46000.5" + std::to_string(i) + ";" + std::to_string(i) + ";0\n";
    Write(rows);
    EndInput();
    // Rows count as read even when their samples have since been dropped.
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Rows read: 10"));
    EXPECT_EQ(form.StatusBar1->PanelText(3), QStringLiteral("Samples dropped by the ring: 12"));
    EXPECT_EQ(form.Kymo1->GetChanSample(0, 0).Value, 6);
    EXPECT_EQ(form.Kymo1->GetChanSample(0, 3).Value, 9);
}

TEST_F(LiveFeedTest, RowsFromUdpDatagramsOnTheLoopback)
{
    TLiveArguments a;
    // The fields are set directly, since Take refuses port 0 on the command line. The port chosen
    // is then asked from the feed.
    a.Source = TLiveSource::Udp; // port 0: the system picks one
    form.StartLive(a);
    const quint16 port = form.LiveFeed()->Port();
    ASSERT_NE(port, 0);
    EXPECT_EQ(form.StatusBar1->PanelText(0), QStringLiteral("UDP 127.0.0.1 port %1").arg(port));

    QUdpSocket sender;
    // The last row has no line break, yet it must count: the end of a datagram ends its row. The
    // header comes once, in the first datagram, and holds for the second.
    for (const QByteArray &datagram :
         {QByteArray("Time;A;B\n46000.5;1;2\n"), QByteArray("46000.50001;3;4\n46000.50002;5;6")})
        sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.LiveFeed()->Rows() == 3; }, 5000));
    EXPECT_EQ(Entries(), QStringList({"0 - A", "1 - B"}));
    EXPECT_EQ(Samples(1), QStringList({"0:2", "1:4", "2:6"}));
}

TEST_F(LiveFeedTest, AUdpPortInUseFailsTheStart)
{
    // The socket lives to the end of the test and keeps the port taken while StartLive tries to
    // bind it.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    TLiveArguments a;
    a.Source = TLiveSource::Udp;
    a.Port = holder.localPort();
    try {
        form.StartLive(a);
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError &e) {
        // Only the start is compared, as the text after the colon gives the cause and may vary by
        // system.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Cannot listen on UDP port %1: ").arg(holder.localPort())))
            << e.Message().toStdString();
    }
}

} // namespace
