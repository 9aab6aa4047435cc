/*
 * Checks the text form of the preferences in both directions. Parsing sorts its outcome in two: a
 * problem when the text as a whole is unusable, or a set of bad keys beside the values that were
 * fine. Writing must give text that parses back to the same map.
 */
#include <gtest/gtest.h>

#include "platform/preference_file.h"

namespace sb {
namespace {

using Values = std::map<std::string, std::int32_t>;

TEST(PreferenceFile, KeepsThirtyTwoBitMembersAndNamesTheRest) {
    // The last of several equal keys decides alone, whether it makes the key good or bad. A nested
    // value condemns just its outer key: B and C inside A are not named.
    const struct {
        const char* text;
        Values values;
        std::set<std::string> bad;
    } cases[] = {
        {"{}", {}, {}},
        {" {\"A\": -2147483648, \"B\": 2147483647, \"C\": 0}\n",
         {{"A", -2147483647 - 1}, {"B", 2147483647}, {"C", 0}},
         {}},
        {"{\"A\": 1, \"A\": 2}", {{"A", 2}}, {}},
        {"{\"A\": 1, \"A\": \"x\"}", {}, {"A"}},
        {"{\"A\": \"x\", \"A\": 3}", {{"A", 3}}, {}},
        {"{\"A\": {\"B\": 1, \"C\": [2]}, \"D\": 4}", {{"D", 4}}, {"A"}},
        {"{\"A\": 18446744073709551615, \"B\": -0}", {{"B", 0}}, {"A"}},
        {"{\"\": 5, \"\\u00fc\\n\": 6}", {{"", 5}, {"\xc3\xbc\n", 6}}, {}},
    };
    for (const auto& c : cases) {
        const PreferenceFileContents contents = ParsePreferenceFile(c.text);
        EXPECT_EQ(contents.problem, "") << c.text;
        EXPECT_EQ(contents.values, c.values) << c.text;
        EXPECT_EQ(contents.badKeys, c.bad) << c.text;
    }
    EXPECT_EQ(ParsePreferenceFile("[{\"A\": 1}]").problem, "is not a JSON object");
    // The text has 7 bytes, so byte 8, counted from 1, is its end.
    EXPECT_EQ(ParsePreferenceFile("{\"A\": 1").problem, "is not valid JSON at byte 8");
    EXPECT_TRUE(ParsePreferenceFile("{\"A\": 1").values.empty());
}

TEST(PreferenceFile, WrittenTextReadsBackTheSame) {
    const Values values{{"", 0},        {"Quote\"Back\\slash", 1}, {"Line\nTab\t", -2},
                        {"Grüße 🎮", 3}, {"HowManyPlayer", 2},      {"\x01", 2147483647}};
    const std::string text = WritePreferenceFile(values);
    const PreferenceFileContents contents = ParsePreferenceFile(text);
    EXPECT_TRUE(contents.Clean()) << text;
    EXPECT_EQ(contents.values, values);
    EXPECT_EQ(WritePreferenceFile({{"A", 1}, {"B", 2}}), "{\n  \"A\": 1,\n  \"B\": 2\n}\n");
    EXPECT_EQ(WritePreferenceFile({}), "{}\n");
}

}  // namespace
}  // namespace sb
