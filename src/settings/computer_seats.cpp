/*
 * Stores how many people play when the computer fills the remaining seats, and later turns that
 * number into seat flags. With computer seats on, StoreModeChoice applies the four-player action
 * of the chosen kind and writes the number of people separately; PlannedComputerSeats reads it
 * back.
 */
#include "settings/computer_seats.h"

#include <cctype>
#include <string>
#include <string_view>

#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"
#include "settings/preference_keys.h"

namespace sb {

namespace {

constexpr std::string_view kCountWords[] = {"One", "Two", "Three", "Four"};
constexpr std::string_view kPlayerWord = "Player";

/// An action's name is "<Count>Player<Kind>"; 0 players for any other name.
struct NameParts {
    int players = 0;
    // A view into the name that was split, so that name must outlive it.
    std::string_view kind;
};

NameParts Split(std::string_view name) {
    for (int i = 0; i < 4; ++i) {
        const std::string_view count = kCountWords[i];
        if (name.substr(0, count.size()) != count) continue;
        const std::string_view rest = name.substr(count.size());
        if (rest.substr(0, kPlayerWord.size()) != kPlayerWord) continue;
        // "TwoPlayerWithObstacles" gives 2 and "WithObstacles".
        return {i + 1, rest.substr(kPlayerWord.size())};
    }
    return {};
}

/// The obstacle modes are singular for one and four players and plural for two and three.
bool SameKind(std::string_view a, std::string_view b) {
    const auto singular = [](std::string_view kind) {
        return kind == "WithObstacles" ? std::string_view("WithObstacle") : kind;
    };
    // Lets the two-player "WithObstacles" find a four-player "WithObstacle".
    return singular(a) == singular(b);
}

}  // namespace

bool ComputerSeatsOn(const MatchPreferences& prefs) {
    return prefs.Read(keys::kComputerSeats) == 1;
}

int PeopleOf(const ModeAction& action) {
    const int players = Split(action.name).players;
    // A name that does not split counts as four people, so StoreModeChoice applies such an action
    // unchanged.
    return players == 0 ? 4 : players;
}

const ModeAction& FourHeroForm(const ModeAction& action) {
    const NameParts parts = Split(action.name);
    if (parts.players == 4 || parts.players == 0) return action;
    for (const ModeAction& candidate : kModeActions) {
        const NameParts other = Split(candidate.name);
        if (other.players == 4 && SameKind(other.kind, parts.kind)) return candidate;
    }
    // No four-player action of this kind exists, so the caller gets its own action back. The
    // result may therefore refer to the argument, which must stay alive.
    return action;
}

void StoreModeChoice(MatchPreferences& prefs, const ModeAction& action) {
    const int people = PeopleOf(action);
    if (!ComputerSeatsOn(prefs) || people >= 4) {
        prefs.Apply(action);
        return;
    }
    prefs.Apply(FourHeroForm(action));
    prefs.Write(keys::kHowManyPeople, people);
}

std::array<bool, 4> PlannedComputerSeats(const MatchPreferences& prefs) {
    std::array<bool, 4> seats{};
    if (!ComputerSeatsOn(prefs)) return seats;
    // Absent: everybody at the screen is a person.
    const int people = prefs.Read(keys::kHowManyPeople, 4);
    // Outside 0..3 no seat goes to the computer; 0 is valid and gives it all four.
    if (people < 0 || people > 3) return seats;
    // People take the first seats: with 2 people, seats 2 and 3 are the computer's.
    for (int seat = people; seat < 4; ++seat) seats[static_cast<std::size_t>(seat)] = true;
    return seats;
}

void MarkComputerSeat(Runtime& runtime, Hero hero, const ObjectHandle& cornerLabel) {
    const HeroInfo& info = Info(hero);
    runtime.Controls().TakeOver(std::string(info.button));
    std::string name(info.name);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SetText(cornerLabel, name + "  CPU");
}

}  // namespace sb
