#pragma once
// The differences between the chart's two markers as both programs show them: the time from
// marker A to marker B, and one channel's value at B less its value at A; and the texts of the
// value readouts.

#include "platform/Types.h"

#include <QString>

#include <optional>
#include <vector>

// B - A as "[-][<days> d ]hh:mm:ss<decimal separator>zzz" (milliseconds, rounded); empty when
// either instant is not a number (marker A not placed yet).
QString MarkerDeltaTime(TDateTime A, TDateTime B);

// ValuesB[Chan] - ValuesA[Chan], or nothing when either list lacks the channel or either value
// is NaN (missing there).
std::optional<Extended> MarkerDeltaValue(const std::vector<Single> &ValuesA,
                                         const std::vector<Single> &ValuesB, int Chan);

// A channel's value at a marker as the readout shows it: the fewest digits that read back as the
// same Single (SingleToStr), under the regional decimal separator; empty for NaN (missing).
QString MarkerValueText(Single Value);

// A difference of two channel values as the readout shows it: rounded to a Single and written as
// MarkerValueText, so 78.13885 less 0.1 reads "78.03885", not "78.0388473495841"; in FloatToStr's
// 15 digits where it lies beyond the Single range; empty for NaN.
QString MarkerDeltaValueText(Extended Delta);
