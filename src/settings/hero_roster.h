#pragma once

#include <array>
#include <string_view>

namespace sb {

/// The four heroes, in roster order (the order of their virtual buttons).
enum class Hero { Thor, Captain, Hulk, Iron };

enum class GalaxianTeam { ThorHulk, IronCaptain };

/// Everything that differs between the four copies of a per-hero rule.
struct HeroInfo {
    Hero hero;
    std::string_view name;
    std::string_view button;
    std::string_view colourWord;
    std::string_view heroTag;
    std::string_view projectileTag;
    std::string_view baseTag;
    std::string_view animationFlag;
    std::string_view respawnSequence;
    GalaxianTeam team;
    /// The player's key as a US keyboard labels it; the window back end names it for the
    /// layout in use (the key is chosen by position).
    std::string_view defaultKeyName;
};

inline constexpr std::array<HeroInfo, 4> kRoster{{
    {Hero::Thor, "Thor", "Jump", "YELLOW", "Thor", "FireThor", "BaseYellow", "Cthor",
     "ThorActivity", GalaxianTeam::ThorHulk, "Q"},
    {Hero::Captain, "Captain", "Jump2", "BLUE", "Captain", "FireCaptain", "BaseBlue", "Ccaptain",
     "CaptainActivity", GalaxianTeam::IronCaptain, "P"},
    {Hero::Hulk, "Hulk", "Jump3", "GREEN", "Hulk", "FireHulk", "BaseGreen", "Chulk", "HulkActivity",
     GalaxianTeam::ThorHulk, "Z"},
    {Hero::Iron, "Iron", "Jump4", "RED", "Iron", "FireIron", "BaseRed", "Ciron", "IronActivity",
     GalaxianTeam::IronCaptain, "M"},
}};

constexpr const HeroInfo& Info(Hero hero) {
    return kRoster[static_cast<int>(hero)];
}
constexpr int IndexOf(Hero hero) {
    return static_cast<int>(hero);
}

/// The heroes in roster order.
inline constexpr std::array<Hero, 4> kHeroes{Hero::Thor, Hero::Captain, Hero::Hulk, Hero::Iron};

/// The virtual button names, in roster order.
inline constexpr std::array<std::string_view, 4> kHeroButtons{"Jump", "Jump2", "Jump3", "Jump4"};

}  // namespace sb
