/*
 * Checks how a line of text is split in two at a mark so that the parts can be drawn as columns.
 */
#include <gtest/gtest.h>

#include "platform/ui_components.h"

namespace sb {
namespace {

TEST(TextColumns, SplitsAtTheFirstMarkAndDropsThePaddingBeforeIt) {
    const struct {
        const char* text;
        const char* head;
        const char* tail;
    } cases[] = {
        {"YELLOW          : 3 / 1 > 3", "YELLOW", ": 3 / 1 > 3"},
        {"RED : 1 : 2", "RED", ": 1 : 2"},  // only the first mark splits
        {"   : 4", "", ": 4"},
        {": 4", "", ": 4"},
        {"no mark here  ", "no mark here  ", ""},  // drawn whole, as written
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The mark stays at the start of the tail. Spaces are trimmed only when a mark was found.
        const TextColumns columns = SplitColumns(c.text, ':');
        EXPECT_EQ(columns.head, c.head) << '"' << c.text << '"';
        EXPECT_EQ(columns.tail, c.tail) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace sb
