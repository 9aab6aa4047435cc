#pragma once

namespace sb::keys {

/// Heroes in a plain, hardcore or capture match: 1..4 (1 brings in the enemy).
inline constexpr const char* kHowManyPlayer = "HowManyPlayer";
/// 1: the battle result ranks by kills minus deaths.
inline constexpr const char* kHardCore = "HardCore";
/// 21, 31, 41: two, three or four heroes plus the enemy.
inline constexpr const char* kThanos = "Thanos";
/// 21, 31, 41: two, three or four heroes plus the smart enemy.
inline constexpr const char* kSmartThanos = "SmartThanos";
/// 1..4 heroes in a battle with obstacles (1 also brings in the enemy).
inline constexpr const char* kObsLao = "ObsLao";
/// 2..4 players of the paddle-and-ball match.
inline constexpr const char* kGalaxyPlayer = "GalaxyPlayer";
/// 1: all sound paused.
inline constexpr const char* kMuted = "Muted";
/// 1: dark theme (read with default 0).
inline constexpr const char* kDarkMode = "DarkMode";
/// 1: computer heroes take the seats nobody chose; absent or any other value: off. A setting,
/// not a mode: no mode action and no way back to the menu touches it.
inline constexpr const char* kComputerSeats = "ComputerSeats";
/// 0..3: the people in a match played in its four-hero form for computer seats; they take the
/// first seats in roster order. Written by a mode action with "ComputerSeats" on; absent: all
/// four seats are people's.
inline constexpr const char* kHowManyPeople = "HowManyPeople";

/// Every key that carries a mode; a mode chosen in the menu first deletes them all, so it
/// plays exactly that mode whatever an earlier match left behind.
inline constexpr const char* kModeKeys[] = {
    kHowManyPlayer, kHardCore, kThanos, kSmartThanos, kObsLao, kGalaxyPlayer, kHowManyPeople};

/// The mode keys the result panel's main-menu action deletes, in that order ("SmartThanos"
/// stays).
inline constexpr const char* kModeKeysClearedOnMainMenu[] = {
    kHowManyPlayer, kObsLao, kHardCore, kThanos, kGalaxyPlayer, kHowManyPeople};

}  // namespace sb::keys
