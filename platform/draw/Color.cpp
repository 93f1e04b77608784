/*
 * Converts between TColor and QColor, looking system colours up in the palette by their low byte.
 */
#include "platform/draw/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole RoleOf(TColor color)
{
    switch (static_cast<std::uint32_t>(color) & 0xFFu) {
    case 0x05:
        return QPalette::Base;
    case 0x08:
        return QPalette::Text;
    case 0x0F:
    default:
        return QPalette::Button;
    }
}

} // namespace

QColor ToQColor(TColor color)
{
    if (IsSystemColor(color))
        return QGuiApplication::palette().color(RoleOf(color));
    // Red is the lowest byte, then green, then blue: 0x0000FF is pure red, the reverse of Qt's
    // 0xRRGGBB order.
    const auto c = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor &color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}
