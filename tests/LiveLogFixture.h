#pragma once
// What the tests of live logs share: an event loop (a QCoreApplication made once for the
// program), a wait on a condition that runs the loop until it holds or a time limit passes, and
// a sink that records every call.
#include "QtPrinters.h"
#include "log/LogSink.h"
#include "platform/Types.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class CoreApplicationEnvironment final : public testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            FApp = std::make_unique<QCoreApplication>(FArgc, FArgv);
    }
    void TearDown() override { FApp.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "test_follow";
    char *FArgv[2] = {FName, nullptr};
    std::unique_ptr<QCoreApplication> FApp;
};

inline testing::Environment *const CoreApplication
    = testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

// Runs the event loop until Done holds (true) or TimeoutMs pass (false): a condition, never a
// sleep that hopes.
inline bool WaitFor(const std::function<bool()> &Done, int TimeoutMs = 10000)
{
    const QDeadlineTimer deadline(TimeoutMs);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

// Every call of the sink in order; the rows also as their times and first values.
class RecordingSink final : public TLogSink
{
public:
    void SizeBuffers(std::int64_t Lines) override
    {
        Calls << QStringLiteral("size %1").arg(Lines);
        SizedLines = Lines;
    }
    int SetChannelCount(int Count) override
    {
        Calls << QStringLiteral("channels %1").arg(Count);
        return Count - 1;
    }
    void SetChannelNames(const QStringList &Names) override
    {
        Calls << QStringLiteral("names ") + Names.join(u'|');
    }
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        QString row = QStringLiteral("row ") + QString::number(Time, 'g', 17);
        for (int i = 0; i < Stored; ++i)
            row += u' ' + QString::number(Values[i]);
        Calls << row;
        Times.push_back(Time);
    }
    void Finish() override { Calls << QStringLiteral("finish"); }

    // The rows' times, expected to count 0, 1, 2, ... from First.
    ::testing::AssertionResult InSequence(std::int64_t First, std::int64_t Count) const
    {
        if (static_cast<std::int64_t>(Times.size()) != Count)
            return ::testing::AssertionFailure() << Times.size() << " rows instead of " << Count;
        for (std::size_t i = 0; i < Times.size(); ++i)
            if (Times[i] != static_cast<TDateTime>(First + static_cast<std::int64_t>(i)))
                return ::testing::AssertionFailure() << "row " << i << " has time " << Times[i];
        return ::testing::AssertionSuccess();
    }

    QStringList Calls;
    std::vector<TDateTime> Times;
    std::int64_t SizedLines = -1;
};
