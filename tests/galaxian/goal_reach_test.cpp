#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "galaxian/height_band.h"
#include "galaxian_fixture.h"

namespace sb {
namespace {

using test::GalaxianFixture;

class GoalReach : public GalaxianFixture {
  protected:
    /// Every paddle parked at the top (+1) or the bottom (-1) end of its band.
    void ParkPaddles(float end) {
        OpenGalaxian(4);
        // Under the central controller every paddle starts down; one press each sends them up.
        if (end > 0)
            for (const HeroInfo& info : kRoster) Pallets().ButtonPressed(info.hero);
        Wait(2.5);
        for (const HeroInfo& info : kRoster)
            // The band holds it before each physics step, which may carry it one step on.
            ASSERT_NEAR(Paddle(info.hero).Position().y, end * kPalletBand, 0.05f) << info.name;
    }
    float FieldHalfHeight() { return Named("TopEdge").ColliderBounds().min.y; }
    float BallRadius() {
        const Rect box = TheBall().ColliderBounds();
        return (box.max.x - box.min.x) / 2;
    }
    /// Plays on until the ball strikes a paddle (true) or a goal is scored (false).
    bool Returned(SceneObject& ball, int maxFrames = 600) {
        const float thorHulk = Manager().ThorScore;
        const float ironCaptain = Manager().IronScore;
        const std::size_t lines = logLines.size();
        for (int i = 0; i < maxFrames && ball.IsDestroyed() == false; ++i) {
            Step();
            for (std::size_t j = lines; j < logLines.size(); ++j)
                if (logLines[j] == "Pallet") return true;
            if (Manager().ThorScore != thorHulk || Manager().IronScore != ironCaptain) return false;
        }
        ADD_FAILURE() << "the ball neither came back nor scored";
        return false;
    }
};

TEST_F(GoalReach, NoBallPassesThePaddlesAtTheEndsOfEitherGoal) {
    for (const float end : {1.0f, -1.0f}) {
        ParkPaddles(end);
        const float edge = FieldHalfHeight();
        const float radius = BallRadius();
        const float paddleHalf = (Paddle(Hero::Thor).ColliderBounds().max.y -
                                  Paddle(Hero::Thor).ColliderBounds().min.y) /
                                 2;
        // The paddles cover up to here; the ball must not fit between that and the edge.
        EXPECT_LT(edge - (kPalletBand + paddleHalf), 2 * radius);
        for (const float side : {-1.0f, 1.0f}) {
            // From the paddles' far end to hugging the edge, along it and glancing off it.
            for (float depth = 0; depth <= 0.6f; depth += 0.1f) {
                for (const float slope : {0.0f, 0.08f, -0.08f}) {
                    const float y = end * (edge - radius - depth);
                    SCOPED_TRACE("end " + std::to_string(end) + ", goal " + std::to_string(side) +
                                 ", y " + std::to_string(y) + ", slope " + std::to_string(slope));
                    SceneObject& ball = TheBall();
                    Throw(ball, {0, y}, {side * 5, end * slope * 5});
                    EXPECT_TRUE(Returned(ball)) << "a goal past the paddles";
                    Throw(ball, {0, 0}, {0, 0});
                }
            }
        }
    }
}

}  // namespace
}  // namespace sb
