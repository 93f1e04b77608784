// TKymo: rendering into the off-screen image, and painting.
#include "chart/Kymo.h"

#include "platform/Color.h"

#include <QPainter>

void TKymo::Paint()
{
    if (height() != FRenderHeight || FRenderWidth != width() || FDragging || FSizeChanged) {
        SetRenderHeight(height());
        SetRenderWidth(width());
        FSizeChanged = false;
        if (!FRendering)
            RenderTrend(FRenderWidth, FRenderHeight);
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, FBitmap);
}

void TKymo::RenderTrend(int W, int H)
{
    ++FRenderCount;
    const int newWidth = W > 0 ? W : FBitmap.width();
    const int newHeight = H > 0 ? H : FBitmap.height();
    if (newWidth != FBitmap.width() || newHeight != FBitmap.height())
        FBitmap = QImage(newWidth, newHeight, QImage::Format_RGB32);
    const int s = GetSelectedChan();
    FAxisMin = GetChanScaleMin(s);
    FAxisMax = GetChanScaleMax(s);
    const long long pw = static_cast<long long>(FBitmap.width()) - FMarginLeft - FMarginRight;
    if (pw <= 0 || FBitmap.isNull())
        return;
    DrawFrameAndGrid();
}

void TKymo::DrawFrameAndGrid()
{
    QPainter canvas(&FBitmap);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // The whole image in the border colour, then the plot area in Color inside a black outline
    // covering Left..Right-1 x Top..Bottom-1.
    canvas.fillRect(QRect(0, 0, width(), height()), ToQColor(FBorderColor));
    const QRect plot(QPoint(FMarginLeft, FMarginTop),
                     QPoint(width() - FMarginRight - 1, height() - FMarginBottom - 1));
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    canvas.fillRect(plot, ToQColor(FColor));
    canvas.setPen(QPen(ToQColor(clBlack), 0));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(plot.adjusted(0, 0, -1, -1));
}
