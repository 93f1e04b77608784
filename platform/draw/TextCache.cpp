/*
 * Pairs a list kept in order of use with a hash of iterators into it, so that finding a cell,
 * moving it to the front and dropping one from the tail need no walk.
 */
#include "platform/draw/TextCache.h"

TTextCache::TCell &TTextCache::Cell(const QString &FontKey, const QString &Text)
{
    QString key;
    key.reserve(FontKey.size() + Text.size() + 1);
    key += FontKey;
    key += QChar(u'\x1f');
    key += Text;
    if (const auto found = FIndex.constFind(key); found != FIndex.constEnd()) {
        // Splicing relinks the node without copying it, so the iterator in the index stays valid.
        FCells.splice(FCells.begin(), FCells, *found);
        FCells.front().LastRender = FRender;
        return FCells.front().Cell;
    }
    if (FCells.size() >= static_cast<std::size_t>(Capacity)) {
        FIndex.remove(FCells.back().Key);
        FCells.pop_back();
    }
    FCells.push_front({key, TCell {}, FRender});
    FIndex.insert(key, FCells.begin());
    return FCells.front().Cell;
}

void TTextCache::NextRender()
{
    ++FRender;
    // Least recently used last: the idle cells are the tail of the list.
    while (!FCells.empty() && FRender - FCells.back().LastRender > MaxIdleRenders) {
        FIndex.remove(FCells.back().Key);
        FCells.pop_back();
    }
}
