#pragma once
// A file written whole or not at all: under a temporary name beside it (QSaveFile), which
// replaces it only once everything is written and flushed. A failure leaves the file as it was
// and nothing else behind.

#include <QSaveFile>
#include <QString>

#include <functional>

// Writes FileName by Write, which answers the reason of its own failure, or an empty text. Any
// failure (opening, Write's, the last buffered write, the rename) raises EWriteError with
// Message(reason), the reason being the system's text ("No space left on device", "File too
// large", "Permission denied"). Only a regular file is replaced: a FileName that is (or links to)
// a folder, a device, a pipe or a socket fails before anything is written.
void SaveFileWhole(const QString &FileName, const std::function<QString(QSaveFile &File)> &Write,
                   const std::function<QString(const QString &Reason)> &Message);
