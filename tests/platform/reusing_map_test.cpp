#include <gtest/gtest.h>

#include <string>

#include "platform/reusing_map.h"

namespace sb {
namespace {

struct Counted {
    int hits = 0;
};

// Entries come and go through nodes used again: each new entry must read as its own key with a
// fresh value, and the map must still find, order and drop exactly what a std::map would.
TEST(ReusingMap, NodesUsedAgainCarryTheNewKeyAndAFreshValue) {
    ReusingMap<std::string, Counted> map(2, 1);
    EXPECT_EQ(map.Spare(), 1u);
    map["ammunition 3.0"].hits = 5;
    map["time 59.9"].hits = 7;
    EXPECT_EQ(map.Spare(), 0u);
    map.erase(map.find("ammunition 3.0"));
    map.erase(map.find("time 59.9"));
    EXPECT_EQ(map.Spare(), 2u);
    EXPECT_TRUE(map.empty());

    const struct {
        const char* key;
        int hitsBefore;
    } cases[] = {{"time 59.8", 0}, {"ammunition 2.9", 0}, {"time 59.8", 1}};
    for (const auto& c : cases) EXPECT_EQ(map[c.key].hits++, c.hitsBefore) << c.key;
    EXPECT_EQ(map.Spare(), 0u);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "ammunition 2.9");
    EXPECT_EQ(map.find("ammunition 3.0"), map.end());
    EXPECT_EQ(map.find("time 59.9"), map.end());

    // Beyond `keep` a node is let go, and erasing by key works as in std::map.
    map["score 1"];
    EXPECT_EQ(map.erase("score 1"), 1u);
    for (auto it = map.begin(); it != map.end();) it = map.erase(it);
    EXPECT_EQ(map.Spare(), 2u);
    EXPECT_TRUE(map.empty());
}

}  // namespace
}  // namespace sb
