#pragma once
// Records what the standard error box would show, instead of showing it, while it lives.
#include "platform/app/Application.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct ErrorBoxRecorder
{
    ErrorBoxRecorder()
    {
        SetErrorBoxHook([this](const QString &caption, const QString &text) {
            shown.emplace_back(caption, text);
        });
    }
    ~ErrorBoxRecorder() { SetErrorBoxHook({}); }
    ErrorBoxRecorder(const ErrorBoxRecorder &) = delete;
    ErrorBoxRecorder &operator=(const ErrorBoxRecorder &) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const auto &s : shown)
            texts << s.second;
        return texts;
    }

    std::vector<std::pair<QString, QString>> shown; // caption, text
};
