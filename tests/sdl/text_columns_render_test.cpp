#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "canvas.h"
#include "platform/runtime.h"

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
        canvas_.Draw(runtime);
    }

    int RightmostLit(int row) const {
        int rightmost = -1;
        for (int y = static_cast<int>(kRowTop[row]); y < kRowTop[row] + kRowHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((canvas_.At(x, y) & 0xff) > 128) rightmost = std::max(rightmost, x);
        return rightmost;
    }

  private:
    test::Canvas canvas_{kWidth, kHeight};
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
