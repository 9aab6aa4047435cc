/*
 * Covers two ways of driving the paddles. PalletControl uses the central controller of the real
 * scene, which slides them at speed 2 and keeps the direction flags in one place; HeroPallets
 * builds a small scene in which each paddle carries its own script and slides at 3.5. In both, a
 * press flips the direction and the paddle pushes on until its band holds it. They differ after a
 * win: the central controller ignores presses, while the self-driving paddles still reverse.
 */
#include <algorithm>

#include "galaxian/galaxian_fixture.h"
#include "galaxian/height_band.h"
#include "galaxian/hero_pallet.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::GalaxianFixture;
using test::SceneFixture;

// The length of one frame in seconds; at speed 2 a paddle covers 2 * kStep, about 0.033, in each.
constexpr float kStep = 1.0f / 60;

class PalletControl : public GalaxianFixture {};

TEST_F(PalletControl, AllPaddlesSlideDownAtPanelSpeedAndAPressReversesOne) {
    OpenGalaxian(4, 2);
    for (const HeroInfo& info : kRoster) {
        EXPECT_FALSE(Pallets().MoveUpOf(info.hero)) << info.name;
        EXPECT_FLOAT_EQ(Paddle(info.hero).Velocity().y, -2) << info.name;
    }
    Tap(Hero::Hulk);
    EXPECT_TRUE(Pallets().MoveUpHulk);
    EXPECT_FALSE(Pallets().MoveUpThor);
    EXPECT_FLOAT_EQ(Paddle(Hero::Hulk).Velocity().y, 2);
    Tap(Hero::Hulk);
    EXPECT_FALSE(Pallets().MoveUpHulk) << "two presses give the direction back";
    EXPECT_FLOAT_EQ(Paddle(Hero::Hulk).Velocity().y, -2);
}

TEST_F(PalletControl, APaddleStopsAtTheEndOfItsBandUntilReversed) {
    OpenGalaxian(4);
    Tap(Hero::Iron);
    Wait(3);
    // The band is applied before each physics step, which then moves the paddle one step on:
    // it never gets further than that, however long it pushes.
    const float top = kPalletBand + 2 * kStep;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        EXPECT_NEAR(Paddle(Hero::Iron).Position().y, top, 1e-5f);
    }
    EXPECT_NEAR(Paddle(Hero::Thor).Position().y, -top, 1e-5f) << "and at the bottom";
    const float x = Paddle(Hero::Iron).Position().x;
    Tap(Hero::Iron);
    // Half a second is 30 frames, and the tap's downward frame makes 31 steps of 2/60, about 1.03
    // in all. They count from kPalletBand and not from `top`, because the band pulls the paddle
    // back before the first step down.
    Wait(0.5);
    // Two frames of the tap (the second one already moving down), then 30.
    EXPECT_NEAR(Paddle(Hero::Iron).Position().y, kPalletBand - 31 * 2 * kStep, 1e-4f);
    EXPECT_FLOAT_EQ(Paddle(Hero::Iron).Position().x, x) << "only ever moved up and down";
}

TEST_F(PalletControl, EveryStepLogsOneHulkAndOneCaptainLine) {
    OpenGalaxian(4);
    logLines.clear();
    Step(10);
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "HulkMovingDown"), 10);
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "CaptainMovingDown"), 10);
    // Ten lines of each kind already make 20, so the total proves that no other line was written.
    EXPECT_EQ(logLines.size(), 20u) << "nothing for Thor or Iron";
    Tap(Hero::Hulk);
    Tap(Hero::Captain);
    // The taps run frames of their own, which log too, so the log is emptied after them. The
    // single step then shows the order, Hulk before Captain, and the exact spelling of each line.
    logLines.clear();
    Step();
    EXPECT_EQ(logLines, (std::vector<std::string>{"HulkMovingUP", "CaptainMovingUp"}));
}

TEST_F(PalletControl, ButtonsOfHeroesNotInPlayAreHiddenAndDoNothing) {
    // The hero's name and key, as a US keyboard names it when no window is there to ask.
    const std::string kLabels[] = {"THOR  Q", "CAPTAIN  P", "HULK  Z", "IRON  M"};
    // Over a few seeds both two-player pairs come up.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        runtime.Rng().Seed(seed);
        OpenGalaxian(2, 2);
        for (const HeroInfo& info : kRoster) {
            SCOPED_TRACE(std::string(info.name) + " seed " + std::to_string(seed));
            const bool in = Manager().IsOpen(info.hero);
            const std::string button = std::string(info.name) + "Button";
            EXPECT_EQ(Shown(button), in);
            // The label is checked for hidden buttons too; only the visibility and the effect of a
            // press depend on taking part.
            EXPECT_EQ(Text(std::string(info.button) + "Label"), kLabels[IndexOf(info.hero)]);
            Tap(info.hero);
            // Every paddle starts downwards, so after one press the flag is true for a hero in
            // play and still false for the others.
            EXPECT_EQ(Pallets().MoveUpOf(info.hero), in);
        }
    }
}

TEST_F(PalletControl, PressesAfterTheWinLeaveThePaddlesAlone) {
    OpenGalaxian(4);
    Manager().ThorScore = 10;
    // The score was written by hand, so the manager needs a frame to notice the win before any
    // press is tried.
    Step();
    ASSERT_TRUE(Manager().IsGameOver);
    Tap(Hero::Thor);
    // The handler is also called directly, so the refusal is shown to lie in the controller and
    // not just in the handling of the key.
    Pallets().ButtonPressedCaptain();
    EXPECT_FALSE(Pallets().MoveUpThor);
    EXPECT_FALSE(Pallets().MoveUpCaptain);
    EXPECT_FLOAT_EQ(Paddle(Hero::Thor).Velocity().y, -2) << "still sliding";
}

// The self-driving paddles, on their own in a small scene.
class HeroPallets : public SceneFixture {
  protected:
    void BuildPaddles() {
        Build([this](Runtime& r) {
            r.CreateObject("Galaxian").Add<GalaxianManager>();
            for (const HeroInfo& info : kRoster) {
                SceneObject& paddle = r.CreateObject(std::string(info.name));
                BodyDef body;
                body.kind = BodyKind::Kinematic;
                body.collider.size = {0.35f, 1.3f};
                paddle.AddBody(body);
                // Each build overwrites all four entries, so Of() answers for the scene built
                // last.
                pallets[IndexOf(info.hero)] = &AddPallet(paddle, info.hero);
            }
        });
    }
    HeroPallet& Of(Hero hero) { return *pallets[IndexOf(hero)]; }
    SceneObject& PaddleOf(Hero hero) { return Of(hero).Object(); }

    HeroPallet* pallets[4] = {};
};

TEST_F(HeroPallets, EachStartsInARandomDirectionAndSlidesAtItsOwnSpeed) {
    // Holds pairs of hero and starting direction; four heroes with two directions each give the 8
    // expected at the end.
    std::set<std::pair<Hero, bool>> starts;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        runtime.Rng().Seed(seed);
        BuildPaddles();
        Step(2);
        for (const HeroInfo& info : kRoster) {
            HeroPallet& pallet = Of(info.hero);
            EXPECT_EQ(pallet.WhichHero(), info.hero);
            EXPECT_FLOAT_EQ(PaddleOf(info.hero).Velocity().y, pallet.MoveUp ? 3.5f : -3.5f);
            starts.insert({info.hero, pallet.MoveUp});
        }
    }
    EXPECT_EQ(starts.size(), 8u) << "every paddle starts both ways over the seeds";
}

TEST_F(HeroPallets, ThePressReversesEvenAfterTheWinAndTheBandHoldsEveryPaddle) {
    BuildPaddles();
    Step();
    GalaxianManager::instance->IsGameOver = true;
    for (const HeroInfo& info : kRoster) {
        const bool before = Of(info.hero).MoveUp;
        Of(info.hero).ButtonPressed();
        EXPECT_NE(Of(info.hero).MoveUp, before) << info.name;
        // The start was random and the press has just flipped it, so the direction is forced up to
        // send all four to the same end of the band.
        Of(info.hero).MoveUp = true;
    }
    Step(120);
    // Thor, Hulk and Iron are pulled back every frame; Captain before each physics step.
    for (const Hero hero : {Hero::Thor, Hero::Hulk, Hero::Iron})
        EXPECT_FLOAT_EQ(PaddleOf(hero).Position().y, kPalletBand) << Info(hero).name;
    // Captain comes to rest one physics step beyond the band, 3.5/60 or about 0.058, where the
    // other three stand exactly on it.
    EXPECT_NEAR(PaddleOf(Hero::Captain).Position().y, kPalletBand + 3.5f * kStep, 1e-5f);
    EXPECT_FLOAT_EQ(PaddleOf(Hero::Thor).Position().z, 0);
}

}  // namespace
}  // namespace sb
