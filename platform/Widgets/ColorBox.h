#pragma once
// A colour pick list of the standard colours, each shown with a swatch and its name. Selected
// set in code raises nothing; OnChange follows the user's choice. A colour that is not in the
// list is added as a custom entry when it is selected in code, so the list always shows it.

#include "platform/Types.h"
#include "platform/Widgets/NotifyEvent.h"

#include <QComboBox>
#include <QIcon>

// A square of Size pixels in Color, as the list shows beside each name.
QIcon ColorSwatch(TColor Color, int Size);

class TColorBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorBox(QWidget *Parent = nullptr);

    // The colour shown; clBlack when nothing is.
    TColor Selected() const;
    void SetSelected(TColor Value);

    // Height of each entry in pixels.
    void SetItemHeight(int Value);

    TNotifyEvent OnChange;

private:
    void AddColor(TColor Color, const QString &Name);

    int FItemHeight = 16;
};
