#pragma once

#include <cstdlib>
#include <string>

#include "platform/float_chars.h"

namespace sb {

/// A float as the double with the same shortest decimal form, so 0.1f prints as 0.1 in JSON
/// rather than 0.10000000149011612. Deterministic for a given float.
inline double JsonNumber(float value) {
    char buffer[32];
    *WriteShortest(buffer, buffer + sizeof buffer - 1, value) = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace sb
