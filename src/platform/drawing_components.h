#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace sb {

/// Boolean animation parameters by name; the drawing code reads them to pick a pose.
class AnimationFlags {
  public:
    void SetBool(const std::string& name, bool value) { flags_[name] = value; }
    /// False for a flag that was never set.
    bool GetBool(const std::string& name) const {
        const auto it = flags_.find(name);
        return it != flags_.end() && it->second;
    }
    const std::map<std::string, bool>& All() const { return flags_; }

  private:
    std::map<std::string, bool> flags_;
};

/// A world-space picture centred on its object, turned with it.
struct SpriteDrawing {
    std::string sprite;
    Color color;
    /// Size in world units.
    Vec2 size{1, 1};
    /// Higher orders draw on top; equal orders draw in hierarchy order.
    int order = 0;
    /// A walk cycle: while the object's animation flag of this name is set, the drawing shows
    /// `poses` in turn instead of `sprite`. Empty: always `sprite`. (The `{}` keep drawings
    /// braced with their first four fields free of missing-initialiser warnings.)
    std::string poseFlag{};
    std::vector<std::string> poses{};
    /// Poses shown per second of game time while walking.
    float posesPerSecond = 6;
    /// The picture turns to the direction its object's body moves (its top leading) instead of
    /// with the object; for shots, which fly unturned. Still bodies keep the object's rotation.
    bool facesMotion = false;
    /// Afterimages behind a moving body, so a fast shot reads as a streak: this many fading,
    /// shrinking copies spread back along its velocity over `trailSeconds` of its flight.
    /// Drawn only; they take no part in anything else.
    int trailCount = 0;
    float trailSeconds = 0.1f;

    /// The picture to show at game time `seconds` for an object with these flags. Every walker
    /// steps on the same clock, so a pose never depends on when drawing happens.
    const std::string& PictureAt(const AnimationFlags& flags, double seconds) const {
        if (poseFlag.empty() || poses.empty() || !flags.GetBool(poseFlag)) return sprite;
        const double step = seconds * posesPerSecond;
        if (!std::isfinite(step) || step < 0 || step > 1e15) return poses.front();
        return poses[static_cast<std::size_t>(step) % poses.size()];
    }
};

/// A polyline through world-space points (not moved by its object's placement).
struct Line {
    std::vector<Vec3> points;
    float width = 0.05f;
    Color color{0, 0, 0, 1};
    int order = 0;
};

}  // namespace sb
