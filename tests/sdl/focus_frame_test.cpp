/*
 * Takes a screenshot of the real menu twice, once untouched and once after a Down key, and looks
 * for the coloured frame around the Play button. MenuAfter runs the game for six frames with a
 * KeyPlayer object added, which feeds the keys in from inside the frame loop.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/game_app.h"
#include "app/script_source.h"
#include "app/window_run.h"
#include "platform/behaviour.h"
#include "platform/runtime.h"
#include "png_picture.h"
#include "scenes/game_state.h"

namespace sb {
namespace {

/// Presses the menu keys of a keyboard player, one per frame from the second frame on.
class KeyPlayer : public Behaviour {
  public:
    explicit KeyPlayer(std::vector<MenuKey> keys) : keys_(std::move(keys)) {}

  protected:
    void OnFrame() override {
        // next_ moves on by one key a frame and stops at the end of the list, so a list of keys
        // needs as many frames from frame 2 on, within the six the script allows.
        if (Game().Time().frame >= 2 && next_ < keys_.size())
            Game().Controls().PressMenuKey(keys_[next_++]);
    }

  private:
    std::vector<MenuKey> keys_;
    std::size_t next_ = 0;
};

/// The real menu on a 1000 x 500 window after `keys`, as a picture.
test::PngPicture MenuAfter(const std::vector<MenuKey>& keys, const std::string& name) {
    ResetClassState();
    Options options;
    options.windowWidth = 1000;
    options.windowHeight = 500;
    options.fast = true;
    // The name goes into every path, so the two runs share neither preferences nor pictures.
    options.prefsDir = ::testing::TempDir() + "focus_prefs_" + name;
    options.script = ::testing::TempDir() + "focus_" + name + ".txt";
    std::ofstream(options.script) << "frames 6\n";
    options.screenshot = ::testing::TempDir() + "focus_" + name + ".png";
    // Capturing keys by reference is enough, as the factory is used only while RunWindowed runs
    // inside this call.
    const GameFactory game = [&keys](const Options& o, std::uint64_t seed,
                                     const std::function<void(Runtime&)>& prepare) {
        std::unique_ptr<Runtime> runtime = MakeGame(o, seed, prepare);
        SceneObject& player = runtime->CreateObject("KeyPlayer");
        player.Add<KeyPlayer>(keys);
        // Scene loads would otherwise remove the player along with the scene it was created in,
        // before its keys were pressed.
        runtime->KeepAcrossLoads(player);
        return runtime;
    };
    std::istringstream empty;
    StreamScriptSource noInput(empty);
    std::ostringstream out;
    std::ostringstream err;
    // EXPECT rather than ASSERT, since googletest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_EQ(RunWindowed(options, noInput, out, err, game), 0) << err.str();
    ResetClassState();
    test::PngPicture picture;
    EXPECT_TRUE(picture.Load(options.screenshot));
    return picture;
}

TEST(FocusFrame, TheButtonTheKeysReachedIsFramed) {
    // The Play button sits at 357..643 x 250..329 on this screen; its frame runs 3 to 7 pixels
    // outside it.
    const test::PngPicture mouse = MenuAfter({}, "none");
    const test::PngPicture keys = MenuAfter({MenuKey::Down}, "down");
    ASSERT_EQ(keys.width, 1000);
    const std::array<int, 3> frame{255, 204, 26};
    // Each point lies 5 pixels outside one edge of the button, the middle of the frame's 3 to 7:
    // 250 - 5 = 245 above, 329 + 5 = 334 below, 357 - 5 = 352 to the left and 643 + 5 = 648 to the
    // right.
    for (const auto& [x, y] : {std::pair{500, 245}, {500, 334}, {352, 290}, {648, 290}}) {
        const std::array<int, 3> framed = keys.At(x, y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(framed[c], frame[c], 6) << x << ", " << y;
        EXPECT_NE(mouse.At(x, y), framed) << "no frame before a menu key " << x << ", " << y;
    }
}

}  // namespace
}  // namespace sb
