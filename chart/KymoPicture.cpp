// TKymo: pictures of the chart (files, images at other sizes) and rendering at device resolution
// on screens whose pixel ratio is above 1.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "platform/Exception.h"
#include "platform/draw/Color.h"
#include "platform/draw/ImageCanvas.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/system/SaveFileWhole.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QSvgGenerator>

#include <cmath>

namespace {

// PictureType picks the value from the file name. Both SavePicture overloads treat whatever is not
// Png as Svg, so a further type needs a branch of its own in each.
enum class TPictureType {
    Png, // a copy of the pixels
    Svg  // a vector picture, text as text
};

QString FailureMessage(const QString &FileName, const QString &Reason)
{
    return QStringLiteral("Cannot save the picture \"%1\": %2").arg(FileName, Reason);
}

[[noreturn]] void FailWrite(const QString &FileName, const QString &Reason)
{
    throw EWriteError(FailureMessage(FileName, Reason));
}

// Only the part after the last dot counts, in either case: "run.2.PNG" gives "png". The callers
// ask before opening a file, so a name with an unusable extension fails with nothing written.
TPictureType PictureType(const QString &FileName)
{
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return TPictureType::Png;
    if (suffix == QLatin1String("svg"))
        return TPictureType::Svg;
    FailWrite(FileName,
              suffix.isEmpty()
                  ? QStringLiteral("the name has no extension (use .png or .svg)")
                  : QStringLiteral("unknown picture type \".%1\" (use .png or .svg)").arg(suffix));
}

// The file is written whole or not at all, so a failure never leaves a partial picture under
// the target's name.
template<typename Write> void WriteAtomically(const QString &FileName, Write write)
{
    SaveFileWhole(FileName, write,
                  [&](const QString &reason) { return FailureMessage(FileName, reason); });
}

void WritePng(const QString &FileName, const QImage &Image)
{
    WriteAtomically(FileName, [&](QSaveFile &file) {
        QImageWriter writer(&file, "png");
        if (writer.write(Image))
            return QString();
        return file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    });
}

// Why Width x Height is no size to render at; empty when it is one.
QString SizeProblem(int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        return QStringLiteral("the size %1 x %2 is empty").arg(Width).arg(Height);
    if (!TKymo::PictureSizeAllowed(Width, Height))
        return QStringLiteral("the size %1 x %2 is beyond the limit of %3 pixels a side and %4 "
                              "pixels in all")
            .arg(Width)
            .arg(Height)
            .arg(TKymo::MaxPictureSide)
            .arg(TKymo::MaxPicturePixels);
    return {};
}

} // namespace

bool TKymo::PictureSizeAllowed(int Width, int Height)
{
    return Width >= 1 && Height >= 1 && Width <= MaxPictureSide && Height <= MaxPictureSide
        && std::int64_t {Width} * Height <= MaxPicturePixels;
}

void TKymo::RenderAside(QSize Size, TCanvas &Canvas)
{
    // Nothing redraws the bitmap from inside; the shown layout stays as it is.
    const QScopedValueRollback rendering(FRendering, true);
    TChartLayout layout(Size.width(), Size.height(), Margins());
    Render(Canvas, layout);
}

QImage TKymo::Picture(int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        return {};
    if (const QString problem = SizeProblem(Width, Height); !problem.isEmpty())
        throw ERangeError(QStringLiteral("Cannot make the picture: ") + problem);
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(ToQColor(FBorderColor));
    {
        TImageCanvas canvas(image, &FImpl->TextCache);
        RenderAside(image.size(), canvas);
    }
    return image;
}

// In logical pixels: a bitmap of 1600 x 1200 at ratio 2 gives 800 x 600.
QSize TKymo::BitmapSize() const
{
    return FBitmap.deviceIndependentSize().toSize();
}

void TKymo::SavePicture(const QString &FileName)
{
    // The PNG holds the last render at device pixels, while the SVG is drawn anew at the logical
    // size.
    if (PictureType(FileName) == TPictureType::Png)
        WritePng(FileName, FBitmap);
    else
        SaveSvg(FileName, BitmapSize());
}

void TKymo::SavePicture(const QString &FileName, int Width, int Height)
{
    if (const QString problem = SizeProblem(Width, Height); !problem.isEmpty())
        FailWrite(FileName, problem);
    if (PictureType(FileName) == TPictureType::Png)
        WritePng(FileName, Picture(Width, Height));
    else
        SaveSvg(FileName, QSize(Width, Height));
}

void TKymo::SaveSvg(const QString &FileName, QSize Size)
{
    WriteAtomically(FileName, [&](QSaveFile &file) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(Size);
        svg.setViewBox(QRect(QPoint(0, 0), Size));
        // The resolution of an image, so that fonts sized in points come out as on the bitmap.
        svg.setResolution(QImage(1, 1, QImage::Format_RGB32).logicalDpiX());
        svg.setTitle(QStringLiteral("Kymo chart"));
        {
            TPainterCanvas canvas(svg, Size.width(), Size.height());
            canvas.SetBrushColor(FBorderColor);
            canvas.FillRect({0, 0, Size.width(), Size.height()});
            RenderAside(Size, canvas);
        }
        return file.error() != QFileDevice::NoError ? file.errorString() : QString();
    });
}

// ---- device resolution ----

void TKymo::RenderScaled(int W, int H, qreal Ratio)
{
    const QSize logical(W > 0 ? W : BitmapSize().width(), H > 0 ? H : BitmapSize().height());
    // Rounded up so that the last logical column and row are covered: 801 at ratio 1.25 is
    // 1001.25, hence 1002 pixels.
    const QSize device(static_cast<int>(std::ceil(logical.width() * Ratio)),
                       static_cast<int>(std::ceil(logical.height() * Ratio)));
    // The shown image may share the bitmap's pixels; a fresh image spares copying them.
    if (FBitmap.size() != device || FBitmap.devicePixelRatio() != Ratio || !FBitmap.isDetached()) {
        FBitmap = QImage(device, QImage::Format_RGB32);
        FBitmap.setDevicePixelRatio(Ratio);
    }
    FBitmap.fill(ToQColor(FBorderColor));
    TPainterCanvas canvas(FBitmap, logical.width(), logical.height());
    // No TAsideScope here: the mappings this render sets stay in force for the chart on screen.
    RenderTo(canvas);
}

// Lets Paint render again when the chart moves to a screen with another ratio though its logical
// size is unchanged.
bool TKymo::BitmapRatioStale() const
{
    return FBitmap.devicePixelRatio() != devicePixelRatioF();
}

// Draw works in logical pixels on both paths, so callers need not know the image's ratio.
void TKymo::DrawOnImage(QImage &Image, const std::function<void(TCanvas &)> &Draw)
{
    if (Image.devicePixelRatio() == 1) {
        TImageCanvas canvas(Image);
        Draw(canvas);
        return;
    }
    const QSize logical = Image.deviceIndependentSize().toSize();
    TPainterCanvas canvas(Image, logical.width(), logical.height());
    Draw(canvas);
}
