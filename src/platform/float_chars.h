#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sb {

// std::to_chars and std::from_chars for floats where the standard library has them (g++'s), and
// stand-ins that give the same text where it does not (libc++ 13, in the browser build).

/// The stand-ins, built everywhere so that tests can hold them to the standard library.
namespace standin {

inline char* WriteShortest(char* first, char* last, float value) {
    // The fewest significant digits that read back, as %e gives them (it rounds correctly, so of
    // the forms of that length it is the nearest, which to_chars picks); then, as to_chars does,
    // the fixed form unless the scientific one is shorter.
    char scientific[32];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                               static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    const std::string text(scientific, static_cast<std::size_t>(length));
    std::string chosen = text;
    if (const std::size_t e = text.find('e'); e != std::string::npos) {
        const bool negative = text[0] == '-';
        std::string digits = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        const int exponent = std::atoi(text.c_str() + e + 1);
        const int count = static_cast<int>(digits.size());
        std::string fixed;
        if (exponent >= count - 1) {
            // A whole number has as many characters whatever its last digits: to_chars then
            // writes the exact value.
            char whole[64];
            fixed = std::string(whole, static_cast<std::size_t>(std::snprintf(
                                           whole, sizeof whole, "%.0f", std::fabs(value))));
        } else if (exponent >= 0)
            fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<std::size_t>(exponent + 1));
        else
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        if (negative) fixed.insert(fixed.begin(), '-');
        if (fixed.size() <= text.size()) chosen = fixed;
    }
    const std::size_t size = std::min(chosen.size(), static_cast<std::size_t>(last - first));
    return std::copy_n(chosen.data(), size, first);
}

inline char* WriteGeneral(char* first, char* last, float value, int precision) {
    char text[64];
    const int length =
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    const std::size_t size =
        std::min(static_cast<std::size_t>(length), static_cast<std::size_t>(last - first));
    return std::copy_n(text, size, first);
}

inline std::from_chars_result ReadFloat(const char* first, const char* last, float& value) {
    const char* at = first;
    const auto digits = [&] {
        const char* start = at;
        while (at < last && *at >= '0' && *at <= '9') ++at;
        return at > start;
    };
    if (at < last && *at == '-') ++at;
    const auto word = [&](const char* text) {
        const std::size_t length = std::strlen(text);
        if (static_cast<std::size_t>(last - at) < length) return false;
        for (std::size_t i = 0; i < length; ++i)
            if (std::tolower(static_cast<unsigned char>(at[i])) != text[i]) return false;
        at += length;
        return true;
    };
    const bool negative = at > first;
    if (word("inf")) {
        word("inity");
        value = negative ? -HUGE_VALF : HUGE_VALF;
        return {at, std::errc()};
    }
    if (word("nan")) {
        // "nan(chars)", as strtof takes it.
        const char* open = at;
        if (at < last && *at == '(') {
            ++at;
            while (at < last && (std::isalnum(static_cast<unsigned char>(*at)) || *at == '_')) ++at;
            if (at < last && *at == ')')
                ++at;
            else
                at = open;
        }
        value = negative ? -NAN : NAN;
        return {at, std::errc()};
    }
    bool any = digits();
    if (at < last && *at == '.') {
        ++at;
        any = digits() || any;
    }
    if (!any) return {first, std::errc::invalid_argument};
    if (at < last && (*at == 'e' || *at == 'E')) {
        const char* mantissaEnd = at;
        ++at;
        if (at < last && (*at == '+' || *at == '-')) ++at;
        if (!digits()) at = mantissaEnd;
    }
    const std::string text(first, at);
    const float read = std::strtof(text.c_str(), nullptr);
    // Too large, or a number that is not zero but reads as zero.
    const std::size_t mantissa = text.find_first_of("eE");
    const bool zero = text.find_first_of("123456789") >= mantissa;
    if (std::isinf(read) || (read == 0 && !zero)) return {at, std::errc::result_out_of_range};
    value = read;
    return {at, std::errc()};
}

}  // namespace standin

/// Writes the shortest decimal form that reads back as `value` ("0.1", "30", "1e+20"), as
/// std::to_chars does; returns the end.
inline char* WriteShortest(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value).ptr;
#else
    return standin::WriteShortest(first, last, value);
#endif
}

/// Writes `value` as printf's %.*g does (std::chars_format::general); returns the end.
inline char* WriteGeneral(char* first, char* last, float value, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
#else
    return standin::WriteGeneral(first, last, value, precision);
#endif
}

/// Reads a decimal number at `first` as std::from_chars does: an optional minus, digits with at
/// most one point, an optional exponent; no leading space or plus sign. A number too large for
/// a float leaves `value` alone and says result_out_of_range.
inline std::from_chars_result ReadFloat(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return standin::ReadFloat(first, last, value);
#endif
}

}  // namespace sb
