#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/hero_roster.h"

namespace sb {
namespace {

struct Mode {
    const char* name;
    std::vector<std::pair<std::string, int>> prefs;
    int arena;
};

bool IsEffect(const SceneObject& object) {
    for (const SceneObject* up = &object; up; up = up->Parent())
        if (up->name == "ArenaEffects") return true;
    return false;
}

/// What the rules made of a match at one moment: the class-wide and controller state, and the
/// name, tag, activity and placement of every object that is not an effect.
std::string RuleState(Runtime& runtime) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
        if (object->IsDestroyed() || IsEffect(*object)) continue;
        const Vec3 p = object->Position();
        objects.push_back(
            {object->name, object->tag, object->ActiveInHierarchy(), p.x, p.y, object->Rotation()});
    }
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder())
        if (object->text && !object->IsDestroyed()) texts[object->name] = object->text->text;
    return nlohmann::ordered_json{
        {"state", DumpGameState(runtime)}, {"objects", objects}, {"texts", texts}}
        .dump();
}

struct MatchRecord {
    std::vector<std::string> states;
    int sparks = 0;
    int returns = 0;
    float nextDraw = 0;
};

/// A seeded match with every player pressing on a rhythm of their own (shots, turns and
/// walks), with or without the effects' object, its rule state taken every tenth of a second.
MatchRecord PlayMatch(const Mode& mode, bool withEffects) {
    ResetClassState();
    Runtime runtime(PreferenceStore(), 11);
    RegisterScenes(runtime);
    for (const auto& [key, value] : mode.prefs) runtime.Prefs().SetInt(key, value);
    runtime.LoadSceneNow(mode.arena);
    if (!withEffects) runtime.FindByName("ArenaEffects")->Destroy();
    MatchRecord run;
    constexpr int kFrames = 60 * 40;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (const HeroInfo& info : kRoster) {
            // Taps now and then, and a walk of a second every few seconds.
            const int phase = (frame + 17 * IndexOf(info.hero)) % 211;
            const bool held = phase < 2 || (phase > 120 && phase < 180);
            runtime.Controls().SetHeld(std::string(info.button), held);
        }
        runtime.Frame(1.0f / 60);
        if (frame % 6 == 0) run.states.push_back(RuleState(runtime));
        for (const SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
            run.sparks += object->name == "HitSpark" && !object->IsDestroyed();
            run.returns += object->name.ends_with("Return") && object->ActiveInHierarchy();
        }
    }
    // The next number the seeded source gives: the same only if the effects drew none.
    run.nextDraw = runtime.Rng().Range(0.0f, 1.0f);
    ResetClassState();
    return run;
}

TEST(ArenaEffects, AMatchPlaysTheSameWithAndWithoutThem) {
    const Mode modes[] = {
        {"four players", {{"HowManyPlayer", 4}, {"HardCore", 0}}, 1},
        {"enemy and obstacles", {{"ObsLao", 1}}, 1},
        {"four players and the enemy", {{"Thanos", 41}}, 1},
        {"capture", {{"HowManyPlayer", 4}}, 2},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        const MatchRecord with = PlayMatch(mode, true);
        const MatchRecord without = PlayMatch(mode, false);
        EXPECT_GT(with.sparks, 0) << "someone was hit, so there was something to show";
        EXPECT_GT(with.returns, 0) << "a knocked-out hero faded in";
        EXPECT_EQ(without.sparks, 0);
        ASSERT_EQ(with.states.size(), without.states.size());
        for (std::size_t i = 0; i < with.states.size(); ++i)
            ASSERT_EQ(with.states[i], without.states[i]) << "at " << i * 0.1 << " s";
        EXPECT_EQ(with.nextDraw, without.nextDraw);
    }
}

}  // namespace
}  // namespace sb
