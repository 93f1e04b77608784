#pragma once
// Label cells kept from one render to the next: the size of a text in a font and its picture on a
// solid background, so that a label drawn again costs a copy of its pixels instead of shaping and
// rasterising the text. A chart's labels mostly repeat between renders.

#include "platform/Canvas.h"

#include <QHash>
#include <QImage>
#include <QString>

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

    // The cell of Text in the font FontKey names (QFont::key()); a fresh one when missing. The
    // reference stays valid until the next call.
    TCell &Cell(const QString &FontKey, const QString &Text);

    int Size() const { return static_cast<int>(FCells.size()); }

private:
    // Past this many cells the cache starts again: labels come and go as the window moves.
    static constexpr int Capacity = 2048;
    QHash<QString, TCell> FCells;
};
