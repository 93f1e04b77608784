/*
 * Turns an exception that escaped an event handler into a message for the user. Guarded calls
 * HandleException, which has MessageOf rethrow the exception to choose a text by its type and
 * passes that to ShowErrorBox. One process-wide hook, when set, receives the finished caption and
 * text in place of the modal box.
 */
#include "platform/app/Application.h"

#include "platform/Exception.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <new>

namespace {

std::function<void(const QString &, const QString &)> &CurrentHook()
{
    static std::function<void(const QString &, const QString &)> hook;
    return hook;
}

QString MessageOf(const std::exception_ptr &error)
{
    // Handlers are tried in order: std::bad_alloc derives from std::exception, so it must come
    // first to get its own text.
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.Message();
    } catch (const std::bad_alloc &) {
        return EOutOfMemory().Message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

QString ApplicationTitle()
{
    return TitleOfProgramFile(QCoreApplication::applicationFilePath());
}

QString TitleOfProgramFile(const QString &Path)
{
    // Only the last extension is cut: "My.Tool.exe" gives "My.Tool", and the result is "My.tool".
    const QString name = QFileInfo(Path).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString &Message)
{
    if (Message.isEmpty() || Message.endsWith(u'.'))
        return Message;
    return Message + u'.';
}

void ShowErrorBox(const QString &Message)
{
    const QString caption = ApplicationTitle();
    const QString text = ErrorBoxText(Message);
    if (CurrentHook()) {
        CurrentHook()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SetErrorBoxHook(std::function<void(const QString &Caption, const QString &Message)> Hook)
{
    CurrentHook() = std::move(Hook);
}

void HandleException() noexcept
{
    // An exception leaving this noexcept function would terminate the program, so one thrown by
    // the box or hook ends here.
    try {
        ShowErrorBox(MessageOf(std::current_exception()));
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}

void ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
