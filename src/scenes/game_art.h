#pragma once

#include <string>
#include <vector>

#include "platform/drawing_components.h"
#include "platform/geometry.h"
#include "platform/sprite_library.h"
#include "settings/hero_roster.h"

namespace sb {

class Runtime;

/// Reads every picture of the game (SVG files under the assets folder's "sprites/") into the
/// runtime's sprite library under the names below. Pictures already registered are skipped, so
/// each scene may call it when it is built. A file that is missing or not a drawing gives one
/// log line and a magenta-and-black placeholder under its name; nothing fails.
void RegisterGameArt(Runtime& runtime);

/// The magenta-and-black checkerboard that stands in for a missing picture.
SpriteImage MissingPicture();

namespace art {

/// One picture of the game and the file it is drawn in, relative to the assets folder.
struct Entry {
    std::string name;
    std::string file;
};
/// Every picture of the game, heroes first in roster order.
const std::vector<Entry>& Catalogue();

// Per hero: the name of the hero ("Thor") follows the prefix.
/// Standing pose; faces the top of the picture, which is the hero's "up".
std::string Hero(sb::Hero hero);
/// Walk pose 1 or 2 (left foot or right foot forward).
std::string HeroWalk(sb::Hero hero, int pose);
/// Flies towards the top of the picture.
std::string Projectile(sb::Hero hero);
/// Upright (taller than wide), for the paddle-and-ball arena.
std::string Paddle(sb::Hero hero);
/// Round on-screen player button in the hero's colour; reads on light and dark panels alike,
/// so it needs no tint (white) and no dark counterpart.
std::string PlayerButton(sb::Hero hero);

/// The world drawing of a hero: the standing pose, and the two walk poses in turn while the
/// hero's animation flag ("Cthor" ...) is set.
SpriteDrawing HeroDrawing(sb::Hero hero, Vec2 size = {1, 1}, int order = 1);

// Enemies and their marks. Both enemies face the top of the picture.
inline constexpr const char* kThanos = "Thanos";
inline constexpr const char* kThanosSmart = "ThanosSmart";
/// Light grey, so a stone template may tint it any colour.
inline constexpr const char* kStone = "Stone";
/// Drawn faint on purpose: it belongs to the enemy, not to the players.
inline constexpr const char* kTurnMarker = "TurnMarker";
/// A soft white glow, tinted: the bursts and flashes of a hit, the halo of a returning hero.
inline constexpr const char* kSpark = "Spark";

// Obstacles and capture.
/// A wall segment four times as tall as wide.
inline constexpr const char* kBrick = "Brick";
/// A bar eight times as long as thick, turning about its middle.
inline constexpr const char* kBarrier = "Barrier";
/// Light greys only: untinted it reads as neutral, tinted it takes the painter's colour.
inline constexpr const char* kBase = "Base";

// Paddle-and-ball arena.
inline constexpr const char* kBall = "Ball";
/// Goal walls, upright, the net opening to the right (ThorHulk's goal on the left). Draw the
/// other team's with a negative width to open it to the left.
inline constexpr const char* kGoalThorHulk = "GoalThorHulk";
inline constexpr const char* kGoalIronCaptain = "GoalIronCaptain";

// Backgrounds, 16:9, quiet enough for the heroes to stand out. The first is the arenas' own;
// all of them are worth offering in the shop.
inline constexpr const char* kBackgroundArena = "BackgroundArena";
inline constexpr const char* kBackgroundNight = "BackgroundNight";
inline constexpr const char* kBackgroundSunset = "BackgroundSunset";
inline constexpr const char* kBackgroundJungle = "BackgroundJungle";
inline constexpr const char* kBackgroundOcean = "BackgroundOcean";
inline constexpr const char* kBackgroundNeon = "BackgroundNeon";
/// The shop's offer, in shop order.
std::vector<std::string> ShopBackgrounds();
/// The stone courtyard that the obstacle modes put under their bricks (not in the shop).
inline constexpr const char* kBackgroundCourtyard = "BackgroundCourtyard";

// Main menu decorations. Insects face the top of the picture; the spider hangs from its
// thread at the top.
inline constexpr const char* kInsectBeetle = "InsectBeetle";
inline constexpr const char* kInsectLadybird = "InsectLadybird";
inline constexpr const char* kSpider = "Spider";
/// The spider's thread is a line, not a picture: this colour and width (world units).
inline constexpr Color kThreadColour{0.93f, 0.93f, 0.96f, 0.85f};
inline constexpr float kThreadWidth = 0.03f;

/// The main menu's backdrop (16:9, the middle kept calm for the title and the buttons), in the
/// light look and the dark one.
inline constexpr const char* kMenuBackdropLight = "MenuBackdropLight";
inline constexpr const char* kMenuBackdropDark = "MenuBackdropDark";

// Interface frames, one style, in a light and a dark look (for an image with a light and a
// dark sprite of its own). Whites and greys, so a tint colours a button and keeps its shading.
// Draw them nine-sliced (Image::sliceBorder) with the borders below, so any shape keeps the
// corners.
inline constexpr const char* kPanelLight = "PanelLight";
inline constexpr const char* kPanelDark = "PanelDark";
inline constexpr const char* kButtonLight = "ButtonLight";
inline constexpr const char* kButtonDark = "ButtonDark";
/// The panels' border (rounded corner and shadow), their own units.
inline constexpr float kPanelBorder = 40;
/// The buttons' border: the rounded corner with the rim below it.
inline constexpr float kButtonBorder = 44;
/// A white ring round an item, tinted to mark it (chosen, chosen before), nine-sliced too.
inline constexpr const char* kSelectionFrame = "SelectionFrame";
inline constexpr float kSelectionFrameBorder = 26;
inline constexpr const char* kIconSoundOn = "IconSoundOn";
inline constexpr const char* kIconSoundOff = "IconSoundOff";
inline constexpr const char* kIconLightLook = "IconLightLook";
inline constexpr const char* kIconDarkLook = "IconDarkLook";

/// The game's icon (also installed for the desktop).
inline constexpr const char* kAppIcon = "AppIcon";

}  // namespace art

}  // namespace sb
