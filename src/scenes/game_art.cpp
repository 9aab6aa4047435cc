/*
 * Maps the game's picture names to SVG files and loads them into the runtime's sprite library. One
 * catalogue, built on first use from the hero roster and a fixed table, ties each name to its
 * file. Registration walks it, reads each file and falls back to a generated checkerboard. The
 * functions in namespace art build the same name strings for the scenes, so a name built there
 * must match a catalogue entry to find its picture.
 */
#include "scenes/game_art.h"

#include <cctype>

#include "platform/runtime.h"

namespace sb {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is required: std::tolower has undefined behaviour for a negative
    // char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string File(std::string_view stem) {
    return "sprites/" + std::string(stem) + ".svg";
}

std::vector<art::Entry> MakeCatalogue() {
    std::vector<art::Entry> entries;
    for (const HeroInfo& info : kRoster) {
        const std::string lower = Lower(info.name);
        // Names keep the roster's capitals while files are lower case: a hero named "Thor" gives
        // "HeroThor" and "sprites/hero_thor.svg".
        entries.push_back({art::Hero(info.hero), File("hero_" + lower)});
        // HeroDrawing asks for these same two poses by number, so the two places must change
        // together.
        for (const int pose : {1, 2})
            entries.push_back({art::HeroWalk(info.hero, pose),
                               File("hero_" + lower + "_walk" + std::to_string(pose))});
        entries.push_back({art::Projectile(info.hero), File("projectile_" + lower)});
        entries.push_back({art::Paddle(info.hero), File("paddle_" + lower)});
        entries.push_back({art::PlayerButton(info.hero), File("player_button_" + lower)});
    }
    const std::pair<const char*, const char*> named[] = {
        {art::kThanos, "thanos"},
        {art::kThanosSmart, "thanos_smart"},
        {art::kStone, "stone"},
        {art::kTurnMarker, "turn_marker"},
        {art::kSpark, "spark"},
        {art::kBrick, "brick"},
        {art::kBarrier, "barrier"},
        {art::kBase, "base"},
        {art::kBall, "ball"},
        {art::kGoalThorHulk, "goal_thor_hulk"},
        {art::kGoalIronCaptain, "goal_iron_captain"},
        {art::kBackgroundArena, "background_arena"},
        {art::kBackgroundNight, "background_night"},
        {art::kBackgroundSunset, "background_sunset"},
        {art::kBackgroundJungle, "background_jungle"},
        {art::kBackgroundOcean, "background_ocean"},
        {art::kBackgroundNeon, "background_neon"},
        {art::kBackgroundCourtyard, "background_courtyard"},
        {art::kInsectBeetle, "insect_beetle"},
        {art::kInsectLadybird, "insect_ladybird"},
        {art::kSpider, "spider"},
        {art::kMenuBackdropLight, "menu_backdrop_light"},
        {art::kMenuBackdropDark, "menu_backdrop_dark"},
        {art::kPanelLight, "panel_light"},
        {art::kPanelDark, "panel_dark"},
        {art::kButtonLight, "button_light"},
        {art::kButtonDark, "button_dark"},
        {art::kSelectionFrame, "selection_frame"},
        {art::kIconSoundOn, "icon_sound_on"},
        {art::kIconSoundOff, "icon_sound_off"},
        {art::kIconLightLook, "icon_light_look"},
        {art::kIconDarkLook, "icon_dark_look"},
        {art::kAppIcon, "app_icon"},
    };
    for (const auto& [name, stem] : named) entries.push_back({name, File(stem)});
    return entries;
}

}  // namespace

SpriteImage MissingPicture() {
    // Loud on purpose: nobody mistakes it for art, and the log says which file is missing.
    constexpr int kSide = 32;
    constexpr int kCell = 8;
    SpriteImage image;
    image.width = kSide;
    image.height = kSide;
    image.rgba.resize(static_cast<std::size_t>(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Cells alternate by the parity of column plus row: x = 8, y = 0 gives 1 + 0, black; x
            // = 8, y = 8 gives 1 + 1, magenta.
            const bool magenta = (x / kCell + y / kCell) % 2 == 0;
            // Rows are stored one after another at four bytes a pixel, so x = 1, y = 2 starts at
            // byte (2 * 32 + 1) * 4 = 260.
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
            pixel[0] = magenta ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = magenta ? 255 : 0;
            // resize zero-filled the buffer, so without this the whole picture would be
            // transparent.
            pixel[3] = 255;
        }
    }
    return image;
}

void RegisterGameArt(Runtime& runtime) {
    SpriteLibrary& sprites = runtime.Sprites();
    for (const art::Entry& entry : art::Catalogue()) {
        if (sprites.Contains(entry.name)) continue;
        std::string svg;
        std::string error;
        if (runtime.Assets().ReadText(entry.file, svg, error)) {
            // Success leaves here; an unreadable file and a rejected drawing both fall through to
            // the warning and placeholder. Moving svg is fine because nothing reads it afterwards.
            if (sprites.AddVector(entry.name, std::move(svg))) continue;
            error = runtime.Assets().Root().string() + "/" + entry.file +
                    ": not an SVG drawing with a size";
        }
        runtime.DebugLog().Warn("missing picture " + entry.name + " (" + error +
                                "); showing a placeholder");
        sprites.Add(entry.name, MissingPicture());
    }
}

namespace art {

const std::vector<Entry>& Catalogue() {
    // Built once, on the first call; the returned reference stays valid until the program exits.
    static const std::vector<Entry> catalogue = MakeCatalogue();
    return catalogue;
}

// The parameter is written sb::Hero because inside art the plain name Hero means this function.
std::string Hero(sb::Hero hero) {
    return "Hero" + std::string(Info(hero).name);
}

// The pose is not checked: a number other than 1 or 2 yields a name with no catalogue entry.
std::string HeroWalk(sb::Hero hero, int pose) {
    return Hero(hero) + "Walk" + std::to_string(pose);
}

std::string Projectile(sb::Hero hero) {
    return "Projectile" + std::string(Info(hero).name);
}

std::string Paddle(sb::Hero hero) {
    return "Paddle" + std::string(Info(hero).name);
}

std::string PlayerButton(sb::Hero hero) {
    return "PlayerButton" + std::string(Info(hero).name);
}

SpriteDrawing HeroDrawing(sb::Hero hero, Vec2 size, int order) {
    SpriteDrawing drawing{Hero(hero), Color{}, size, order};
    drawing.poseFlag = std::string(Info(hero).animationFlag);
    drawing.poses = {HeroWalk(hero, 1), HeroWalk(hero, 2)};
    return drawing;
}

// BuildShopPanel numbers its items by position here. Six fill two rows of three; a seventh would
// start at 156 + 2 * 320 = 796 and end at 1096, below the 960-high wide card.
std::vector<std::string> ShopBackgrounds() {
    return {kBackgroundArena,  kBackgroundNight, kBackgroundSunset,
            kBackgroundJungle, kBackgroundOcean, kBackgroundNeon};
}

}  // namespace art

}  // namespace sb
