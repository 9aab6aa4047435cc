#include <gtest/gtest.h>

#include <set>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sound_source.h"

namespace sb {
namespace {

TEST(Random, IntegerRangesExcludeTheTopAndReachEveryValue) {
    Random random(42);
    std::map<int, int> counts;
    // The top is left out, so Range(1, 5) gives 1 to 4, and 40000 draws should put about 10000 on
    // each value.
    for (int i = 0; i < 40000; ++i) ++counts[random.Range(1, 5)];
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 4);
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, 10000, 500) << value;
    EXPECT_EQ(random.Range(3, 3), 3) << "an empty range gives its bottom";
    EXPECT_EQ(random.Range(0, 1), 0);
}

TEST(Random, FloatRangesIncludeBothEndsAndReplayFromASeed) {
    Random a(7);
    Random b(7);
    // The starting values lie inside the range and fail the checks after the loop, so those pass
    // only if the draws really come near both ends.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 100000; ++i) {
        const float value = a.Range(-2.0f, 2.0f);
        ASSERT_EQ(value, b.Range(-2.0f, 2.0f));
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 2.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 1.99f);
    EXPECT_NE(Random(8).NextBits(), Random(7).NextBits());
}

TEST(Random, AForkLeavesItsParentUntouchedAndReplaysFromTheSameState) {
    Random parent(9);
    Random twin(9);
    // Moves both generators off their seed state, so the forks are taken from a state reached by
    // drawing.
    parent.Range(0, 10);
    twin.Range(0, 10);
    Random fork = parent.Fork(1);
    Random again = twin.Fork(1);
    // `parent` is forked twice and `twin` once; their later draws must still agree, which shows
    // that forking costs the parent nothing.
    Random other = parent.Fork(2);
    int sameAsParent = 0;
    int sameAsOther = 0;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t bits = fork.NextBits();
        ASSERT_EQ(bits, again.NextBits());
        const std::uint32_t fromParent = parent.NextBits();
        ASSERT_EQ(fromParent, twin.NextBits()) << "forking moved the parent's draws";
        sameAsParent += bits == fromParent;
        sameAsOther += bits == other.NextBits();
    }
    // Two unrelated 32-bit draws hardly ever match, so one chance match in 64 is tolerated and two
    // are not.
    EXPECT_LT(sameAsParent, 2);
    EXPECT_LT(sameAsOther, 2);
}

TEST(Camera, VisibleWorldFollowsTheScreenShape) {
    Camera camera;
    const Screen wide{1920, 1080};
    // Half the visible height is 5 units whatever the screen; the width follows the shape: 5 *
    // 1920 / 1080 = 8.8889, and 5 * 1080 / 1920 = 2.8125 upright.
    EXPECT_NEAR(camera.HalfWidth(wide), 8.8889f, 1e-4);
    EXPECT_NEAR(camera.HalfWidth({1080, 1920}), 2.8125f, 1e-4);
    // Screen y grows downwards and world y upwards, so the top left pixel maps to a negative x and
    // a positive y.
    const Vec2 corner = camera.ScreenToWorld({0, 0}, wide);
    EXPECT_NEAR(corner.x, -8.8889f, 1e-4);
    EXPECT_NEAR(corner.y, 5, 1e-5);
    const Vec2 back = camera.WorldToScreen(corner, wide);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST(Application, OpensOnlyPlainWebAddresses) {
    Log log;
    std::vector<std::string> lines;
    log.AddSink([&](const std::string& line) { lines.push_back(line); });
    Application app(log);
    std::vector<std::string> launched;
    app.SetUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    // Only lower-case http and https prefixes pass, and a space or line break later in the address
    // refuses it as a whole. Two of the nine cases pass, which leaves seven log lines.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/quiz?id=1", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/ --new-window", false},
        {"https://example.org/\nrm", false},
        {"HTTPS://example.org", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases) EXPECT_EQ(app.OpenUrl(url), accepted) << url;
    EXPECT_EQ(launched,
              (std::vector<std::string>{"https://example.org/quiz?id=1", "http://example.org"}));
    EXPECT_EQ(lines.size(), 7u) << "each refusal is logged";
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

TEST(Audio, PauseSilencesEverySourceIncludingSoundsStartedDuringIt) {
    class Recorder : public AudioOutput {
      public:
        explicit Recorder(std::vector<std::string>& played) : played_(played) {}
        void Play(const std::string& clip) override { played_.push_back(clip); }
        // Ignores the pause, so the record shows that Audio itself holds sounds back and does not
        // leave that to the output.
        void SetPaused(bool) override {}

      private:
        std::vector<std::string>& played_;
    };
    // Declared before `audio`, because the recorder that `audio` owns keeps a reference to it.
    std::vector<std::string> played;
    Audio audio(std::make_unique<Recorder>(played));
    SoundSource blast(audio, "blast");
    SoundSource click(audio, "click");
    blast.Play();
    audio.SetPaused(true);
    // Plays asked for during the pause are dropped, not queued: they neither count in Plays() nor
    // sound after it ends.
    blast.Play();
    click.Play();
    audio.SetPaused(false);
    click.Play();
    EXPECT_EQ(blast.Plays(), 1);
    EXPECT_EQ(click.Plays(), 1);
    EXPECT_EQ(played, (std::vector<std::string>{"blast", "click"}));
}

}  // namespace
}  // namespace sb
