#include <string>

#include "arena/change_base_color.h"
#include "scenes/game_state.h"
#include "sounds/sound_manager.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::SceneFixture;

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

/// A neutral base at the origin, a sound holder with the button sound, and one toucher that
/// can be moved onto the base and away again with any tag.
class CaptureBases : public SceneFixture {
  protected:
    CaptureBases() {
        ResetClassState();
        Build([](Runtime& game) {
            SceneObject& holder = game.CreateObject("SoundManager");
            SoundManager& sounds = holder.Add<SoundManager>();
            SceneObject& click = game.CreateObject("ButtonFx", &holder);
            click.sound.emplace(game.Sound(), "ButtonFx");
            sounds.ButtonFx = click.Handle();

            SceneObject& base = game.CreateObject("Base");
            base.tag = "Base";
            base.sprite = SpriteDrawing{"", kGrey, {0.8f, 0.8f}};
            BodyDef body;
            body.collider.size = {0.8f, 0.8f};
            body.collider.trigger = true;
            base.AddBody(body);
            base.Add<ChangeBaseColor>();

            // Moved by setting its place, as the heroes are.
            SceneObject& toucher = game.CreateObject("Toucher");
            toucher.SetPosition({5, 0, 0});
            BodyDef touch;
            touch.kind = BodyKind::Kinematic;
            touch.collider.shape = ColliderShape::Circle;
            touch.collider.radius = 0.45f;
            touch.collider.trigger = true;
            toucher.AddBody(touch);
        });
        Step();
    }
    ~CaptureBases() override { ResetClassState(); }

    /// `tag` walks onto the base and off it again.
    void Touch(const std::string& tag) {
        SceneObject& toucher = *runtime.FindByName("Toucher");
        toucher.tag = tag;
        toucher.SetPosition({0.3f, 0.2f, 0});
        Step(2);
        toucher.SetPosition({5, 0, 0});
        Step(2);
    }
    SceneObject& Base() { return *runtime.FindByName("Base"); }
    int Clicks() { return SoundManager::instance->ButtonFx->sound->Plays(); }
};

TEST_F(CaptureBases, EachHeroPaintsItsColourAndTagWithTheButtonSound) {
    const struct {
        const char* hero;
        Color colour;
        const char* tag;
    } paints[] = {
        {"Thor", {1, 0.92156863f, 0.015686275f, 1}, "BaseYellow"},
        {"Captain", {0, 0, 1, 1}, "BaseBlue"},
        {"Hulk", {0, 1, 0, 1}, "BaseGreen"},
        {"Iron", {1, 0, 0, 1}, "BaseRed"},
    };
    int clicks = 0;
    // In turn, so each one also repaints the last one's base.
    for (const auto& paint : paints) {
        Touch(paint.hero);
        EXPECT_EQ(Base().tag, paint.tag) << paint.hero;
        EXPECT_EQ(Base().sprite->color, paint.colour) << paint.hero;
        EXPECT_EQ(Clicks(), ++clicks) << paint.hero;
    }
    // Its own colour again: the same colour and tag, and the sound again.
    Touch("Iron");
    EXPECT_EQ(Base().tag, "BaseRed");
    EXPECT_EQ(Base().sprite->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(Clicks(), ++clicks);
}

TEST_F(CaptureBases, ProjectilesTheEnemyAndEverythingElseLeaveABaseAsItIs) {
    Touch("Hulk");
    const int clicks = Clicks();
    for (const char* tag : {"FireThor", "FireCaptain", "FireHulk", "FireIron", "Thanos", "Stone",
                            "Points", "BaseRed", "Base", "iron", ""}) {
        Touch(tag);
        EXPECT_EQ(Base().tag, "BaseGreen") << '"' << tag << '"';
        EXPECT_EQ(Base().sprite->color, (Color{0, 1, 0, 1})) << '"' << tag << '"';
    }
    EXPECT_EQ(Clicks(), clicks) << "no sound either";
}

TEST_F(CaptureBases, CountsAreTheShownObjectsCarryingEachBaseTag) {
    for (const char* tag : {"BaseRed", "BaseRed", "BaseBlue", "BaseYellow"})
        runtime.CreateObject("Painted").tag = tag;
    runtime.CreateObject("Hidden").tag = "BaseRed";
    runtime.FindByName("Hidden")->SetActive(false);
    // Yellow, blue, green, red.
    EXPECT_EQ(CountBases(runtime), (std::array<std::int32_t, 4>{1, 1, 0, 2}));
}

}  // namespace
}  // namespace sb
