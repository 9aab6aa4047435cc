#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/runtime.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text_cache.h"

namespace sb {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Rows padded with spaces for some proportional font, as the arenas' result rows are.
const char* const kRows[] = {"YELLOW          : 3 / 1 > 3", "RED                  : 3 / 1 > 3"};
constexpr float kRowTop[] = {100, 300};
constexpr float kRowHeight = 120;

/// Draws the rows with a software renderer into a plain surface and reports, per row, the
/// rightmost column of lit pixels.
class ColumnPicture {
  public:
    explicit ColumnPicture(bool withColumns) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        std::string error;
        started_ = TextCache::Start(error);
        texts_ = std::make_unique<TextCache>(renderer_, FindSansSerifFonts());
        SceneRenderer scene(renderer_, *texts_);
        Runtime runtime;
        runtime.AddScene(0, "Rows", [withColumns](Runtime& game) {
            for (int i = 0; i < 2; ++i) {
                SceneObject& row = game.CreateObject("Row" + std::to_string(i));
                row.ui = UiRect{{0, 0}, {0, 0}, {0, 0}, {200, kRowTop[i]}, {1400, kRowHeight}};
                row.text = TextLabel{kRows[i], 60, {1, 1, 1, 1}, true, TextAlign::Left};
                row.text->monospace = true;
                if (withColumns) {
                    row.text->columnMark = ':';
                    row.text->columnAt = 300;
                }
            }
        });
        runtime.ScreenSize() = {kWidth, kHeight};
        runtime.LoadSceneNow(0);
        scene.Draw(runtime);
        SDL_RenderPresent(renderer_);
    }
    ~ColumnPicture() {
        texts_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (started_) TextCache::Stop();
    }

    int RightmostLit(int row) const {
        int rightmost = -1;
        const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
        for (int y = static_cast<int>(kRowTop[row]); y < kRowTop[row] + kRowHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[y * surface_->pitch + x * 4] > 128) rightmost = std::max(rightmost, x);
        return rightmost;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool started_ = false;
    std::unique_ptr<TextCache> texts_;
};

TEST(TextColumnsRender, RowsPaddedForAnotherFontLineUpAtTheirColumnMark) {
    // Both rows end in the same text, so they end in the same pixel column exactly when the
    // text after the mark starts in the same place.
    const ColumnPicture columns(true);
    ASSERT_GT(columns.RightmostLit(0), 0);
    EXPECT_EQ(columns.RightmostLit(0), columns.RightmostLit(1));

    const ColumnPicture padded(false);
    EXPECT_NE(padded.RightmostLit(0), padded.RightmostLit(1))
        << "the padding alone does not line the rows up, even in a fixed-width face";
}

}  // namespace
}  // namespace sb
