#include "galaxian/galaxian_board.h"

#include <cctype>

#include "galaxian/galaxian_manager.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/hero_roster.h"

namespace sb {

std::string GalaxianBoard::TeamText(bool thorHulk) const {
    const GalaxianTeam team = thorHulk ? GalaxianTeam::ThorHulk : GalaxianTeam::IronCaptain;
    std::string text;
    for (const HeroInfo& info : kRoster) {
        const SceneObject* paddle = Paddles[IndexOf(info.hero)].Get();
        if (info.team != team || !paddle || !paddle->ActiveSelf()) continue;
        std::string name(info.name);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        text += (text.empty() ? "" : " \xC2\xB7 ") + name;
    }
    return text;
}

void GalaxianBoard::OnFrame() {
    // The sides are seated before the first frame; from then on they stay.
    if (!named_) {
        named_ = true;
        for (int team = 0; team < 2; ++team) {
            const std::string names = TeamText(team == 0);
            const bool one = names.find('\xB7') == std::string::npos;
            SetText(TeamNames[static_cast<std::size_t>(team)], names);
            SetText(GoalNames[static_cast<std::size_t>(team)], names);
            SetText(WinBanners[static_cast<std::size_t>(team)], names + (one ? " WINS" : " WIN"));
        }
        for (const HeroInfo& info : kRoster) {
            const SceneObject* paddle = Paddles[IndexOf(info.hero)].Get();
            Show(WinPictures[IndexOf(info.hero)], paddle && paddle->ActiveSelf());
        }
    }
    if (const GalaxianManager* manager = GalaxianManager::instance.Get())
        SetText(FinalScore, std::to_string(static_cast<int>(manager->ThorScore)) + " : " +
                                std::to_string(static_cast<int>(manager->IronScore)));
}

}  // namespace sb
