#include "scenes/theme_kit.h"

#include "frontend/bg_changer_shop_manager.h"
#include "frontend/ui_mode_element.h"
#include "frontend/ui_mode_resolver.h"
#include "platform/runtime.h"
#include "scenes/game_art.h"
#include "scenes/menu_art.h"
#include "scenes/ui_builders.h"

namespace sb {

namespace {

constexpr UiRect kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
/// How much of a colour a text on a white plate keeps.
constexpr float kPlateTextShade = 0.62f;

}  // namespace

SceneObject& MakeInterfaceRoot(Runtime& runtime, const std::string& name) {
    SceneObject& root = runtime.CreateObject(name);
    root.ui = kFullScreen;
    root.Add<UIModeResolver>();
    return root;
}

SceneObject& MakeArenaBackdrop(Runtime& runtime, SceneObject& interfaceRoot) {
    RegisterMenuArt(runtime);
    SceneObject& backdrop = Backdrop(runtime, "Background", art::kBackgroundArena, &interfaceRoot);
    // The chosen picture is the player's in both looks; the shade does the darkening.
    KeepInBothLooks(backdrop);
    backdrop.Add<BGChangerShopManager>();
    return backdrop;
}

SceneObject& MakeBackgroundShade(Runtime& runtime, SceneObject& interfaceRoot) {
    SceneObject& shade = Backdrop(runtime, "BackgroundShade", kClearSprite, &interfaceRoot);
    GiveLooks(shade, kClearSprite, kMenuDimSprite);
    return shade;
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
