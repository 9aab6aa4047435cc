#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/hero_roster.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

/// The objects that carry what players see and the rules never read: the hit effects, the
/// marks of who is who, the cues of a match's moments. Everything they make is below them.
constexpr const char* kVisuals[] = {"ArenaEffects", "WhosWho", "MatchCues"};

bool IsVisual(const SceneObject& object) {
    for (const SceneObject* up = &object; up; up = up->Parent())
        for (const char* name : kVisuals)
            if (up->name == name) return true;
    return false;
}

/// What the rules made of a match at one moment: the class-wide and controller state, and the
/// name, tag, activity and placement of every object that is not an effect.
std::string RuleState(Runtime& runtime) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
        if (object->IsDestroyed() || IsVisual(*object)) continue;
        const Vec3 p = object->Position();
        objects.push_back(
            {object->name, object->tag, object->ActiveInHierarchy(), p.x, p.y, object->Rotation()});
    }
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder())
        if (object->text && !object->IsDestroyed() && !IsVisual(*object))
            texts[object->name] = object->text->text;
    return nlohmann::ordered_json{
        {"state", DumpGameState(runtime)}, {"objects", objects}, {"texts", texts}}
        .dump();
}

struct MatchRecord {
    std::vector<std::string> states;
    int sparks = 0;
    int returns = 0;
    int marks = 0;
    float nextDraw = 0;
};

/// A seeded match of `mode` with every player pressing on a rhythm of their own (shots, turns
/// and walks), with or without the visuals' objects, played past its end; its rule state taken
/// every quarter of a second.
MatchRecord PlayMatch(const ModeAction& mode, bool withVisuals, float seconds) {
    ResetClassState();
    Runtime runtime(PreferenceStore(), 11);
    RegisterScenes(runtime);
    MatchPreferences(runtime.Prefs()).Apply(mode);
    runtime.LoadSceneNow(static_cast<int>(mode.scene));
    if (!withVisuals)
        for (const char* name : kVisuals)
            if (SceneObject* visual = runtime.FindByName(name)) visual->Destroy();
    MatchRecord run;
    const int frames = static_cast<int>(seconds * 60);
    for (int frame = 0; frame < frames; ++frame) {
        for (const HeroInfo& info : kRoster) {
            // Taps now and then, and a walk of a second every few seconds.
            const int phase = (frame + 17 * IndexOf(info.hero)) % 211;
            const bool held = phase < 2 || (phase > 120 && phase < 180);
            runtime.Controls().SetHeld(std::string(info.button), held);
        }
        runtime.Frame(1.0f / 60);
        if (frame % 15 == 0) run.states.push_back(RuleState(runtime));
        for (const SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
            if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
            run.sparks += object->name == "HitSpark";
            run.returns += object->name.ends_with("Return");
            run.marks += object->name.ends_with("WhoTag");
        }
    }
    // The next number the seeded source gives: the same only if the visuals drew none.
    run.nextDraw = runtime.Rng().Range(0.0f, 1.0f);
    ResetClassState();
    return run;
}

TEST(Visuals, EveryModePlaysTheSameWithAndWithoutThem) {
    // One of each kind of match, played past its end and the result panel's coming.
    const struct {
        const char* action;
        float seconds;
        bool hits;
    } modes[] = {
        {"OnePlayer", 103, true},
        {"OnePlayerWithObstacle", 103, true},
        {"TwoPlayerHardCore", 103, false},
        {"ThreePlayerWithSmartThanos", 103, true},
        {"FourPlayerWithThanos", 103, true},
        {"FourPlayerCapture", 53, true},
        {"TwoPlayerGalxian", 40, false},
        {"FourPlayerGalxian", 40, false},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.action);
        const ModeAction* action = nullptr;
        for (const ModeAction& known : kModeActions)
            if (known.name == mode.action) action = &known;
        ASSERT_NE(action, nullptr);
        const MatchRecord with = PlayMatch(*action, true, mode.seconds);
        const MatchRecord without = PlayMatch(*action, false, mode.seconds);
        if (mode.hits) {
            EXPECT_GT(with.sparks, 0) << "someone was hit, so there was something to show";
            EXPECT_GT(with.returns, 0) << "a knocked-out hero faded in";
        }
        EXPECT_GT(with.marks, 0) << "the heroes in play were marked";
        EXPECT_EQ(without.sparks + without.marks, 0);
        ASSERT_EQ(with.states.size(), without.states.size());
        for (std::size_t i = 0; i < with.states.size(); ++i)
            ASSERT_EQ(with.states[i], without.states[i]) << "at " << i * 0.25 << " s";
        EXPECT_EQ(with.nextDraw, without.nextDraw);
    }
}

}  // namespace
}  // namespace sb
