#include "platform/preference_file.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace sb {

namespace {

using Json = nlohmann::json;

// Streams the parser's events into the contents: only members of the top-level object count,
// and anything nested inside a member's value is skipped.
class PreferenceReader : public nlohmann::json_sax<Json> {
  public:
    explicit PreferenceReader(PreferenceFileContents& out) : out_(out) {}

    bool null() override { return Scalar(false, 0); }
    bool boolean(bool) override { return Scalar(false, 0); }
    bool number_integer(number_integer_t value) override {
        return Scalar(value >= std::numeric_limits<std::int32_t>::min() &&
                          value <= std::numeric_limits<std::int32_t>::max(),
                      value);
    }
    bool number_unsigned(number_unsigned_t value) override {
        // Unsigned is how the parser hands over every non-negative integer; those past 2^63
        // must not pass through a signed conversion, which would wrap them into range.
        const bool fits =
            value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max());
        return Scalar(fits, fits ? static_cast<std::int64_t>(value) : 0);
    }
    bool number_float(number_float_t, const string_t&) override { return Scalar(false, 0); }
    bool string(string_t&) override { return Scalar(false, 0); }
    bool binary(binary_t&) override { return Scalar(false, 0); }

    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (depth_ == 1) key_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        out_ = {};
        out_.problem = "is not valid JSON at byte " + std::to_string(position);
        return false;
    }

  private:
    bool Scalar(bool fits, std::int64_t value) {
        if (depth_ == 0) return NotAnObject();
        if (depth_ == 1) {
            if (fits) {
                if (!out_.badKeys.empty()) out_.badKeys.erase(key_);
                // Files come sorted from WritePreferenceFile, so the end is nearly always the
                // right place and the insertion costs no search.
                out_.values.insert_or_assign(out_.values.end(), std::move(key_),
                                             static_cast<std::int32_t>(value));
            } else {
                Bad();
            }
        }
        return true;
    }
    bool Open(bool object) {
        if (depth_ == 0 && !object) return NotAnObject();
        if (depth_ == 1) Bad();
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    void Bad() {
        out_.values.erase(key_);
        out_.badKeys.insert(key_);
    }
    bool NotAnObject() {
        out_ = {};
        out_.problem = "is not a JSON object";
        return false;
    }

    PreferenceFileContents& out_;
    std::string key_;
    std::uint64_t depth_ = 0;
};

}  // namespace

PreferenceFileContents ParsePreferenceFile(std::string_view text) {
    PreferenceFileContents contents;
    PreferenceReader reader(contents);
    Json::sax_parse(text, &reader);
    return contents;
}

std::string WritePreferenceFile(const std::map<std::string, std::int32_t>& values) {
    std::string text = "{";
    const char* separator = "\n  ";
    for (const auto& [key, value] : values) {
        text += separator;
        text += Json(key).dump();
        text += ": ";
        text += std::to_string(value);
        separator = ",\n  ";
    }
    text += values.empty() ? "}\n" : "\n}\n";
    return text;
}

}  // namespace sb
