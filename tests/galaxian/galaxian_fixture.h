#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_fixture.h"
#include "galaxian/galaxian_manager.h"
#include "galaxian/pallet_controller.h"
#include "platform/audio.h"
#include "settings/object_tags.h"

namespace sb::test {

/// Remembers every clip started, in order, so a test can hear what a scene played even after
/// the scene (and its sound sources) went away.
class ClipRecorder : public AudioOutput {
  public:
    explicit ClipRecorder(std::vector<std::string>& played) : played_(played) {}
    void Play(const std::string& clip) override { played_.push_back(clip); }
    void SetPaused(bool /*paused*/) override {}

  private:
    std::vector<std::string>& played_;
};

/// The real Galaxian scene in a fresh runtime, stepped at 60 frames per second.
class GalaxianFixture : public ArenaFixture {
  protected:
    explicit GalaxianFixture(std::uint64_t seed = 1) : ArenaFixture(seed) {}

    /// Stores "GalaxyPlayer" (left absent without a value), opens the arena at once and runs
    /// `frames` frames.
    void OpenGalaxian(std::optional<int> players, int frames = 1) {
        if (players) runtime.Prefs().SetInt("GalaxyPlayer", *players);
        runtime.LoadSceneNow(3);
        Step(frames);
    }

    GalaxianManager& Manager() {
        EXPECT_TRUE(GalaxianManager::instance);
        return *GalaxianManager::instance;
    }
    PalletController& Pallets() { return *Named("PalletController").Get<PalletController>(); }
    SceneObject& Paddle(Hero hero) { return HeroObject(hero); }
    std::vector<SceneObject*> Balls() { return runtime.FindAllWithTag(tags::kBall); }
    /// The one ball in play; fails the test when there is not exactly one.
    SceneObject& TheBall() {
        const std::vector<SceneObject*> balls = Balls();
        EXPECT_EQ(balls.size(), 1u);
        return *balls.at(0);
    }
    /// How often the sound slot named `slot` was heard in this scene.
    int Plays(const std::string& slot) { return Named(slot).sound->Plays(); }
    /// The heroes whose paddles are shown, in roster order.
    std::vector<Hero> PaddlesShown() {
        std::vector<Hero> shown;
        for (const HeroInfo& info : kRoster)
            if (Paddle(info.hero).ActiveSelf()) shown.push_back(info.hero);
        return shown;
    }
    /// The heroes taking part, in roster order.
    std::vector<Hero> Open() {
        std::vector<Hero> open;
        for (const HeroInfo& info : kRoster)
            if (Manager().IsOpen(info.hero)) open.push_back(info.hero);
        return open;
    }
    /// Moves the ball to `at` with `velocity`, as if it had flown there.
    void Throw(SceneObject& ball, Vec2 at, Vec2 velocity) {
        ball.SetPosition({at.x, at.y, 0});
        ball.SetVelocity(velocity);
    }
};

}  // namespace sb::test
