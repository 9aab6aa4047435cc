#include "scenes/theme_kit.h"

#include <cmath>
#include <cstdint>

#include "frontend/bg_changer_shop_manager.h"
#include "frontend/ui_mode_element.h"
#include "frontend/ui_mode_resolver.h"
#include "platform/runtime.h"
#include "scenes/game_art.h"
#include "scenes/ui_builders.h"

namespace sb {

namespace {

constexpr UiRect kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
/// How much of a colour a text on a white plate keeps, and the most light it may give: 0.18
/// stands out from white 4.6 times (the contrast ratio asked of text on screens).
constexpr float kPlateTextShade = 0.62f;
constexpr float kPlateTextLuminance = 0.18f;

SpriteImage Flat(Color colour) {
    const auto byte = [](float unit) { return static_cast<std::uint8_t>(unit * 255 + 0.5f); };
    SpriteImage image;
    image.width = 2;
    image.height = 2;
    image.rgba.resize(16);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = byte(colour.r);
        image.rgba[i + 1] = byte(colour.g);
        image.rgba[i + 2] = byte(colour.b);
        image.rgba[i + 3] = byte(colour.a);
    }
    return image;
}

void RegisterShades(Runtime& runtime) {
    // The same pixels again change nothing drawn; once per scene is cheap.
    if (!runtime.Sprites().Contains(kClearSprite))
        runtime.Sprites().Add(kClearSprite, Flat({0, 0, 0, 0}));
    if (!runtime.Sprites().Contains(kShadeSprite))
        runtime.Sprites().Add(kShadeSprite, Flat({0, 0, 0, 0.55f}));
}

}  // namespace

SceneObject& MakeInterfaceRoot(Runtime& runtime, const std::string& name) {
    SceneObject& root = runtime.CreateObject(name);
    root.ui = kFullScreen;
    root.Add<UIModeResolver>();
    return root;
}

SceneObject& MakeArenaBackdrop(Runtime& runtime, SceneObject& interfaceRoot) {
    RegisterShades(runtime);
    SceneObject& backdrop = Backdrop(runtime, "Background", art::kBackgroundArena, &interfaceRoot);
    // The chosen picture is the player's in both looks; the shade does the darkening.
    KeepInBothLooks(backdrop);
    backdrop.Add<BGChangerShopManager>();
    return backdrop;
}

SceneObject& MakeBackgroundShade(Runtime& runtime, SceneObject& interfaceRoot) {
    RegisterShades(runtime);
    SceneObject& shade = Backdrop(runtime, "BackgroundShade", kClearSprite, &interfaceRoot);
    GiveLooks(shade, kClearSprite, kShadeSprite);
    return shade;
}

void GiveLooks(SceneObject& object, const std::string& lightSprite, const std::string& darkSprite) {
    UIModeElement& element = object.Add<UIModeElement>();
    element.LightModeSprite = lightSprite;
    element.DarkModeSprite = darkSprite;
}

void FramePanel(SceneObject& object) {
    object.image = Image{art::kPanelLight, {1, 1, 1, 1}};
    object.image->sliceBorder = art::kPanelBorder;
    GiveLooks(object, art::kPanelLight, art::kPanelDark);
}

void FrameButton(SceneObject& object, Color tint) {
    const bool clicks = !object.image || object.image->catchesClicks;
    object.image = Image{art::kButtonLight, tint};
    object.image->sliceBorder = art::kButtonBorder;
    object.image->catchesClicks = clicks;
    GiveLooks(object, art::kButtonLight, art::kButtonDark);
}

void OnPlate(SceneObject& label) {
    FramePanel(label);
    label.image->catchesClicks = false;
}

namespace {

float Luminance(Color c) {
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

/// 0.22 stands out from the dark look's grey 4.9 times.
constexpr float kDarkTextLuminance = 0.22f;

}  // namespace

Color OnDarkShade(Color colour) {
    // Mixed with white until it is light enough; a light colour stays as it is.
    float mix = 0;
    const auto mixed = [&](float m) {
        return Color{colour.r + (1 - colour.r) * m, colour.g + (1 - colour.g) * m,
                     colour.b + (1 - colour.b) * m, colour.a};
    };
    while (mix < 0.8f && Luminance(mixed(mix)) < kDarkTextLuminance) mix += 0.02f;
    return mixed(mix);
}

void KeepHueInBothLooks(SceneObject& label, Color hue, Color light) {
    UIModeElement* element = label.Get<UIModeElement>();
    if (!element) element = &label.Add<UIModeElement>();
    element->KeepsTextColour = true;
    element->LightModeTextColour = light;
    element->DarkModeTextColour = OnDarkShade(hue);
    if (label.text) label.text->color = light;
}

Color OnPlateShade(Color colour) {
    // Light colours (the yellow) are taken down further, until they stand out from white as
    // much as the others do.
    const auto luminance = Luminance;
    float shade = kPlateTextShade;
    const auto shaded = [&](float s) {
        return Color{colour.r * s, colour.g * s, colour.b * s, colour.a};
    };
    while (shade > 0.2f && luminance(shaded(shade)) > kPlateTextLuminance) shade -= 0.01f;
    return shaded(shade);
}

void KeepInBothLooks(SceneObject& object) {
    // An element without pictures: the resolver leaves the image's sprite and colour alone.
    object.Add<UIModeElement>();
}

}  // namespace sb
