/*
 * Fills a combo box with swatch entries whose item data holds the colour as an int. That data, not
 * the name or the icon, is what Selected reads, SetSelected searches and SetItemHeight redraws the
 * swatches from. A custom entry stays in the list once added, so selecting its colour again finds
 * it instead of adding a second one.
 */
#include "platform/Widgets/ColorBox.h"

#include "platform/app/Application.h"
#include "platform/draw/Color.h"

#include <QPixmap>

#include <array>

namespace {

struct NamedColor
{
    TColor Color;
    const char *Name;
};

// The sixteen standard colours, in the order the platform lists them.
constexpr std::array<NamedColor, 16> StandardColors = {{
    {clBlack, "Black"},
    {clMaroon, "Maroon"},
    {clGreen, "Green"},
    {clOlive, "Olive"},
    {clNavy, "Navy"},
    {clPurple, "Purple"},
    {clTeal, "Teal"},
    {clGray, "Gray"},
    {clSilver, "Silver"},
    {clRed, "Red"},
    {clLime, "Lime"},
    {clYellow, "Yellow"},
    {clBlue, "Blue"},
    {clFuchsia, "Fuchsia"},
    {clAqua, "Aqua"},
    {clWhite, "White"},
}};

QString CustomName(TColor color)
{
    // Eight zero-padded hex digits; the cast to unsigned keeps palette colours from showing as
    // negative numbers: clBtnFace gives "$FF00000F".
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QChar(u'0')).toUpper();
}

} // namespace

TColorBox::TColorBox(QWidget *Parent)
    : QComboBox(Parent)
{
    setIconSize(QSize(FItemHeight - 4, FItemHeight - 4));
    for (const NamedColor &c : StandardColors)
        AddColor(c.Color, QString::fromLatin1(c.Name));
    connect(this, &QComboBox::activated, this,
            [this] { Guarded([this] { RaiseEvent(OnChange, this); }); });
}

TColor TColorBox::Selected() const
{
    const QVariant v = currentData();
    return v.isValid() ? static_cast<TColor>(v.toInt()) : clBlack;
}

void TColorBox::SetSelected(TColor Value)
{
    int index = findData(static_cast<int>(Value));
    if (index < 0) {
        AddColor(Value, CustomName(Value));
        index = count() - 1;
    }
    // Emits no activated signal, so OnChange stays quiet here.
    setCurrentIndex(index);
}

void TColorBox::SetItemHeight(int Value)
{
    // Stored as well as applied, because AddColor sizes the swatches of later custom entries from
    // it.
    FItemHeight = Value;
    setIconSize(QSize(Value - 4, Value - 4));
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, ColorSwatch(static_cast<TColor>(itemData(i).toInt()), Value - 4));
}

QIcon ColorSwatch(TColor Color, int Size)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(ToQColor(Color));
    return QIcon(pixmap);
}

void TColorBox::AddColor(TColor Color, const QString &Name)
{
    addItem(ColorSwatch(Color, FItemHeight - 4), Name, static_cast<int>(Color));
}
