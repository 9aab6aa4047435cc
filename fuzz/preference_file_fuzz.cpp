// libFuzzer target: any bytes as a preference file. The streaming reader must agree with a
// full JSON parse on every member, and what the store would write back must read the same.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/preference_file.h"

namespace {

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and libFuzzer
// takes the abort as a crash.
void Check(bool holds) {
    if (!holds) std::abort();
}

// The unsigned case must come first, since is_number_integer is also true for unsigned values.
// 2147483648 fails, -2147483648 passes, and 1.0 is a float and so fails.
bool FitsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (value.is_number_integer())
        return value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
               value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sb::PreferenceFileContents contents = sb::ParsePreferenceFile(text);

    const auto document = nlohmann::json::parse(text, nullptr, false);
    const bool object = !document.is_discarded() && document.is_object();
    // Valid JSON is not enough: "[]" parses, yet the reader must report a problem because it is
    // not an object.
    Check(contents.problem.empty() == object);
    if (object) {
        std::size_t kept = 0;
        for (const auto& [key, value] : document.items()) {
            const auto it = contents.values.find(key);
            if (FitsInt32(value)) {
                Check(it != contents.values.end() && it->second == value.get<std::int64_t>());
                ++kept;
            } else {
                Check(it == contents.values.end() && contents.badKeys.count(key) == 1);
            }
        }
        // Each fitting member was found above, so equal counts prove the reader added no key of
        // its own.
        Check(kept == contents.values.size());
        Check(document.size() == contents.values.size() + contents.badKeys.size());
    } else {
        Check(contents.values.empty() && contents.badKeys.empty());
    }

    // Only the values are written back, so bad keys are gone and the second read must be clean.
    const sb::PreferenceFileContents again =
        sb::ParsePreferenceFile(sb::WritePreferenceFile(contents.values));
    Check(again.Clean() && again.values == contents.values);
    return 0;
}
