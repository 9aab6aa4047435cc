/*
 * Checks how long objects live and how scenes replace each other. Destroying an object or
 * requesting a scene only records the wish, and the runtime carries it out at the end of a step,
 * so the tests act, step and then look through handles and refs that read absent once their target
 * is gone. The holders publish themselves in static refs shared by all tests, which is why the
 * SingleInstance fixture resets those before it builds a scene.
 */
#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/runtime.h"
#include "platform/single_instance.h"
#include "support/probe_behaviour.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::SceneFixture;

class SelfDestroyer : public Behaviour {
  public:
    int framesAfterDestroy = 0;
    bool destroyed = false;

  protected:
    void OnFrame() override {
        if (destroyed) ++framesAfterDestroy;
        // Frame 2 is the second step, so the test can first see the object alive after one.
        if (Game().Time().frame == 2) {
            Object().Destroy();
            destroyed = true;
            // The handler that destroys its own object finishes its work.
            Object().name = "still here";
        }
    }
};

using Destruction = SceneFixture;

TEST_F(Destruction, IsDeferredToTheEndOfTheStepAndHandlesThenReadAbsent) {
    ObjectHandle handle;
    ObjectHandle childHandle;
    Build([&](Runtime& game) {
        SceneObject& object = game.CreateObject("Victim");
        object.Add<SelfDestroyer>();
        childHandle = game.CreateObject("Child", &object).Handle();
        handle = object.Handle();
    });
    // Taken while the object lives. It refers to the behaviour, not the object, and has to read
    // absent together with its owner.
    Ref<SelfDestroyer> ref(handle->Get<SelfDestroyer>());
    Step(1);
    ASSERT_TRUE(handle);
    Step(1);
    EXPECT_FALSE(handle) << "removed at the end of the frame";
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_FALSE(ref);
    EXPECT_EQ(runtime.FindByName("still here"), nullptr);
    Step(2);  // nothing left to run, nothing dangling
}

TEST_F(Destruction, ChildrenAddedToADyingParentGoWithIt) {
    Build([](Runtime& game) { game.CreateObject("Parent"); });
    SceneObject& parent = *runtime.FindByName("Parent");
    // The parent is only marked here and the reference stays valid until the step, so children can
    // still be attached. Both ways are tried: creating one under it and moving an existing one.
    parent.Destroy();
    const ObjectHandle made = runtime.CreateObject("Made", &parent).Handle();
    const ObjectHandle moved = runtime.CreateObject("Moved").Handle();
    moved->SetParent(&parent);
    Step();
    EXPECT_FALSE(made);
    EXPECT_FALSE(moved);
    EXPECT_TRUE(runtime.ObjectsInHierarchyOrder().empty());
}

TEST_F(Destruction, HandleOutlivesTheRuntime) {
    ObjectHandle handle;
    {
        // The runtime is destroyed at the end of this scope, without a step. The handle outside
        // must notice that without reaching into the destroyed runtime.
        Runtime local;
        local.AddScene(0, "One", [&](Runtime& game) { handle = game.CreateObject("X").Handle(); });
        local.LoadSceneNow(0);
        EXPECT_TRUE(handle);
    }
    EXPECT_FALSE(handle);
}

// A class-wide instance under each rule, with a count of how many objects were made.
class LocalHolder : public Behaviour {
  public:
    // Static, so it outlives the runtime of any single test.
    static inline Ref<LocalHolder> instance;

  protected:
    void OnCreated() override { PublishSceneLocal(instance, *this); }
};

class KeptHolder : public Behaviour {
  public:
    static inline Ref<KeptHolder> instance;
    int frames = 0;

  protected:
    void OnCreated() override { PublishPersistent(instance, *this); }
    void OnFrame() override { ++frames; }
};

class SingleInstance : public SceneFixture {
  protected:
    void SetUp() override {
        // The holders publish themselves on creation, so the refs have to be emptied before Build,
        // not after it.
        LocalHolder::instance.Reset();
        KeptHolder::instance.Reset();
        const auto scene = [](Runtime& game) {
            game.CreateObject("Local").Add<LocalHolder>();
            game.CreateObject("Local2").Add<LocalHolder>();
            game.CreateObject("Kept").Add<KeptHolder>();
        };
        // Both scenes use the same recipe, so every load brings a newcomer for each holder.
        runtime.AddScene(1, "Other", scene);
        Build(scene);
    }
    int CountNamed(const std::string& name) {
        int count = 0;
        for (SceneObject* object : runtime.ObjectsInHierarchyOrder()) count += object->name == name;
        return count;
    }
};

TEST_F(SingleInstance, SceneLocalFirstWinsAndTheNextSceneTakesOver) {
    LocalHolder* first = LocalHolder::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().name, "Local");
    // Identity by serial: the allocator may give the next scene's holder the same address.
    const std::uint64_t firstSerial = first->Object().Serial();
    EXPECT_EQ(CountNamed("Local2"), 1) << "the second copy is neither used nor destroyed";

    runtime.LoadScene(1);
    Step();
    ASSERT_TRUE(LocalHolder::instance);
    // Serials grow with each object created, so a larger one proves that the holder is new, even
    // under the same name.
    EXPECT_GT(LocalHolder::instance->Object().Serial(), firstSerial);
    EXPECT_EQ(LocalHolder::instance->Object().name, "Local");
}

TEST_F(SingleInstance, PersistentSurvivesLoadsAndNewcomersDestroyThemselves) {
    KeptHolder* kept = KeptHolder::instance.Get();
    ASSERT_NE(kept, nullptr);
    // Loads scenes 0, 1 and 0 again, so the first round reloads the scene that is already active.
    // The load takes effect at the end of the first step; by the end of the second the newcomer
    // has to be gone too.
    for (int load = 0; load < 3; ++load) {
        runtime.LoadScene(load % 2);
        Step();
        Step();
        EXPECT_EQ(KeptHolder::instance.Get(), kept);
        EXPECT_EQ(CountNamed("Kept"), 1);
    }
    // Three loads with two steps each make six frames, none of them lost to a load.
    EXPECT_EQ(kept->frames, 6) << "the first one keeps working through every load";
}

TEST_F(SingleInstance, SceneLoadHappensAtTheEndOfTheFrameAfterLaterResets) {
    // Static because the local classes below cannot use automatic variables of this function.
    static int counter = 0;
    static int seenByNextScene = -1;
    // The three possible results stay apart: 5 would mean that the scene loaded inside the
    // request, -1 that the reader was never created, and 0 that the load came after the handler
    // had finished.
    counter = 5;
    runtime.AddScene(2, "Reader", [](Runtime& game) {
        class Reader : public Behaviour {
            void OnCreated() override { seenByNextScene = counter; }
        };
        game.CreateObject("Reader").Add<Reader>();
    });
    class Requester : public Behaviour {
        void OnFrame() override {
            Game().LoadScene("Reader");
            counter = 0;  // a reset made after the request, in the same handler
            Object().name = "ran";
        }
    };
    runtime.CreateObject("Requester").Add<Requester>();
    Step();
    EXPECT_EQ(runtime.ActiveSceneName(), "Reader");
    EXPECT_EQ(runtime.ActiveSceneIndex(), 2);
    EXPECT_EQ(seenByNextScene, 0);
}

using SceneLoading = SceneFixture;

TEST_F(SceneLoading, AsynchronousLoadReportsProgressThenSwitches) {
    runtime.AddScene(1, "Arena", [](Runtime& game) { game.CreateObject("ArenaThing"); });
    Build([](Runtime& game) { game.CreateObject("MenuThing"); });
    auto load = runtime.LoadSceneAsync(1);
    ASSERT_NE(load, nullptr);
    std::vector<float> seen;
    while (!load->done) {
        // Read before each step, so the list holds only values from before the switch. The old
        // scene has to stay active for all of them.
        seen.push_back(load->progress);
        ASSERT_EQ(runtime.ActiveSceneIndex(), 0);
        Step();
    }
    EXPECT_EQ(runtime.ActiveSceneIndex(), 1);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Progress stays below 0.9 while the load is waiting; the step that finishes it also switches
    // the scene.
    EXPECT_LT(seen.back(), 0.9f);
    EXPECT_EQ(runtime.FindByName("MenuThing"), nullptr);
    EXPECT_NE(runtime.FindByName("ArenaThing"), nullptr);
    EXPECT_EQ(runtime.LoadSceneAsync(7), nullptr);
}

TEST_F(SceneLoading, UnknownScenesAreRefusedWithALogLine) {
    Build([](Runtime&) {});
    EXPECT_FALSE(runtime.LoadScene(9));
    EXPECT_FALSE(runtime.LoadScene("Nowhere"));
    // A refused request must leave nothing pending, so this step keeps the scene as it is. Each
    // refusal logs one line, two in all.
    Step();
    EXPECT_EQ(runtime.ActiveSceneIndex(), 0);
    EXPECT_EQ(logLines.size(), 2u);
}

}  // namespace
}  // namespace sb
