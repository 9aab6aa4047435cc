#pragma once

#include <string_view>

namespace sb {

/// True when `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
/// forms, no surrogates, nothing past U+10FFFF. JSON can carry only such text, so anything from
/// outside that may end up in a preference file or a dump is checked with this where it enters.
bool IsValidUtf8(std::string_view text);

}  // namespace sb
