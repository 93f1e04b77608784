#pragma once
// Label cells kept from one render to the next: the size of a text in a font and its picture on a
// solid background, so that a label drawn again costs a copy of its pixels instead of shaping and
// rasterising the text. A chart's labels mostly repeat between renders.

#include "platform/draw/Canvas.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <list>

class TTextCache
{
public:
    struct TCell
    {
        TSize Extent;
        bool Measured = false;
        // The cell drawn in Ink on Paper (RGB32, Extent in size); null until first drawn.
        QImage Picture;
        TColor Ink = 0;
        TColor Paper = 0;
    };

    // The cell of Text in the font FontKey names (QFont::key()); a fresh one when missing, which
    // pushes out the cell used least recently once Capacity cells are kept. The reference stays
    // valid until the next call.
    TCell &Cell(const QString &FontKey, const QString &Text);

    int Size() const { return static_cast<int>(FCells.size()); }

    // Starts the next render: cells no render has used for MaxIdleRenders renders are let go.
    void NextRender();

    // Time labels come and go as the window moves: enough for every label of many renders, and
    // a fixed bound on the memory a long-running chart keeps.
    static constexpr int Capacity = 2048;
    // A label gone from the picture this long (half a minute of renders at two a second, far
    // more when rendering only follows the user) is unlikely to come back.
    static constexpr int MaxIdleRenders = 64;

private:
    struct TEntry
    {
        QString Key;
        TCell Cell;
        std::int64_t LastRender = 0;
    };
    std::int64_t FRender = 0;
    // Most recently used first; the index finds an entry by its key.
    std::list<TEntry> FCells;
    QHash<QString, std::list<TEntry>::iterator> FIndex;
};
