#pragma once
// A status bar of numbered panels side by side, each with one line of text. Setting a text only
// stores it and schedules a repaint, so a command may write its progress often without slowing
// down.
//
// Panels have their own widths, and keep them while the bar has room for those and for every
// text (the last panel then takes what is left). In a narrower bar they shrink to their texts
// (FitPanelWidths), and where even a text does not fit it is cut short with "…" and shown whole
// as the panel's tool tip.

#include <QString>
#include <QWidget>

#include <vector>

// The widths panels are drawn with in a bar Available pixels wide, given their own widths and
// the widths their texts need (Needed, one per panel):
// - when the larger of the two fits for every panel, each panel gets it and the last one also
//   the rest of the bar;
// - otherwise, when the texts fit, each panel gets its text's width and a share of the rest in
//   proportion to what it lacks of its own width;
// - otherwise the texts' widths shrink in proportion, their texts to be elided.
// The widths add up to Available (not below 0).
std::vector<int> FitPanelWidths(const std::vector<int> &Widths, const std::vector<int> &Needed,
                                int Available);

class TStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget *Parent = nullptr);

    // Replaces the panels by empty ones of these widths (pixels), numbered from 0.
    void SetPanelWidths(const std::vector<int> &Widths);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    int PanelWidth(int Index) const;
    // The width the panel is drawn with at the bar's present width (see FitPanelWidths).
    int ShownWidth(int Index) const;

    // The panel's text; empty for a panel that does not exist.
    QString PanelText(int Index) const;
    // Writing a panel that does not exist does nothing.
    void SetPanelText(int Index, const QString &Text);

    QSize sizeHint() const override;

signals:
    // A panel's text was replaced by a different one.
    void PanelTextChanged(int Index, const QString &Text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Panel
    {
        int Width = 0;
        QString Text;
    };
    std::vector<int> ShownWidths() const;
    int TextWidth(const QString &Text) const;
    QRect TextRect(const QRect &PanelRect) const;
    QRect PanelRect(int Index) const;

    std::vector<Panel> FPanels;
};
