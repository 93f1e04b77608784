#pragma once
// Numbers of the platform's grammar (StrToFloat's), read plainly: the text is checked against
// the grammar spelled out, rewritten in the C locale's form and read by strtold, which rounds
// correctly.

#include "platform/Types.h"

#include <optional>
#include <string_view>

// The whole of Text as [spaces] [sign] digits with at most one Mark among them (at least one
// digit) [E|e [sign] digits] [spaces], at 80-bit precision; none for any other text.
std::optional<Extended> ReadReferenceNumber(std::string_view Text, char Mark);
