#pragma once

#include <string>

namespace sb {

class Runtime;
class SceneObject;

/// A scene that only shows its title, on a plate below `parent` (a root without one), until
/// the scene is authored for real.
void BuildPlaceholderScene(Runtime& runtime, const std::string& title,
                           SceneObject* parent = nullptr);

}  // namespace sb
