#pragma once

#include <string>

namespace sb {

class Runtime;

/// A scene that only shows its title, until the scene is authored for real.
void BuildPlaceholderScene(Runtime& runtime, const std::string& title);

}  // namespace sb
