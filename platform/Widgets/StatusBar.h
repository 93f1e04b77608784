#pragma once
// A status bar of numbered panels side by side, each of a fixed width with one line of text.
// Setting a text only stores it and schedules a repaint of that panel, so a command may write
// its progress often without slowing down.

#include <QString>
#include <QWidget>

#include <vector>

class TStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget *Parent = nullptr);

    // Replaces the panels by empty ones of these widths (pixels), numbered from 0.
    void SetPanelWidths(const std::vector<int> &Widths);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    int PanelWidth(int Index) const;

    // The panel's text; empty for a panel that does not exist.
    QString PanelText(int Index) const;
    // Writing a panel that does not exist does nothing.
    void SetPanelText(int Index, const QString &Text);

    QSize sizeHint() const override;

signals:
    // A panel's text was replaced by a different one.
    void PanelTextChanged(int Index, const QString &Text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Panel
    {
        int Width = 0;
        QString Text;
    };
    QRect PanelRect(int Index) const;

    std::vector<Panel> FPanels;
};
