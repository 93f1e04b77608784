#pragma once
// The platform's error types. Each carries the exact message text that reaches the standard
// error box.

#include <QByteArray>
#include <QString>

#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : FMessage(std::move(message))
        , FUtf8(FMessage.toUtf8())
    {
    }
    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A text that cannot be converted to a number or a date-time, or a bad format pattern.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Memory for a requested size cannot be had; nothing was changed.
class EOutOfMemory : public Exception
{
public:
    EOutOfMemory()
        : Exception(QStringLiteral("Out of memory"))
    {
    }
};

// A value outside the range that an operation accepts; nothing was changed.
class ERangeError : public Exception
{
public:
    using Exception::Exception;
};

// A file cannot be written; the message names the file and the reason.
class EWriteError : public Exception
{
public:
    using Exception::Exception;
};
