#pragma once

namespace sb {

class Runtime;

/// Registers the four authored scenes under their build indices and names.
void RegisterScenes(Runtime& runtime);

// The builders, one file each.
void BuildMainMenu(Runtime& runtime);
void BuildSampleScene(Runtime& runtime);
void BuildCaptureArea(Runtime& runtime);
void BuildGalaxian(Runtime& runtime);

}  // namespace sb
