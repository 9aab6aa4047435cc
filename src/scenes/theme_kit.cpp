#include "scenes/theme_kit.h"

#include "frontend/bg_changer_shop_manager.h"
#include "frontend/ui_mode_element.h"
#include "frontend/ui_mode_resolver.h"
#include "platform/cover_layout.h"
#include "platform/runtime.h"
#include "scenes/arena_art.h"
#include "scenes/game_art.h"
#include "scenes/menu_art.h"
#include "scenes/theme_art.h"

namespace sb {

namespace {

constexpr UiRect kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
/// How much of a colour a text on a white plate keeps.
constexpr float kPlateTextShade = 0.62f;

}  // namespace

SceneObject& MakeInterfaceRoot(Runtime& runtime) {
    SceneObject& root = runtime.CreateObject("Canvas");
    root.ui = kFullScreen;
    root.Add<UIModeResolver>();
    return root;
}

SceneObject& MakeArenaBackdrop(Runtime& runtime, SceneObject& interfaceRoot) {
    RegisterArenaArt(runtime);
    RegisterMenuArt(runtime);
    RegisterThemeArt(runtime);
    SceneObject& backdrop = runtime.CreateObject("Background", &interfaceRoot);
    backdrop.ui = kFullScreen;
    backdrop.image = Image{art::kBackgroundArena, {1, 1, 1, 1}};
    backdrop.image->catchesClicks = false;
    backdrop.image->behindWorld = true;
    backdrop.Add<CoverLayout>();
    // The chosen picture is the player's in both looks; the shade above does the darkening.
    KeepInBothLooks(backdrop);
    backdrop.Add<BGChangerShopManager>();

    SceneObject& shade = runtime.CreateObject("BackgroundShade", &interfaceRoot);
    shade.ui = kFullScreen;
    shade.image = Image{kClearSprite, {1, 1, 1, 1}};
    shade.image->catchesClicks = false;
    shade.image->behindWorld = true;
    GiveLooks(shade, kClearSprite, kMenuDimSprite);
    return backdrop;
}

void GiveLooks(SceneObject& object, const std::string& lightSprite, const std::string& darkSprite) {
    UIModeElement& element = object.Add<UIModeElement>();
    element.LightModeSprite = lightSprite;
    element.DarkModeSprite = darkSprite;
}

void OnPlate(SceneObject& label) {
    label.image = Image{kMenuCardSprite, {1, 1, 1, 1}};
    label.image->catchesClicks = false;
}

Color OnPlateShade(Color colour) {
    return {colour.r * kPlateTextShade, colour.g * kPlateTextShade, colour.b * kPlateTextShade,
            colour.a};
}

void KeepInBothLooks(SceneObject& object) {
    // An element without pictures: the resolver leaves the image's sprite and colour alone.
    object.Add<UIModeElement>();
}

}  // namespace sb
