#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/float_chars.h"

// The browser build prints and reads floats through the stand-ins (its libc++ has no
// floating-point to_chars or from_chars); dumps and labels must read the same there.

namespace sb {
namespace {

std::string Library(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string StandIn(float value) {
    char text[64];
    return std::string(text, standin::WriteShortest(text, text + sizeof text, value));
}

TEST(FloatChars, StandInsWriteWhatTheLibraryWrites) {
    // The turns between the fixed and the scientific form, whole numbers past float precision,
    // the smallest and largest floats.
    const float cases[] = {
        0.0f,         -0.0f,       1.0f,          30.0f,  0.1f,    -2.5f, 1e-4f,  1e-5f,
        0.001234f,    1e7f,        1e16f,         1e20f,  1.5e15f, 3e38f, 1e-45f, 1.17549435e-38f,
        123456789.0f, 16777217.0f, -271614180.0f, 100.0f, 1234.5f, 0.3f};
    for (const float value : cases) EXPECT_EQ(StandIn(value), Library(value)) << value;

    // Every kind of float, by its bits, and the range the game's positions live in.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> positions(-100, 100);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t bits = random();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            ASSERT_EQ(StandIn(value), Library(value)) << value;
        }
        const float position = positions(random);
        ASSERT_EQ(StandIn(position), Library(position)) << position;
        char library[64];
        char standIn[64];
        for (const int precision : {1, 3, 7}) {
            const std::string a(library, std::to_chars(library, library + sizeof library, position,
                                                       std::chars_format::general, precision)
                                             .ptr);
            const std::string b(standIn, standin::WriteGeneral(standIn, standIn + sizeof standIn,
                                                               position, precision));
            ASSERT_EQ(a, b) << position << " at " << precision;
        }
    }
}

TEST(FloatChars, StandInReadsWhatTheLibraryReads) {
    const char* cases[] = {"5",       "-5",    ".5",    "5.",   "-.5e2",     "1e3",   "1E-3",
                           "1e",      "1e+",   "2.5em", "-",    "",          ".",     "abc",
                           "+5",      " 5",    "0x10",  "12px", "1.5.5",     "1e99",  "-1e99",
                           "1e-99",   "1e-46", "1e-40", "inf",  "-INFINITY", "infin", "nan",
                           "NaN(12)", "nan(",  "0e5"};
    for (const char* text : cases) {
        const char* end = text + std::strlen(text);
        float library = -7;
        float standIn = -7;
        const auto a = std::from_chars(text, end, library);
        const auto b = standin::ReadFloat(text, end, standIn);
        EXPECT_EQ(b.ec, a.ec) << '"' << text << '"';
        EXPECT_EQ(b.ptr - text, a.ptr - text) << '"' << text << '"';
        EXPECT_TRUE(standIn == library || (std::isnan(standIn) && std::isnan(library)))
            << '"' << text << "\": " << standIn << " against " << library;
    }
}

}  // namespace
}  // namespace sb
