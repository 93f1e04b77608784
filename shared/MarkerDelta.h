#pragma once
// The differences between the chart's two markers as both programs show them: the time from
// marker A to marker B, and one channel's value at B less its value at A.

#include "platform/Types.h"

#include <QString>

#include <optional>
#include <vector>

// B - A as "[-][<days> d ]hh:mm:ss<decimal separator>zzz" (milliseconds, rounded); empty when
// either instant is not a number (marker A not placed yet).
QString MarkerDeltaTime(TDateTime A, TDateTime B);

// ValuesB[Chan] - ValuesA[Chan], or nothing when either list lacks the channel.
std::optional<Extended> MarkerDeltaValue(const std::vector<Single> &ValuesA,
                                         const std::vector<Single> &ValuesB, int Chan);
