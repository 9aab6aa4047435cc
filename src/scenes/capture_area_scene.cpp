#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "arena/button_cross_script.h"
#include "arena/change_base_color.h"
#include "platform/runtime.h"
#include "scenes/arena_layout.h"
#include "scenes/game_art.h"
#include "scenes/scene_list.h"
#include "settings/object_tags.h"

namespace sb {

namespace {

/// The picture's own light greys: owned by nobody. A painter's colour tints it.
constexpr Color kNeutralColour{1, 1, 1, 1};
/// Side of a base, world units.
constexpr float kBaseSize = 0.8f;
/// The grid is sized for about this many bases on any screen; the ones under a label or on a
/// hero's start are left out.
constexpr float kGridCells = 28;

SceneObject& MakeBase(Runtime& runtime, int number, Vec2 at) {
    SceneObject& base = runtime.CreateObject("Base" + std::to_string(number));
    base.tag = tags::kNeutralBase;
    base.SetPosition({at.x, at.y, 0});
    base.sprite = SpriteDrawing{art::kBase, kNeutralColour, {kBaseSize, kBaseSize}, 0};
    // A dark edge round a light rim, under the base: a painted base stands out on a dark floor
    // (the dark look's shade, the night backgrounds) as on a light one.
    for (const auto& [name, colour, size] :
         {std::tuple{"RimEdge", Color{0.05f, 0.05f, 0.08f, 0.85f}, kBaseSize + 0.16f},
          std::tuple{"Rim", Color{1, 1, 1, 0.95f}, kBaseSize + 0.09f}}) {
        SceneObject& ring = runtime.CreateObject(name, &base);
        ring.sprite = SpriteDrawing{art::kBase, colour, {size, size}, -1};
    }
    // Dynamic, so that the kinematic heroes' touches are reported; a trigger without gravity
    // never moves.
    BodyDef body;
    body.kind = BodyKind::Dynamic;
    body.collider.size = {kBaseSize, kBaseSize};
    body.collider.trigger = true;
    base.AddBody(body);
    base.Add<ChangeBaseColor>();
    return base;
}

/// A field of bases spread evenly over the area the heroes can reach, in rows from the top.
void AddBases(Runtime& runtime, const ArenaField& field) {
    const float spanX = std::max(field.halfWidth - ArenaField::kEdgeMargin, 0.0f);
    const float spanY = std::max(field.halfHeight - ArenaField::kEdgeMargin, 0.0f);
    const float pitch = std::sqrt(4 * spanX * spanY / kGridCells);
    if (!(pitch > 0)) return;
    const int columns = static_cast<int>(std::lround(2 * spanX / pitch)) + 1;
    const int rows = static_cast<int>(std::lround(2 * spanY / pitch)) + 1;
    const float radius = kBaseSize * 0.5f * std::sqrt(2.0f);
    int number = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float u = columns > 1 ? static_cast<float>(column) / (columns - 1) : 0.5f;
            const float v = rows > 1 ? static_cast<float>(row) / (rows - 1) : 0.5f;
            const Vec2 at{-spanX + 2 * spanX * u, spanY - 2 * spanY * v};
            if (field.IsClear(at, radius)) MakeBase(runtime, ++number, at);
        }
    }
}

}  // namespace

void BuildCaptureArea(Runtime& runtime) {
    BuildArena(runtime, ArenaKind::Capture, AddBases);
}

}  // namespace sb
