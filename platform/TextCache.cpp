/*
 * Finds or creates label cells by font and text.
 */
#include "platform/TextCache.h"

TTextCache::TCell &TTextCache::Cell(const QString &FontKey, const QString &Text)
{
    // Checked before the lookup: at 2048 cells even a hit clears.
    if (FCells.size() >= Capacity)
        FCells.clear();
    QString key;
    key.reserve(FontKey.size() + Text.size() + 1);
    key += FontKey;
    key += QChar(u'\x1f');
    key += Text;
    return FCells[key];
}
