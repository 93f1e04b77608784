#pragma once
// The logs under tests/data, by name.
#include <QString>

inline QString DataFile(const char *name)
{
    return QStringLiteral(KYMO_TEST_DATA "/") + QString::fromLatin1(name);
}
