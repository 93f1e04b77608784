#pragma once
// Opens the refresh protocol of TKymo to tests.
#include "chart/Kymo.h"

class KymoProbe : public TKymo
{
public:
    using TKymo::FDragging;
    using TKymo::FInvalidateCount;
    using TKymo::FRendering;
    using TKymo::FSizeChanged;
    using TKymo::Paint;
    using TKymo::TKymo;
};
