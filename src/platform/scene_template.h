#pragma once

#include <functional>
#include <string>

namespace sb {

class SceneObject;

/// A recipe for objects created during play (projectiles, stones, markers, balls): `build` gives
/// a fresh object its components, behaviours and children.
struct Template {
    std::string name;
    std::function<void(SceneObject& object)> build;
};

}  // namespace sb
