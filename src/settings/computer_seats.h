#pragma once

#include <array>

#include "settings/hero_roster.h"

namespace sb {

class MatchPreferences;
class ObjectHandle;
class Runtime;
struct ModeAction;

// Seats nobody chose, filled by the computer. With "ComputerSeats" on, a mode chosen for fewer
// than four people is played in its four-hero form: the people take the first seats in roster
// order (Thor, Captain, Hulk, Iron), the same on every replay, and computer heroes the rest.

/// "ComputerSeats" is 1; absent or any other value is off.
bool ComputerSeatsOn(const MatchPreferences& prefs);

/// How many people a mode action is for: 1..4, from its name ("TwoPlayerCapture" is for 2).
int PeopleOf(const ModeAction& action);

/// The action of the same mode for four players: "FourPlayerCapture" for "TwoPlayerCapture",
/// "FourPlayer" for "OnePlayer" (a battle of four instead of one hero against the enemy), the
/// action itself for a four-player one.
const ModeAction& FourHeroForm(const ModeAction& action);

/// What choosing `action` in the menu stores: the action's own keys (MatchPreferences::Apply);
/// with the computer seats on and fewer than four people, its four-hero form's keys and then
/// "HowManyPeople". "ComputerSeats" itself is left alone.
void StoreModeChoice(MatchPreferences& prefs, const ModeAction& action);

/// The seats, in roster order, that the stored choice gives to computer heroes: none unless
/// "ComputerSeats" is on and "HowManyPeople" holds 0 to 3; then every seat from that one on.
std::array<bool, 4> PlannedComputerSeats(const MatchPreferences& prefs);

/// Gives `hero`'s seat to a computer hero: its button answers no key, finger, controller or
/// script any more (Input::TakeOver, until the scene ends), and its corner label, when there is
/// one, reads "IRON  CPU".
void MarkComputerSeat(Runtime& runtime, Hero hero, const ObjectHandle& cornerLabel);

}  // namespace sb
