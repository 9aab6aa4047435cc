/*
 * Compares each hero's wins with the number last written and rewrites a label only when they
 * differ.
 */
#include "frontend/tally_board.h"

#include <cctype>
#include <string>

#include "platform/handle_edits.h"
#include "settings/hero_roster.h"
#include "settings/win_tally.h"

namespace sb {

void TallyBoard::OnAfterFrame() {
    for (const HeroInfo& info : kRoster) {
        const auto i = static_cast<std::size_t>(IndexOf(info.hero));
        const std::int32_t wins = WinTally::WinsOf(info.hero);
        // The initial -1 differs from a count of 0, so zero wins are written too.
        if (wins == shown_[i]) continue;
        shown_[i] = wins;
        std::string name(info.name);
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values other than EOF.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        SetText(Counts[i], name + " " + std::to_string(wins));
    }
}

}  // namespace sb
