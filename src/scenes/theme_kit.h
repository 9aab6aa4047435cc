#pragma once

#include <string>

#include "platform/geometry.h"

namespace sb {

class Runtime;
class SceneObject;

// Authoring of the two looks and of the shop's background, shared by every scene.

/// The root of a scene's interface: a full-screen UI object carrying the scene's
/// UIModeResolver. Make it before the rest of the interface and put every label and picture
/// below it, so the stored look applies to all of it once the scene is built.
///
/// Author the light look. The dark look turns white into the dark grey and every other colour
/// into white, so a text reads in both looks when exactly one of it and the picture behind it
/// is white: ink on a white card, white on a coloured button. A picture that must keep its
/// colours takes KeepInBothLooks; one with a dark picture of its own takes GiveLooks, and so do
/// the interface's frames (FramePanel, FrameButton), which hold ink in the light look and white
/// in the dark one. A scene may have more than one root, each over its own part (a later root
/// draws over an earlier one's pictures).
SceneObject& MakeInterfaceRoot(Runtime& runtime, const std::string& name = "Canvas");

/// An arena's background, the first picture of `interfaceRoot`: "Background", under the world,
/// showing the shop's chosen background (the arenas' own when none was chosen) in both looks.
/// Registers the pictures the looks need.
SceneObject& MakeArenaBackdrop(Runtime& runtime, SceneObject& interfaceRoot);

/// "BackgroundShade", over the backdrops made below `interfaceRoot` before it and under the
/// world: clear in the light look, dimming them in the dark one.
SceneObject& MakeBackgroundShade(Runtime& runtime, SceneObject& interfaceRoot);

/// Flat pictures of the looks, registered by the two above: nothing at all, and a shade that
/// dims what lies under it.
inline constexpr const char* kClearSprite = "Clear";
inline constexpr const char* kShadeSprite = "Shade";

/// Gives `object`'s image a picture of its own for each look; the resolver then swaps pictures
/// instead of recolouring it.
void GiveLooks(SceneObject& object, const std::string& lightSprite, const std::string& darkSprite);

/// Makes `object`'s image a panel of the interface's frame, light or dark with the look, at
/// any shape; ink texts on it turn white with it. It takes touches, so nothing under it does.
void FramePanel(SceneObject& object);

/// Makes `object`'s image a button of the interface's frame, light or dark with the look, at
/// any shape, coloured by `tint` in both (light tints keep ink captions readable on the light
/// frame; the dark frame darkens them under white ones).
void FrameButton(SceneObject& object, Color tint = {1, 1, 1, 1});

// Tints of the interface's buttons, one per kind of choice.
/// The way into a match (play, the number of players, use, replay).
inline constexpr Color kPlayTint{1.0f, 0.76f, 0.45f, 1};
/// A choice among several (the modes, the main screen's panels).
inline constexpr Color kChoiceTint{0.68f, 0.82f, 1.0f, 1};
/// Something on the side (the quiz, a video, what is free).
inline constexpr Color kAsideTint{0.62f, 0.92f, 0.84f, 1};
/// What is chosen.
inline constexpr Color kChosenTint{0.62f, 0.95f, 0.55f, 1};

/// Gives `label` a plate of the interface's frame behind its text, taking no touches: ink or a
/// deep colour on it in the light look, white on the dark frame in the dark one, over any
/// background.
void OnPlate(SceneObject& label);

/// `colour` (a hero's, a team's, the enemy's) deep enough to read on a white plate.
Color OnPlateShade(Color colour);
/// `colour` light enough to read on the dark look's plates and panels.
Color OnDarkShade(Color colour);

/// Keeps the hue of `label`'s text in both looks: `light` in the light look (authored now), and
/// `light`'s hue lightened for the dark frames in the dark one, through the label's UIModeElement.
void KeepHueInBothLooks(SceneObject& label, Color hue, Color light);

/// Keeps `object`'s image exactly as authored in both looks, colour and picture (a hero's
/// picture, a colour swatch, a preview).
void KeepInBothLooks(SceneObject& object);

}  // namespace sb
