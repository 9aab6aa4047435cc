#include "scenes/tally_row.h"

#include <string>

#include "frontend/tally_board.h"
#include "scenes/arena_art.h"
#include "scenes/theme_kit.h"
#include "scenes/ui_builders.h"

namespace sb {

namespace {

constexpr Color kCaption{0.38f, 0.38f, 0.44f, 1};
/// The caption's share of the row; the four counts share the rest.
constexpr float kCaptionWidth = 200;

}  // namespace

SceneObject& MakeTallyRow(Runtime& runtime, SceneObject& parent, UiRect rect, SceneObject& keeper) {
    // One line, so a panel with every winner of a tie and the enemy still has room for it.
    SceneObject& row = runtime.CreateObject("TallyRow", &parent);
    row.ui = rect;
    const float height = rect.size.y;
    SceneObject& caption = Label(runtime, "TallyCaption", &row,
                                 Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {kCaptionWidth, height}),
                                 "WINS SO FAR", 26, kCaption, TextAlign::Left);
    caption.text->bold = false;
    caption.text->display = true;
    TallyBoard& board = keeper.Add<TallyBoard>();
    const float cell = (rect.size.x - kCaptionWidth) / static_cast<float>(kRoster.size());
    for (const HeroInfo& info : kRoster) {
        const float x = kCaptionWidth + cell * static_cast<float>(IndexOf(info.hero));
        SceneObject& count = Label(runtime, "Tally" + std::string(info.name), &row,
                                   Place({0, 0.5f}, {0, 0.5f}, {x, 0}, {cell, height}), "", 34,
                                   OnPlateShade(HeroColour(info.hero)));
        count.text->display = true;
        KeepHueInBothLooks(count, HeroColour(info.hero), OnPlateShade(HeroColour(info.hero)));
        board.Counts[static_cast<std::size_t>(IndexOf(info.hero))] = count.Handle();
    }
    return row;
}

}  // namespace sb
