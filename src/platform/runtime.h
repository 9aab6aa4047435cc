#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/asset_folder.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics_world.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/scene_template.h"
#include "platform/scheduler.h"
#include "platform/sound_library.h"
#include "platform/sprite_library.h"
#include "platform/ui_layer.h"

namespace sb {

/// Frame timing. The fixed step is Box2D's recommended 1/60 s.
struct FrameClock {
    /// Length of the current frame, seconds.
    float deltaTime = 1.0f / 60;
    /// Length of one physics step, seconds.
    float fixedDeltaTime = 1.0f / 60;
    /// Game time at the start of the current frame, seconds.
    double now = 0;
    /// Frames begun so far; the first frame is 1.
    std::int64_t frame = 0;
};

/// Progress of an asynchronous scene load: 0..0.9 while loading, done once the scene switched.
struct SceneLoad {
    float progress = 0;
    bool done = false;
};

/// Builds one scene's objects.
using SceneBuilder = std::function<void(Runtime& runtime)>;

/// A list of objects as it stood when it was asked for: objects created or removed while it is
/// walked neither appear in it nor leave it (a removed one is still destroyed by then). Shared
/// rather than copied, so asking for it every frame costs nothing while nothing changes.
class ObjectList {
  public:
    using List = std::vector<SceneObject*>;
    ObjectList() = default;
    explicit ObjectList(std::shared_ptr<const List> list) : list_(std::move(list)) {}
    List::const_iterator begin() const { return Items().begin(); }
    List::const_iterator end() const { return Items().end(); }
    List::const_reverse_iterator rbegin() const { return Items().rbegin(); }
    List::const_reverse_iterator rend() const { return Items().rend(); }
    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    SceneObject* operator[](std::size_t i) const { return Items()[i]; }
    const List& Items() const { return list_ ? *list_ : kEmpty; }

  private:
    static inline const List kEmpty{};
    std::shared_ptr<const List> list_;
};

/// The game runtime: objects of the loaded scene (and the persistent ones), the frame loop and
/// every service the behaviours use. One frame runs, in this order:
///  1. input is latched, UI clicks and menu keys are delivered (see UiLayer);
///  2. before-first-frame hooks of behaviours created since the last frame;
///  3. fixed steps owed by the accumulator, each: fixed-step hooks, physics step, contact hooks,
///     removal of objects destroyed so far;
///  4. before-first-frame hooks of behaviours created during the fixed steps;
///  5. frame hooks;
///  6. due timed sequences and delayed calls;
///  7. after-frame hooks;
///  8. end of frame: removal of destroyed objects, then a requested scene load.
/// Within each phase objects run in creation order over a snapshot, so objects created during a
/// phase first run in the next one.
class Runtime {
  public:
    /// `prefs` may be in-memory; the runtime takes it over.
    explicit Runtime(PreferenceStore prefs = {}, std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Scenes.
    /// Registers a scene under its build index and name.
    void AddScene(int buildIndex, std::string name, SceneBuilder builder);
    /// Replaces the loaded scene at once; for start-up and tests, not from inside a hook.
    bool LoadSceneNow(int buildIndex);
    /// Requests a load at the end of this frame; false (with a log line) for an unknown index.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    /// Starts loading over the next frames; the scene switches at the end of the frame in which
    /// the progress reaches 0.9, and `done` is then set. Null for an unknown index.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(int buildIndex);
    /// -1 before any scene is loaded.
    int ActiveSceneIndex() const { return activeIndex_; }
    /// Scenes loaded so far, reloads of the same scene included: tells a drawer that what the
    /// screen may show has changed.
    std::uint64_t ScenesLoaded() const { return scenesLoaded_; }
    std::string ActiveSceneName() const;
    /// Name of a registered scene, empty when unknown.
    std::string SceneName(int buildIndex) const;
    /// Build index of the scene named `name`, -1 when unknown.
    int SceneIndexOf(const std::string& name) const;

    // Objects.
    /// A new active object, at the origin, as a root or as the last child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// A new object built by `recipe`, placed at `position` with `rotation` degrees.
    SceneObject& Instantiate(const Template& recipe, Vec3 position, float rotation);
    /// The first active object with `tag`, in creation order; nullptr when none.
    SceneObject* FindWithTag(const std::string& tag) const;
    /// Every active object with `tag`, in creation order.
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    /// How many FindAllWithTag would find, without making the list.
    std::size_t CountWithTag(std::string_view tag) const;
    /// The first object (active or not) named `name`; nullptr when none.
    SceneObject* FindByName(const std::string& name) const;
    /// Calls `visit(SceneObject&)` for every object not destroyed, shown or hidden, in creation
    /// order, making no list: for a behaviour that looks over the scene many times a second.
    /// `visit` must not create or remove objects.
    template <class Visit>
    void ForEachObject(Visit&& visit) const {
        for (const auto& object : objects_)
            if (!object->IsDestroyed()) visit(*object);
    }
    /// The object (a root) survives scene loads from now on.
    void KeepAcrossLoads(SceneObject& object);
    /// Every object, depth first, roots in creation order.
    ObjectList ObjectsInHierarchyOrder() const;
    /// The screen-space UI: layout, pointer hit-testing, clicks and the selected control.
    UiLayer& Ui() { return ui_; }
    const UiLayer& Ui() const { return ui_; }

    // The frame.
    /// Runs one frame of `seconds` (see the class comment for the order).
    void Frame(float seconds);

    // Services.
    FrameClock& Time() { return clock_; }
    const FrameClock& Time() const { return clock_; }
    Input& Controls() { return input_; }
    const Input& Controls() const { return input_; }
    Camera& MainCamera() { return camera_; }
    const Camera& MainCamera() const { return camera_; }
    Screen& ScreenSize() { return screen_; }
    const Screen& ScreenSize() const { return screen_; }
    Random& Rng() { return random_; }
    Log& DebugLog() { return log_; }
    PreferenceStore& Prefs() { return prefs_; }
    Audio& Sound() { return audio_; }
    Application& App() { return application_; }
    Scheduler& Sequences() { return scheduler_; }
    SpriteLibrary& Sprites() { return sprites_; }
    const SpriteLibrary& Sprites() const { return sprites_; }
    SoundLibrary& Clips() { return clips_; }
    const SoundLibrary& Clips() const { return clips_; }
    /// Where the game's pictures are read from; tests may point it elsewhere.
    AssetFolder& Assets() { return assets_; }
    const AssetFolder& Assets() const { return assets_; }
    /// Visible half-width of the main camera on the current screen, world units.
    float VisibleHalfWidth() const { return camera_.HalfWidth(screen_); }

  private:
    friend class SceneObject;
    friend class Behaviour;
    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder builder;
    };

    const SceneEntry* FindScene(int buildIndex) const;
    void ActivateScene(const SceneEntry& entry);
    void RunCreated(SceneObject& object);
    void QueueCreated(SceneObject& object);
    void FlushCreated();
    void StartPending();
    void FixedStep();
    void DeliverContacts(std::vector<ContactEvent>& events);
    void RemoveDestroyed();
    /// Every behaviour in creation order, shared until behaviours are added or removed; walk
    /// the pointer held, so what is added meanwhile waits for the next phase.
    std::shared_ptr<const std::vector<Behaviour*>> Snapshot() const;
    /// The hierarchy order is made again when next asked for.
    void HierarchyChanged() { hierarchy_.reset(); }
    void OnBehaviourAdded(SceneObject& object);
    void OnBodyAdded(SceneObject& object);

    FrameClock clock_;
    Input input_;
    Camera camera_;
    Screen screen_;
    Random random_;
    Log log_;
    PreferenceStore prefs_;
    Audio audio_;
    Application application_{log_};
    Scheduler scheduler_;
    SpriteLibrary sprites_;
    SoundLibrary clips_;
    AssetFolder assets_;
    std::unique_ptr<PhysicsWorld> physics_;

    std::vector<SceneEntry> scenes_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    /// The same objects, for the physics world's passes.
    std::vector<SceneObject*> objectPointers_;
    /// Those of them with a body, in the same order; made again when `bodiesStale_`.
    std::vector<SceneObject*> bodied_;
    bool bodiesStale_ = true;
    /// Made when first asked for after a change; null until then.
    mutable std::shared_ptr<const std::vector<SceneObject*>> hierarchy_;
    mutable std::shared_ptr<const std::vector<Behaviour*>> behaviours_;
    /// Touches that began in a physics step, kept so a step with contacts allocates nothing.
    std::vector<ContactEvent> contacts_;
    std::uint64_t nextSerial_ = 1;
    int activeIndex_ = -1;
    std::uint64_t scenesLoaded_ = 0;
    std::optional<int> pendingLoad_;
    std::shared_ptr<SceneLoad> asyncLoad_;
    int asyncIndex_ = -1;
    double accumulator_ = 0;
    /// While > 0, created hooks wait (the scene or template is still being built).
    int buildDepth_ = 0;
    std::vector<ObjectHandle> createdQueue_;
    bool anyDestroyed_ = false;
    /// A behaviour may be due its first-frame hook: one was created, or an object was shown or
    /// moved under another parent since StartPending last looked.
    bool startsPending_ = true;
    UiLayer ui_{*this};
};

}  // namespace sb
