#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/preference_keys.h"
#include "settings/scene_catalogue.h"

namespace sb {

struct KeyWrite {
    const char* key;
    std::int32_t value;
};

/// One mode action of the main menu: the keys it writes, in order, and the scene it opens.
/// Applying it first deletes every mode key (keys::kModeKeys), so the arena sees exactly these
/// writes, whichever way the last match was left; "Muted" and "DarkMode" stay as they were.
struct ModeAction {
    std::string_view name;
    std::array<KeyWrite, 2> writes;
    int writeCount;
    SceneIndex scene;
};

inline constexpr std::array<ModeAction, 24> kModeActions{{
    {"OnePlayer", {{{keys::kHowManyPlayer, 1}}}, 1, SceneIndex::SampleScene},
    {"OnePlayerWithObstacle", {{{keys::kObsLao, 1}}}, 1, SceneIndex::SampleScene},
    {"OnePlayerCapture", {{{keys::kHowManyPlayer, 1}}}, 1, SceneIndex::CaptureArea},
    {"TwoPlayer", {{{keys::kHowManyPlayer, 2}, {keys::kHardCore, 0}}}, 2, SceneIndex::SampleScene},
    {"TwoPlayerHardCore",
     {{{keys::kHowManyPlayer, 2}, {keys::kHardCore, 1}}},
     2,
     SceneIndex::SampleScene},
    {"TwoPlayerWithThanos", {{{keys::kThanos, 21}}}, 1, SceneIndex::SampleScene},
    {"TwoPlayerWithSmartThanos", {{{keys::kSmartThanos, 21}}}, 1, SceneIndex::SampleScene},
    {"TwoPlayerCapture", {{{keys::kHowManyPlayer, 2}}}, 1, SceneIndex::CaptureArea},
    {"TwoPlayerWithObstacles", {{{keys::kObsLao, 2}}}, 1, SceneIndex::SampleScene},
    {"TwoPlayerGalxian", {{{keys::kGalaxyPlayer, 2}}}, 1, SceneIndex::Galaxian},
    {"ThreePlayer",
     {{{keys::kHowManyPlayer, 3}, {keys::kHardCore, 0}}},
     2,
     SceneIndex::SampleScene},
    {"ThreePlayerHardCore",
     {{{keys::kHowManyPlayer, 3}, {keys::kHardCore, 1}}},
     2,
     SceneIndex::SampleScene},
    {"ThreePlayerWithThanos", {{{keys::kThanos, 31}}}, 1, SceneIndex::SampleScene},
    {"ThreePlayerWithSmartThanos", {{{keys::kSmartThanos, 31}}}, 1, SceneIndex::SampleScene},
    {"ThreePlayerCapture", {{{keys::kHowManyPlayer, 3}}}, 1, SceneIndex::CaptureArea},
    {"ThreePlayerWithObstacles", {{{keys::kObsLao, 3}}}, 1, SceneIndex::SampleScene},
    {"ThreePlayerGalxian", {{{keys::kGalaxyPlayer, 3}}}, 1, SceneIndex::Galaxian},
    {"FourPlayer", {{{keys::kHowManyPlayer, 4}, {keys::kHardCore, 0}}}, 2, SceneIndex::SampleScene},
    {"FourPlayerHardCore",
     {{{keys::kHowManyPlayer, 4}, {keys::kHardCore, 1}}},
     2,
     SceneIndex::SampleScene},
    {"FourPlayerWithThanos", {{{keys::kThanos, 41}}}, 1, SceneIndex::SampleScene},
    {"FourPlayerWithSmartThanos", {{{keys::kSmartThanos, 41}}}, 1, SceneIndex::SampleScene},
    {"FourPlayerWithObstacle", {{{keys::kObsLao, 4}}}, 1, SceneIndex::SampleScene},
    {"FourPlayerCapture", {{{keys::kHowManyPlayer, 4}}}, 1, SceneIndex::CaptureArea},
    {"FourPlayerGalxian", {{{keys::kGalaxyPlayer, 4}}}, 1, SceneIndex::Galaxian},
}};

/// The action named `name`, or nullptr.
const ModeAction* FindModeAction(std::string_view name);

}  // namespace sb
