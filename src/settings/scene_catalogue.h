#pragma once

#include <array>
#include <string_view>

namespace sb {

/// Build indices of the four scenes; the build order must be this one.
enum class SceneIndex : int { MainMenu = 0, SampleScene = 1, CaptureArea = 2, Galaxian = 3 };

struct SceneInfo {
    SceneIndex index;
    std::string_view name;
};

inline constexpr std::array<SceneInfo, 4> kSceneCatalogue{{
    {SceneIndex::MainMenu, "MainMenu"},
    {SceneIndex::SampleScene, "SampleScene"},
    {SceneIndex::CaptureArea, "CaptureArea"},
    {SceneIndex::Galaxian, "Galaxian"},
}};

constexpr int BuildIndex(SceneIndex scene) {
    return static_cast<int>(scene);
}
constexpr std::string_view SceneNameOf(SceneIndex scene) {
    return kSceneCatalogue[BuildIndex(scene)].name;
}

}  // namespace sb
