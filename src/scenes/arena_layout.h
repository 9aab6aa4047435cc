#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/geometry.h"

namespace sb {

class ButtonCrossScript;
class Runtime;
class SceneObject;

/// The two hero arenas: the battle ("SampleScene") and the capture arena ("CaptureArea").
enum class ArenaKind { Battle, Capture };

/// The ground of one arena as measured from the visible world when it opens.
struct ArenaField {
    /// Visible half-width and half-height, world units.
    float halfWidth = 0;
    float halfHeight = 0;
    /// World rectangles covered by the arena's labels and buttons.
    std::vector<Rect> covered;
    /// Where each hero starts, in roster order.
    std::array<Vec2, 4> starts{};

    /// Radius of a hero's disc, world units.
    static constexpr float kHeroRadius = 0.45f;
    /// The heroes are kept this far in from the visible edges, world units.
    static constexpr float kEdgeMargin = 1;

    /// Whether a disc of `radius` at `centre` lies where a hero can reach it (centre inside the
    /// area the heroes are kept in), clear of every label and button, and clear of every hero's
    /// start.
    bool IsClear(Vec2 centre, float radius) const;
};

/// Adds an arena's own pieces (the capture bases) once the heroes' starts are known.
using FieldBuilder = std::function<void(Runtime& runtime, const ArenaField& field)>;

/// Builds everything the two arenas share: the heroes (kept on screen), the managers, each
/// player's button with the hero's name and key, the live labels, the clock, the enemies and
/// obstacles, the result panel and the controller, wired together. Labels and buttons are
/// anchored to the screen's corners and edges and the heroes start between them, measured from
/// the visible world, so nothing overlaps from 4:3 to 21:9 and in portrait. `addField` runs
/// after the heroes are placed and before the result panel is made.
ButtonCrossScript& BuildArena(Runtime& runtime, ArenaKind kind, const FieldBuilder& addField = {});

}  // namespace sb
