#pragma once
// A framed box with a caption, and a spare integer (Tag) in which a form keeps a value of its
// own for the box.

#include <QGroupBox>

class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TGroupBox(const QString &Caption, QWidget *Parent = nullptr)
        : QGroupBox(Caption, Parent)
    {
    }

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

private:
    int FTag = 0;
};
