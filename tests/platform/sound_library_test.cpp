/*
 * Checks which clip a name gives when some clips are added directly and others arrive through a
 * future. The rule is that the later addition wins, counted from the call to AddLater and not from
 * the moment the clips are ready.
 */
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>

#include "platform/sound_library.h"

namespace sb {
namespace {

// The sample rate serves as a tag that tells clips of the same name apart.
SoundClip Clip(int rate) {
    SoundClip clip;
    clip.sampleRate = rate;
    clip.samples = {1, 2, 3};
    return clip;
}

TEST(SoundLibrary, ClipsMadeLaterArriveInTheOrderTheyWereAdded) {
    SoundLibrary library;
    library.Add("early", Clip(1000));
    library.Add("kept", Clip(2000));
    std::promise<std::map<std::string, SoundClip>> making;
    library.AddLater(making.get_future());
    // Must come before the first Find on this thread, since Find waits for clips still
    // outstanding. "early" now replaces the 1000 added before AddLater.
    making.set_value({{"early", Clip(4000)}, {"late", Clip(5000)}, {"new", Clip(6000)}});
    // Added after them, so newer than its namesake among them.
    library.Add("late", Clip(3000));

    const std::pair<const char*, int> expected[] = {
        {"early", 4000}, {"kept", 2000}, {"late", 3000}, {"new", 6000}};
    for (const auto& [name, rate] : expected) {
        const SoundClip* clip = library.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->sampleRate, rate) << name;
    }
    EXPECT_EQ(library.Find("absent"), nullptr);
}

TEST(SoundLibrary, AFindWaitsForClipsStillBeingMade) {
    SoundLibrary library;
    library.AddLater(std::async(std::launch::async, [] {
        return std::map<std::string, SoundClip>{{"slow", Clip(8000)}};
    }));
    const SoundClip* clip = library.Find("slow");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples.size(), 3u);
}

}  // namespace
}  // namespace sb
