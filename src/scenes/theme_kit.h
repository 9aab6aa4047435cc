#pragma once

#include <string>

#include "platform/geometry.h"

namespace sb {

class Runtime;
class SceneObject;

// Authoring of the two looks and of the shop's background, shared by every scene.

/// The root of a scene's interface: a full-screen UI object carrying the scene's
/// UIModeResolver. Make it before the rest of the interface and put every label and picture
/// below it, so the stored look applies to all of them once the scene is built.
///
/// Author the light look. The dark look turns white into the dark grey and every other colour
/// into white, so a text reads in both looks when exactly one of it and the picture behind it
/// is white: ink on a white card, white on a coloured button. A picture that must keep its
/// colours takes KeepInBothLooks; one with a dark picture of its own takes GiveLooks.
/// A scene may have more than one, each over its own part (a later root draws over an earlier
/// one's pictures).
SceneObject& MakeInterfaceRoot(Runtime& runtime, const std::string& name = "Canvas");

/// An arena's background, the first picture of `interfaceRoot`: "Background", under the world,
/// showing the shop's chosen background (the arenas' own when none was chosen) in both looks.
/// Registers the pictures the looks need.
SceneObject& MakeArenaBackdrop(Runtime& runtime, SceneObject& interfaceRoot);

/// "BackgroundShade", over the backdrops made below `interfaceRoot` before it and under the
/// world: clear in the light look, dimming them in the dark one.
SceneObject& MakeBackgroundShade(Runtime& runtime, SceneObject& interfaceRoot);

/// Gives `object`'s image a picture of its own for each look; the resolver then swaps pictures
/// instead of recolouring it.
void GiveLooks(SceneObject& object, const std::string& lightSprite, const std::string& darkSprite);

/// Gives `label` a white plate (a rounded card) behind its text, taking no touches: ink or a
/// deep colour on it in the light look, white on the dark grey in the dark one, over any
/// background.
void OnPlate(SceneObject& label);

/// `colour` (a hero's, a team's, the enemy's) deep enough to read on a white plate.
Color OnPlateShade(Color colour);

/// Keeps `object`'s image exactly as authored in both looks, colour and picture (a hero's
/// picture, a colour swatch, a preview).
void KeepInBothLooks(SceneObject& object);

}  // namespace sb
