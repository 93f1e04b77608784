#include "platform/system/SaveFileWhole.h"

#include "platform/Exception.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// The system's text for the error number of a failed write, else the device's own.
QString WriteFailure(int error, const QFileDevice &file)
{
    return error ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
}

// A save file that keeps the reason of the first write the system refused in part or whole (a
// full disk, a file-size limit). Qt 6.4 passes a short write on as success and names a refused
// buffered write "Unknown error"; the error number right after the write still tells it.
class TWholeSaveFile final : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

    // Empty while every write went through.
    const QString &Refused() const { return FRefused; }

    // Makes the last buffered write.
    void FlushLast()
    {
        errno = 0;
        if (!flush())
            Refuse(errno);
    }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        errno = 0;
        const qint64 written = QSaveFile::writeData(data, len);
        if (written < len)
            Refuse(errno);
        return written;
    }

private:
    void Refuse(int error)
    {
        if (FRefused.isEmpty())
            FRefused = WriteFailure(error, *this);
    }

    QString FRefused;
};

} // namespace

void SaveFileWhole(const QString &FileName, const std::function<QString(QSaveFile &File)> &Write,
                   const std::function<QString(const QString &Reason)> &Message)
{
    TWholeSaveFile file(FileName);
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        throw EWriteError(Message(reason));
    };
    // The finished file is renamed over the target: only a regular file (or a new name) may be
    // replaced, never a device, a pipe or a folder, a symbolic link's target included.
    const QFileInfo target(FileName);
    if (target.isDir())
        fail(QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile())
        fail(QStringLiteral("it is not a regular file"));
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    const QString reason = Write(file);
    // Qt 6.4's commit() renames a partial file, and answers true, when only the last buffered
    // write fails: that write is made and checked here first.
    if (file.Refused().isEmpty())
        file.FlushLast();
    if (!file.Refused().isEmpty())
        fail(file.Refused());
    if (!reason.isEmpty())
        fail(reason);
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
}
