/*
 * Plays up to 7200 frames, two minutes at 60 per second, and compares how often the ball is turned
 * back in the left half with the goals let in there.
 */
#include <gtest/gtest.h>

#include "galaxian/computer_paddles.h"
#include "galaxian/galaxian_fixture.h"

namespace sb {
namespace {

using test::GalaxianFixture;

TEST_F(GalaxianFixture, ComputerPaddlesKeepTheirGoalAgainstPaddlesNobodyTurns) {
    // Thor and Hulk, the left side, to the computer; Iron and Captain slide on untouched.
    OpenGalaxian(4);
    ComputerPaddles& computer = *Named("ComputerPaddles").Get<ComputerPaddles>();
    computer.TakeSeat(Hero::Thor);
    computer.TakeSeat(Hero::Hulk);
    EXPECT_EQ(Text("Jump3Label"), "HULK  CPU");
    EXPECT_EQ(Text("Jump2Label"), "CAPTAIN  P");
    int returns = 0;
    float lastVx = 0;
    for (int frame = 0; frame < 120 * 60 && !Manager().IsGameOver; ++frame) {
        Step();
        const std::vector<SceneObject*> balls = Balls();
        const float vx = balls.empty() ? 0 : balls[0]->Velocity().x;
        // A return is vx going from negative to positive left of the centre. A serve is not
        // counted, because a waiting ball has already set lastVx to 0.
        returns += lastVx < 0 && vx > 0 && balls[0]->Position().x < 0;
        lastVx = vx;
    }
    const float conceded = Manager().IronScore;
    EXPECT_GE(returns, 7);
    EXPECT_GE(static_cast<float>(returns), 3 * conceded) << conceded << " goals let in";
    EXPECT_GT(Manager().ThorScore, conceded);
}

}  // namespace
}  // namespace sb
