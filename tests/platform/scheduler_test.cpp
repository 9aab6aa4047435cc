/*
 * Drives coroutine sequences and delayed calls frame by frame and compares the frame at which each
 * step ran with the one worked out by hand. The scene holds one Timer, which logs a label and the
 * current frame into `marks`. A test asks for a wait, advances the game with Step and reads
 * `marks`. The expected numbers rest on 60 frames to a second. Step comes first in the tests that
 * count from frame 1, because waits are measured from the frame of the request.
 */
#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/runtime.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::SceneFixture;

// Records the frame at which each step of its sequences and delayed calls happened.
class Timer : public Behaviour {
  public:
    std::vector<std::pair<std::string, std::int64_t>> marks;

    // Registers the name that CallLater looks up; a name without such an entry is refused with a
    // log line.
    Timer() {
        DefineMethod("Ping", [this] { Mark("ping"); });
    }
    void Mark(const std::string& what) { marks.emplace_back(what, Game().Time().frame); }

    // Leaves up to three marks: one at the call, one after the wait and one a frame later.
    // `seconds` is taken by value, so the coroutine keeps its own copy while suspended.
    Sequence Waits(double seconds) {
        Mark("start");
        co_await WaitSeconds{seconds};
        Mark("waited");
        co_await NextFrame{};
        Mark("next");
    }
};

class Scheduling : public SceneFixture {
  protected:
    void SetUp() override {
        Build([this](Runtime& game) {
            SceneObject& object = game.CreateObject("Timer");
            timer = &object.Add<Timer>();
        });
    }
    Timer* timer = nullptr;
};

TEST_F(Scheduling, SequenceRunsAtOnceThenResumesAfterWholeSecondsAndOneFrame) {
    Step();  // frame 1
    timer->StartSequence("Waits", timer->Waits(3));
    ASSERT_EQ(timer->marks.size(), 1u) << "runs up to its first wait at once";
    // Goes from frame 1 to frame 180, one short of the 181 at which three seconds (180 frames)
    // have passed.
    Step(179);
    EXPECT_EQ(timer->marks.size(), 1u);
    Step();  // frame 181: three seconds after frame 1
    ASSERT_EQ(timer->marks.size(), 2u);
    EXPECT_EQ(timer->marks[1].second, 181);
    Step();
    ASSERT_EQ(timer->marks.size(), 3u);
    EXPECT_EQ(timer->marks[2].second, 182);
    EXPECT_EQ(runtime.Sequences().Pending(), 0u);
}

// A wait of zero must suspend too: "start" is marked at once, but "waited" needs another frame.
TEST_F(Scheduling, ZeroWaitStillYieldsToTheNextFrame) {
    Step();
    timer->StartSequence("Waits", timer->Waits(0));
    EXPECT_EQ(timer->marks.size(), 1u);
    Step();
    EXPECT_EQ(timer->marks.size(), 2u);
}

TEST_F(Scheduling, SeveralSequencesUnderOneNameRunIndependently) {
    Step();
    timer->StartSequence("Waits", timer->Waits(1));
    Step();
    // Started at frame 2, one frame after its namesake, so the waits end at 61 and 62. The name
    // does not replace the running sequence.
    timer->StartSequence("Waits", timer->Waits(1));
    EXPECT_EQ(runtime.Sequences().CountNamed(timer->Object(), "Waits"), 2);
    Step(60);
    EXPECT_EQ(timer->marks[2].first, "waited");
    EXPECT_EQ(timer->marks[2].second, 61);
    EXPECT_EQ(timer->marks[3].second, 62);
}

TEST_F(Scheduling, DelayedCallByNameAndUnknownNames) {
    Step();
    timer->CallLater("Ping", 2);
    timer->CallLater("Pong", 1);
    // Checked before any further step: the unknown name is reported when the call is asked for,
    // not when it would be due.
    EXPECT_EQ(logLines, (std::vector<std::string>{"no method named Pong to call later"}));
    Step(120);
    ASSERT_EQ(timer->marks.size(), 1u);
    EXPECT_EQ(timer->marks[0], (std::pair<std::string, std::int64_t>{"ping", 121}));
}

TEST_F(Scheduling, SequencesAndCallsDieWithTheirObjectAndScene) {
    Step();
    timer->StartSequence("Waits", timer->Waits(1));
    timer->CallLater("Ping", 1);
    timer->Object().Destroy();
    Step(120);  // would touch a destroyed behaviour if anything survived
    EXPECT_EQ(runtime.Sequences().Pending(), 0u);

    // The second half ends the scene instead of the object, with a sequence and a call both still
    // waiting.
    runtime.AddScene(1, "Next", [](Runtime&) {});
    SceneObject& again = runtime.CreateObject("Timer2");
    Timer& second = again.Add<Timer>();
    Step();
    second.StartSequence("Waits", second.Waits(1));
    second.CallLater("Ping", 1);
    runtime.LoadScene(1);
    Step(120);
    EXPECT_EQ(runtime.Sequences().Pending(), 0u);
}

TEST_F(Scheduling, HiddenOwnerWaitsUntilShown) {
    Step();
    timer->CallLater("Ping", 0.5f);
    timer->Object().SetActive(false);
    // The half second is over after 30 frames, yet the call is held, not dropped, and runs on the
    // first frame after the owner is shown.
    Step(60);
    EXPECT_TRUE(timer->marks.empty());
    timer->Object().SetActive(true);
    Step();
    EXPECT_EQ(timer->marks.size(), 1u);
}

// Finished entries are used again: calls still run once each, in the order they were asked for,
// a call may ask for the next one, and a used-again entry keeps nothing of its last owner or
// sequence.
TEST_F(Scheduling, ReusedEntriesRunInOrderNestAndForgetTheirPast) {
    // Lives outside the object, so it can still be read once `other` is destroyed.
    int otherPings = 0;
    Timer& other = runtime.CreateObject("Other").Add<Timer>();
    other.DefineMethod("Ping", [&otherPings] { ++otherPings; });
    Step();
    timer->StartSequence("Waits", timer->Waits(0));
    other.CallLater("Ping", 0);
    other.Object().Destroy();
    Step(3);
    EXPECT_EQ(otherPings, 0);
    EXPECT_EQ(runtime.Sequences().Pending(), 0u);

    timer->marks.clear();
    int chained = 0;
    timer->DefineMethod("Chain", [this, &chained] {
        timer->Mark("chain");
        if (++chained < 3) timer->CallLater("Chain", 0);
    });
    timer->DefineMethod("A", [this] { timer->Mark("a"); });
    timer->DefineMethod("B", [this] { timer->Mark("b"); });
    // The second round runs after the first has finished all its entries, so it must give the same
    // marks from used ones.
    for (int round = 0; round < 2; ++round) {
        chained = 0;
        timer->marks.clear();
        // A delay of 0 means the next frame. B, asked for first, waits 30 frames and so lands on
        // at + 29, after the others.
        const std::int64_t at = runtime.Time().frame + 1;
        timer->CallLater("B", 0.5f);
        timer->CallLater("Chain", 0);
        timer->CallLater("A", 0);
        Step(40);
        const std::vector<std::pair<std::string, std::int64_t>> expected{
            {"chain", at}, {"a", at}, {"chain", at + 1}, {"chain", at + 2}, {"b", at + 29}};
        EXPECT_EQ(timer->marks, expected) << "round " << round;
        EXPECT_EQ(runtime.Sequences().Pending(), 0u);
    }
}

}  // namespace
}  // namespace sb
