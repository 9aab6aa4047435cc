#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sb {

/// What the text of a preference file holds. Every top-level member whose value is a 32-bit
/// integer is kept; any other member is named, never guessed at (a wrapped or rounded number
/// would be written back as if the player had chosen it).
struct PreferenceFileContents {
    std::map<std::string, std::int32_t> values;
    /// Members whose value is not a 32-bit integer; they read as absent. Sorted.
    std::set<std::string> badKeys;
    /// Empty when the text is one JSON object; otherwise why it is not, e.g. "is not valid JSON
    /// at byte 12". `values` and `badKeys` are then empty.
    std::string problem;

    bool Clean() const { return problem.empty() && badKeys.empty(); }
};

/// Reads `text` in one pass without building a document, so time and memory grow linearly with
/// its size. Never throws. A key given twice counts with its last value.
PreferenceFileContents ParsePreferenceFile(std::string_view text);

/// The file text for `values`: one JSON object, one member per line, sorted by key, ending in a
/// newline. Every key must be valid UTF-8 (see IsValidUtf8).
std::string WritePreferenceFile(const std::map<std::string, std::int32_t>& values);

}  // namespace sb
