#include <cmath>

#include "galaxian/galaxian_ball.h"
#include "galaxian/galaxian_fixture.h"
#include "sounds/sound_manager_galaxian.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::GalaxianFixture;
using test::SceneFixture;

float Speed(Vec2 v) {
    return std::hypot(v.x, v.y);
}

TEST(BallMiirorScript, HitFactorIsTheHeightAboveThePaddleCentreOverThePaddleHeight) {
    struct Case {
        Vec2 ball;
        Vec2 racket;
        float height;
        float factor;
    };
    const Case cases[] = {
        {{3, 1.65f}, {4, 1}, 1.3f, 0.5f},   // level with the top edge
        {{-2, 1}, {4, 1}, 1.3f, 0},         // the centre; x plays no part
        {{0, 0.35f}, {0, 1}, 1.3f, -0.5f},  // the bottom edge
        {{0, 2.3f}, {0, 1}, 1.3f, 1},       // beyond the edge
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BallMiirorScript::HitFactor(c.ball, c.racket, c.height), c.factor);
}

class BallRally : public GalaxianFixture {
  protected:
    /// Steps until the ball's velocity changes (a contact), at most `frames`; false if none.
    bool StepToBounce(SceneObject& ball, int frames = 240) {
        const Vec2 before = ball.Velocity();
        for (int i = 0; i < frames; ++i) {
            Step();
            const Vec2 now = ball.Velocity();
            if (now.x != before.x || now.y != before.y) return true;
        }
        return false;
    }
};

TEST_F(BallRally, APaddleSendsTheBallOffAtTheAngleOfTheHitAndEveryHitAddsPoint56) {
    OpenGalaxian(4);
    Wait(2.5);  // served, and every paddle resting at the bottom of its band
    SceneObject& ball = TheBall();
    const float paddleY = Paddle(Hero::Hulk).Position().y;
    ASSERT_FLOAT_EQ(Paddle(Hero::Thor).Position().y, paddleY);

    // Dead centre of the left team's inner paddle: straight back, 1.4 x (3 + 0.4).
    Throw(ball, {0, paddleY}, {-4, 0});
    ASSERT_TRUE(StepToBounce(ball));
    EXPECT_EQ(logLines.back(), "Pallet");
    EXPECT_NEAR(ball.Velocity().x, 1.4f * 3.4f, 1e-4f);
    EXPECT_NEAR(ball.Velocity().y, 0, 1e-4f);
    EXPECT_EQ(Plays("PalletSound"), 1);

    // Across the field to the right team's inner paddle: back left, 0.56 faster.
    ASSERT_TRUE(StepToBounce(ball));
    EXPECT_GT(ball.Position().x, 0);
    EXPECT_NEAR(ball.Velocity().x, -1.4f * 3.8f, 1e-4f);
    EXPECT_NEAR(Speed(ball.Velocity()) - 1.4f * 3.4f, 0.56f, 1e-4f);

    // Off the upper half of a paddle: up and away at the angle the hit factor gives.
    const float aboveCentre = 0.4f;
    SceneObject& inner = Paddle(Hero::Iron).Position().x < Paddle(Hero::Captain).Position().x
                             ? Paddle(Hero::Iron)
                             : Paddle(Hero::Captain);
    Throw(ball, {inner.Position().x - 1.5f, paddleY + aboveCentre}, {4, 0});
    ASSERT_TRUE(StepToBounce(ball));
    const Rect paddle = inner.ColliderBounds();
    const float height = paddle.max.y - paddle.min.y;
    const float f = BallMiirorScript::HitFactor(XY(ball.Position()), XY(inner.Position()), height);
    EXPECT_NEAR(f, aboveCentre / height, 0.03f) << "struck where it was aimed";
    const float n = std::sqrt(f * f + 1);
    EXPECT_NEAR(ball.Velocity().x, -1 / n * 4.2f * 1.4f, 1e-3f);
    EXPECT_NEAR(ball.Velocity().y, f / n * 4.2f * 1.4f, 1e-3f);
    EXPECT_EQ(Plays("PalletSound"), 3);
}

TEST_F(BallRally, TheEdgesGiveBackEveryBounceAtFullSpeedHowEverShallow) {
    struct Bounce {
        Vec2 from;
        Vec2 velocity;
    };
    // Steep, the serve's 45 degrees, and shallower than the physics engine would bounce by
    // default; at the top and at the bottom.
    const Bounce bounces[] = {
        {{-1, 2.0f}, {0.5f, 4}},
        {{-1, -2.0f}, {3, -3}},
        {{-1, 2.2f}, {4, 0.3f}},
        {{-3, -2.25f}, {4, -0.1f}},
    };
    for (const Bounce& bounce : bounces) {
        SCOPED_TRACE(std::to_string(bounce.velocity.x) + ", " + std::to_string(bounce.velocity.y));
        OpenGalaxian(4);
        Wait(2.5);
        SceneObject& ball = TheBall();
        Throw(ball, bounce.from, bounce.velocity);
        ASSERT_TRUE(StepToBounce(ball, 120));
        EXPECT_NEAR(ball.Velocity().x, bounce.velocity.x, 1e-4f);
        EXPECT_NEAR(ball.Velocity().y, -bounce.velocity.y, 1e-4f);
        Step(10);
        EXPECT_NEAR(Speed(ball.Velocity()), Speed(bounce.velocity), 1e-4f) << "no energy lost";
    }
}

TEST_F(BallRally, ABallSetUpAfterTheWinNeverServes) {
    OpenGalaxian(4);
    TheBall().Destroy();
    Manager().InstantiateMe();
    SceneObject& late = *Balls().back();
    Manager().IsGameOver = true;  // over before the new ball's first frame
    Wait(3);
    EXPECT_EQ(runtime.Sequences().CountNamed(late, "Movement"), 0);
    EXPECT_FLOAT_EQ(Speed(late.Velocity()), 0);
}

// The basic ball, in a small scene with a controller, a sound holder and one goal wall.
class BasicBall : public SceneFixture {
  protected:
    void SetUp() override {
        Build([this](Runtime& r) {
            SceneObject& holder = r.CreateObject("Sounds");
            SoundManagerGalaxian& sounds = holder.Add<SoundManagerGalaxian>();
            for (auto [slot, name] : {std::pair{&SoundManagerGalaxian::TempWinSound, "TempWin"},
                                      {&SoundManagerGalaxian::WinSound, "Win"},
                                      {&SoundManagerGalaxian::WinSound2, "Win2"}}) {
                SceneObject& source = r.CreateObject(name, &holder);
                source.sound.emplace(r.Sound(), name);
                sounds.*slot = source.Handle();
            }
            SceneObject& wall = r.CreateObject("RightWall");
            wall.tag = "RightWall";
            wall.SetPosition({5, 0, 0});
            BodyDef zone;
            zone.kind = BodyKind::Static;
            zone.collider.trigger = true;
            wall.AddBody(zone);
            manager = &r.CreateObject("Galaxian").Add<GalaxianManager>();
            manager->BallPrefab = Template{"Ball", [](SceneObject& ball) {
                                               ball.tag = "Ball";
                                               BodyDef body;
                                               body.collider.shape = ColliderShape::Circle;
                                               body.collider.radius = 0.25f;
                                               ball.AddBody(body);
                                               ball.Add<BallScript>();
                                           }};
        });
        Step();
    }
    SceneObject& TheBall() { return *runtime.FindWithTag("Ball"); }
    int Plays(const char* slot) { return runtime.FindByName(slot)->sound->Plays(); }

    GalaxianManager* manager = nullptr;
};

TEST_F(BasicBall, ServesAtBallForceAndEveryGoalPlaysTheGoalSound) {
    Step(120);
    const Vec2 serve = TheBall().Velocity();
    EXPECT_FLOAT_EQ(std::abs(serve.x), 3);
    EXPECT_FLOAT_EQ(std::abs(serve.y), 3);

    manager->ThorScore = manager->HulkScore = 9;
    TheBall().SetPosition({5, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(manager->ThorScore, 10);
    EXPECT_FLOAT_EQ(manager->HulkScore, 10);
    EXPECT_EQ(Plays("TempWin"), 1) << "also for the winning goal";
    EXPECT_EQ(Plays("Win"), 0);
    EXPECT_TRUE(logLines.empty()) << "the basic ball writes nothing";
}

}  // namespace
}  // namespace sb
