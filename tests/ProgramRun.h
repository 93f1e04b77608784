#pragma once
// A program run as a user runs it from a shell: arguments, bytes on its standard input, its exit
// code and what it wrote to standard error.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct TProgramRun
{
    int Code = -1; // -1: it did not start, did not end in time, or crashed
    QString Errors;
};

// Program run with Arguments and Input on its standard input, to its end.
inline TProgramRun RunProgram(const QString &Program, const QStringList &Arguments,
                              const QByteArray &Input)
{
    QProcess p;
    p.start(Program, Arguments);
    if (!p.waitForStarted(10000))
        return {};
    p.write(Input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}
