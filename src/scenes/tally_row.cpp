#include "scenes/tally_row.h"

#include <string>

#include "frontend/tally_board.h"
#include "scenes/arena_art.h"
#include "scenes/theme_kit.h"
#include "scenes/ui_builders.h"

namespace sb {

namespace {

constexpr Color kCaption{0.38f, 0.38f, 0.44f, 1};
constexpr float kCaptionHeight = 40;

}  // namespace

SceneObject& MakeTallyRow(Runtime& runtime, SceneObject& parent, UiRect rect, SceneObject& keeper) {
    SceneObject& row = runtime.CreateObject("TallyRow", &parent);
    row.ui = rect;
    SceneObject& caption =
        Label(runtime, "TallyCaption", &row, Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {rect.size.x, 36}),
              "WINS SINCE THE GAME STARTED", 28, kCaption);
    caption.text->bold = false;
    caption.text->display = true;
    TallyBoard& board = keeper.Add<TallyBoard>();
    const float cell = rect.size.x / static_cast<float>(kRoster.size());
    for (const HeroInfo& info : kRoster) {
        const float x = cell * (static_cast<float>(IndexOf(info.hero)) + 0.5f) - rect.size.x / 2;
        SceneObject& count = Label(
            runtime, "Tally" + std::string(info.name), &row,
            Place({0.5f, 0}, {0.5f, 0}, {x, kCaptionHeight}, {cell, rect.size.y - kCaptionHeight}),
            "", 44, OnPlateShade(HeroColour(info.hero)));
        count.text->display = true;
        board.Counts[static_cast<std::size_t>(IndexOf(info.hero))] = count.Handle();
    }
    return row;
}

}  // namespace sb
