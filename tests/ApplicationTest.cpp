/*
 * Checks the application helpers around errors and events: how the title is derived, how a message
 * is finished for the error box, that Guarded reports whatever is thrown, and that ProcessMessages
 * delivers waiting events.
 */
#include "platform/app/Application.h"
#include "ErrorBoxRecorder.h"
#include "QtPrinters.h"
#include "platform/Exception.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

TEST(Application, TitleIsTheProgramNameWithLowerCaseAfterTheFirstLetter)
{
    EXPECT_EQ(TitleOfProgramFile(QStringLiteral("/opt/kymo/TKymo_Demo1")),
              QStringLiteral("Tkymo_demo1"));
    EXPECT_EQ(TitleOfProgramFile(QStringLiteral("TKymo_Demo1.exe")), QStringLiteral("Tkymo_demo1"));
    // Holds only while these tests are built into a program named test_widgets; its first letter
    // shows that nothing is capitalised.
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("test_widgets"));
}

TEST(Application, FullStopAppendedWhenMissing)
{
    // A message that already ends in a full stop gets no second one, and an empty message stays
    // empty.
    const std::pair<const char *, const char *> cases[] = {
        {"File not found", "File not found."},
        {"'x' is not a valid floating point value", "'x' is not a valid floating point value."},
        {"Out of memory.", "Out of memory."},
        {"", ""},
    };
    for (const auto &[message, text] : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromLatin1(message)), QString::fromLatin1(text));
}

TEST(Application, GuardShowsEveryKindOfErrorAndGoesOn)
{
    ErrorBoxRecorder box;
    Guarded([] { throw EConvertError(QStringLiteral("'a' is not a valid floating point value")); });
    Guarded([] { throw std::bad_alloc(); });
    Guarded([] { throw std::runtime_error("broken"); });
    // An int carries no message, which leads to the general "Unknown error." text.
    Guarded([] { throw 42; });
    bool ran = false;
    // Four caught errors must not keep a later action from running.
    Guarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    const QString title = ApplicationTitle();
    const std::vector<std::pair<QString, QString>> expected = {
        {title, QStringLiteral("'a' is not a valid floating point value.")},
        {title, QStringLiteral("Out of memory.")},
        {title, QStringLiteral("broken.")},
        {title, QStringLiteral("Unknown error.")},
    };
    // Compares the order as well: one box per throw, in sequence.
    EXPECT_EQ(box.shown, expected);
}

TEST(Application, ProcessMessagesRunsPendingEvents)
{
    bool fired = false;
    // Even a zero timeout fires only from event processing, so the flag cannot be set before
    // ProcessMessages.
    QTimer::singleShot(0, [&] { fired = true; });
    ProcessMessages();
    EXPECT_TRUE(fired);
}

} // namespace
