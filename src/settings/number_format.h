#pragma once

#include <cmath>
#include <string>

#include "platform/float_chars.h"

namespace sb {

/// Number format "0", the one players see: a whole number, halves away from zero, a minus sign
/// when negative.
inline std::string FormatZero(float value) {
    return std::to_string(std::lround(value));
}

/// A float that only ever holds whole values (kill and death counts), printed without a decimal
/// point: 3, -2. Other values print in their shortest form.
inline std::string FormatCount(float value) {
    char buffer[32];
    return std::string(buffer, WriteShortest(buffer, buffer + sizeof buffer, value));
}

}  // namespace sb
