/*
 * Updates drawing state and signals implementations about a new font or line through FontChanged
 * and LineSerial.
 */
#include "platform/draw/Canvas.h"

void TCanvas::SetBrushColor(TColor Value)
{
    FBrush.Color = Value;
    FBrush.Style = bsSolid;
}

void TCanvas::SetFont(const QFont &Value)
{
    FFont = Value;
    FontChanged();
}

void TCanvas::MoveTo(int X, int Y)
{
    FPenPos = {X, Y};
    ++FLineSerial;
}
