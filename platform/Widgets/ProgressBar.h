#pragma once
// A smooth progress bar counting from Min to Max. Position is clamped into that range; setting
// it repaints only when the filled length changes by a pixel, so it may be set for every step of
// a long command.

#include <QWidget>

class TProgressBar : public QWidget
{
    Q_OBJECT

public:
    // Min 0, Max 100, Position 0, Step 10.
    explicit TProgressBar(QWidget *Parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    int Step() const { return FStep; }
    void SetMin(int Value);
    void SetMax(int Value);
    void SetPosition(int Value);
    void SetStep(int Value) { FStep = Value; }
    // Advances Position by Step.
    void StepIt() { SetPosition(FPosition + FStep); }

    QSize sizeHint() const override { return {150, 12}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int FilledWidth() const;
    void Refresh(int oldFilled);

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
};
