#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace sb {

/// A world-space picture centred on its object, turned with it.
struct SpriteDrawing {
    std::string sprite;
    Color color;
    /// Size in world units.
    Vec2 size{1, 1};
    /// Higher orders draw on top; equal orders draw in hierarchy order.
    int order = 0;
};

/// A polyline through world-space points (not moved by its object's placement).
struct Line {
    std::vector<Vec3> points;
    float width = 0.05f;
    Color color{0, 0, 0, 1};
    int order = 0;
};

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

}  // namespace sb
