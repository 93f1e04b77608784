#pragma once
// A viewer window under pinned regional settings, with the error box recorded.
#include "ErrorBoxRecorder.h"
#include "QtPrinters.h"
#include "TestData.h"
#include "demo1/TKymo_Demo1_Unit1.h"
#include "platform/app/Application.h"
#include "platform/text/Regional.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline TRegionalSettings ViewerRegional(QChar decimalSeparator)
{
    TRegionalSettings s;
    s.DecimalSeparator = decimalSeparator;
    s.ThousandSeparator = decimalSeparator == u',' ? u'.' : u',';
    s.DateSeparator = u'.';
    s.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return s;
}

// Writes bytes as the file "log.txt" in dir and returns its path.
inline QString WriteFile(const QTemporaryDir &dir, const std::string &bytes)
{
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

class ViewerTest : public testing::Test
{
protected:
    explicit ViewerTest(QChar decimalSeparator = u'.')
        : FRegional(std::make_unique<ScopedRegional>(ViewerRegional(decimalSeparator)))
        , form(std::make_unique<TForm1>())
    {
    }

    // Imports as the menu command does: an error goes to the error box.
    void Import(const QString &path)
    {
        Guarded([&] { form->ImportFile(path); });
    }

    std::unique_ptr<ScopedRegional> FRegional;
    ErrorBoxRecorder errors;
    std::unique_ptr<TForm1> form;
};
