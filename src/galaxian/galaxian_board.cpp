/*
 * Fills in the team texts and winner pictures once, on the first frame, from which paddles are
 * active, and rewrites the final score on every frame that has a controller. A paddle switched on
 * or off later therefore changes none of the names. Each team's three name lines go through the
 * same routine, so they agree.
 */
#include "galaxian/galaxian_board.h"

#include <cctype>

#include "galaxian/galaxian_manager.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/hero_roster.h"

namespace sb {

namespace {

std::string Upper(std::string_view name) {
    std::string upper(name);
    // The cast matters: toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

// An empty paddle handle counts as sitting out.
bool GalaxianBoard::Plays(int hero) const {
    const SceneObject* paddle = Paddles[static_cast<std::size_t>(hero)].Get();
    return paddle && paddle->ActiveSelf();
}

void GalaxianBoard::Name(const NameLine& line, bool thorHulk) const {
    const GalaxianTeam team = thorHulk ? GalaxianTeam::ThorHulk : GalaxianTeam::IronCaptain;
    // Both entries are dereferenced below without a check, so kRoster must hold at least two
    // heroes of each team.
    const HeroInfo* members[2] = {};
    int count = 0;
    for (const HeroInfo& info : kRoster)
        if (info.team == team && count < 2) members[count++] = &info;
    const bool first = Plays(IndexOf(members[0]->hero));
    const bool second = Plays(IndexOf(members[1]->hero));
    SetText(line.first, first ? Upper(members[0]->name) : "");
    SetText(line.second, second ? Upper(members[1]->name) : "");
    SetText(line.dot, first && second ? "\xC2\xB7" : "");
    if (first == second) return;
    // A name alone takes the whole line, centred.
    if (SceneObject* alone = (first ? line.first : line.second).Get()) {
        alone->ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        alone->portraitUi.reset();
        if (alone->text) alone->text->align = TextAlign::Center;
    }
}

void GalaxianBoard::OnFrame() {
    // The sides are seated before the first frame; from then on they stay.
    if (!named_) {
        named_ = true;
        for (int team = 0; team < 2; ++team) {
            const bool thorHulk = team == 0;
            const auto t = static_cast<std::size_t>(team);
            Name(TeamNames[t], thorHulk);
            Name(GoalNames[t], thorHulk);
            Name(WinNames[t], thorHulk);
            int playing = 0;
            for (const HeroInfo& info : kRoster)
                playing +=
                    (info.team == GalaxianTeam::ThorHulk) == thorHulk && Plays(IndexOf(info.hero));
            // Thor alone counts 1 and gives "WINS"; Thor with Hulk counts 2 and gives "WIN", as
            // does a team with nobody playing.
            SetText(WinWords[t], playing == 1 ? "WINS" : "WIN");
        }
        for (const HeroInfo& info : kRoster)
            Show(WinPictures[IndexOf(info.hero)], Plays(IndexOf(info.hero)));
    }
    // Stays outside the one-time block because goals keep changing the scores; the casts drop any
    // fraction.
    if (const GalaxianManager* manager = GalaxianManager::instance.Get())
        SetText(FinalScore, std::to_string(static_cast<int>(manager->ThorScore)) + " : " +
                                std::to_string(static_cast<int>(manager->IronScore)));
}

}  // namespace sb
