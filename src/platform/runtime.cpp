/*
 * Owns the scene objects and drives them through scene loads and frames. Frame calls the phases in
 * order, and most of them walk a shared snapshot of behaviours, so hooks may create objects
 * freely. Destroying only marks an object; RemoveDestroyed frees it between phases, which keeps
 * the raw pointers in snapshots good during a walk. Created hooks are held back while buildDepth_
 * is above zero and run by FlushCreated once the outermost build ends. The cached lists
 * (hierarchy_, behaviours_, bodied_) are dropped or marked stale on a change and made again on
 * demand.
 */
#include "platform/runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/behaviour.h"

namespace sb {

namespace {

// Fixed steps owed within this much of a whole step are taken now; float frame steps would
// otherwise drift a step late.
constexpr double kStepSlack = 1e-7;
// An asynchronous load reports 0.225 more each frame and switches when it reaches 0.9, the
// point at which a loader shows a full bar.
constexpr float kLoadProgressPerFrame = 0.225f;
constexpr float kLoadReadyProgress = 0.9f;

}  // namespace

Runtime::Runtime(PreferenceStore prefs, std::uint64_t seed)
    : random_(seed), prefs_(std::move(prefs)), physics_(std::make_unique<PhysicsWorld>()) {
    // Room for the touches of a busy step from the first one on.
    contacts_.reserve(64);
}

Runtime::~Runtime() {
    // Sequences first: their frames belong to behaviours that are about to go.
    scheduler_ = Scheduler();
    // All anchors are cleared before the first object is freed, so none points at a freed object
    // while the others go.
    for (auto& object : objects_) object->anchor_->object = nullptr;
    for (auto& object : objects_) physics_->Detach(*object);
    objects_.clear();
    objectPointers_.clear();
    bodied_.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Runtime::AddScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
}

// The result points into scenes_ and holds until the next AddScene. Of two entries with one index,
// the first added is found.
const Runtime::SceneEntry* Runtime::FindScene(int buildIndex) const {
    for (const auto& scene : scenes_)
        if (scene.index == buildIndex) return &scene;
    return nullptr;
}

std::string Runtime::SceneName(int buildIndex) const {
    const SceneEntry* scene = FindScene(buildIndex);
    return scene ? scene->name : std::string();
}

int Runtime::SceneIndexOf(const std::string& name) const {
    for (const auto& scene : scenes_)
        if (scene.name == name) return scene.index;
    return -1;
}

std::string Runtime::ActiveSceneName() const {
    return SceneName(activeIndex_);
}

bool Runtime::LoadSceneNow(int buildIndex) {
    const SceneEntry* scene = FindScene(buildIndex);
    if (!scene) {
        log_.Warn("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    ActivateScene(*scene);
    return true;
}

bool Runtime::LoadScene(int buildIndex) {
    if (!FindScene(buildIndex)) {
        log_.Warn("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // A later request in the same frame replaces this one; Frame acts on the last.
    pendingLoad_ = buildIndex;
    return true;
}

bool Runtime::LoadScene(const std::string& name) {
    const int index = SceneIndexOf(name);
    if (index < 0) {
        log_.Warn("no scene named " + name);
        return false;
    }
    pendingLoad_ = index;
    return true;
}

std::shared_ptr<const SceneLoad> Runtime::LoadSceneAsync(int buildIndex) {
    if (!FindScene(buildIndex)) {
        log_.Warn("no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    // A second call replaces the load under way, whose progress then stops moving.
    asyncLoad_ = std::make_shared<SceneLoad>();
    asyncIndex_ = buildIndex;
    return asyncLoad_;
}

// Swaps scenes in a fixed order: old objects go, kept ones move to a new physics world, per-scene
// state is reset, and then the builder runs. The entry lies in scenes_, so a builder must not add
// scenes while it runs.
void Runtime::ActivateScene(const SceneEntry& entry) {
    // Roots alone are looked at, since children go with their parent.
    for (auto& object : objects_)
        if (!object->parent_ && !object->persistent_) object->Destroy();
    RemoveDestroyed();

    // A fresh world per scene; persistent objects take their bodies along.
    for (auto& object : objects_) physics_->Detach(*object);
    physics_ = std::make_unique<PhysicsWorld>();
    for (auto& object : objects_) physics_->Attach(*object);

    camera_ = Camera{};
    ui_.SceneChanged();
    // A program that drove a player's button played in the scene just left.
    input_.ReturnAll();
    // A part of a step left over from the old scene is not owed to the new one.
    accumulator_ = 0;
    activeIndex_ = entry.index;
    ++scenesLoaded_;
    // Holds created hooks back until the builder is done, so they find the whole scene in place.
    ++buildDepth_;
    entry.builder(*this);
    --buildDepth_;
    FlushCreated();
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
    // The object is held by pointer, so the returned reference stays good when objects_ grows.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), nextSerial_++));
    SceneObject& object = *objects_.back();
    objectPointers_.push_back(&object);
    HierarchyChanged();
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        // A child never outlives its parent: one made under a dying parent dies with it.
        if (parent->destroyed_) object.Destroy();
    }
    // Queued by handle, since the object may be gone before the queue is run.
    if (buildDepth_ > 0) createdQueue_.push_back(object.Handle());
    return object;
}

SceneObject& Runtime::Instantiate(const Template& recipe, Vec3 position, float rotation) {
    // Keeps created hooks waiting until position and rotation are set. Inside a scene build or
    // another template the depth stays above zero after the decrement, so the hooks wait for the
    // outermost one.
    ++buildDepth_;
    SceneObject& object = CreateObject(recipe.name + "(Clone)");
    if (recipe.build) recipe.build(object);
    object.SetPosition(position);
    object.SetRotation(rotation);
    if (object.body_ && object.body_->body) {
        // Place the body now so a contact in the very next step sees it where it was created.
        physics_->SyncFromObject(object);
    }
    --buildDepth_;
    FlushCreated();
    return object;
}

void Runtime::OnBehaviourAdded(SceneObject& object) {
    // Drops just the runtime's own hold on the list; a phase walking the old snapshot keeps it and
    // does not see the newcomer.
    behaviours_.reset();
    startsPending_ = true;
    if (buildDepth_ == 0 && object.ActiveInHierarchy()) RunCreated(object);
}

void Runtime::OnBodyAdded(SceneObject& object) {
    bodiesStale_ = true;
    physics_->Attach(object);
}

// Runs the waiting created hooks of an object, then those of its active children, parents before
// children. Behaviours already done are skipped, so calling it again is harmless.
void Runtime::RunCreated(SceneObject& object) {
    if (buildDepth_ > 0) {
        createdQueue_.push_back(object.Handle());
        return;
    }
    if (object.destroyed_ || !object.ActiveInHierarchy()) return;
    // By index: a created hook may add behaviours or children.
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& behaviour = *object.behaviours_[i];
        if (behaviour.created_) continue;
        // Set before the hook, so a nested call, such as one through OnBehaviourAdded, does not
        // run it twice.
        behaviour.created_ = true;
        startsPending_ = true;
        behaviour.OnCreated();
    }
    // Copied, because a child's hook may add to children_ during the walk.
    const std::vector<SceneObject*> children = object.children_;
    for (SceneObject* child : children)
        if (child->activeSelf_) RunCreated(*child);
}

void Runtime::FlushCreated() {
    if (buildDepth_ > 0) return;
    // Queued in creation order; each object's hook runs once, when it is first active.
    std::vector<ObjectHandle> queue;
    // The queue is taken whole, so hooks that build more objects fill a new one and leave this
    // walk alone.
    queue.swap(createdQueue_);
    for (const ObjectHandle& handle : queue)
        if (SceneObject* object = handle.Get()) RunCreated(*object);
}

SceneObject* Runtime::FindWithTag(const std::string& tag) const {
    for (const auto& object : objects_)
        if (!object->destroyed_ && object->tag == tag && object->ActiveInHierarchy())
            return object.get();
    return nullptr;
}

std::vector<SceneObject*> Runtime::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : objects_)
        if (!object->destroyed_ && object->tag == tag && object->ActiveInHierarchy())
            found.push_back(object.get());
    return found;
}

// Repeats the test of FindAllWithTag; the two have to change together to keep agreeing.
std::size_t Runtime::CountWithTag(std::string_view tag) const {
    std::size_t count = 0;
    for (const auto& object : objects_)
        if (!object->destroyed_ && object->tag == tag && object->ActiveInHierarchy()) ++count;
    return count;
}

SceneObject* Runtime::FindByName(const std::string& name) const {
    for (const auto& object : objects_)
        if (!object->destroyed_ && object->name == name) return object.get();
    return nullptr;
}

void Runtime::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    // ActivateScene reads the flag on roots alone, so marking a child would not keep it. The whole
    // tree under the root stays.
    root->persistent_ = true;
}

ObjectList Runtime::ObjectsInHierarchyOrder() const {
    // A change drops the list and a new one is made here; a list handed out earlier is never
    // altered.
    if (!hierarchy_) {
        auto ordered = std::make_shared<std::vector<SceneObject*>>();
        ordered->reserve(objects_.size());
        // A lambda cannot name itself, so it is passed to itself to recurse.
        const auto visit = [&ordered](const auto& self, SceneObject* object) -> void {
            ordered->push_back(object);
            for (SceneObject* child : object->children_) self(self, child);
        };
        for (const auto& object : objects_)
            if (!object->parent_) visit(visit, object.get());
        hierarchy_ = std::move(ordered);
    }
    return ObjectList(hierarchy_);
}

// Lists behaviours by the creation order of their objects, and within an object in the order of
// behaviours_.
std::shared_ptr<const std::vector<Behaviour*>> Runtime::Snapshot() const {
    if (!behaviours_) {
        auto behaviours = std::make_shared<std::vector<Behaviour*>>();
        behaviours->reserve(objects_.size());
        for (const auto& object : objects_)
            for (const auto& behaviour : object->behaviours_)
                behaviours->push_back(behaviour.get());
        behaviours_ = std::move(behaviours);
    }
    return behaviours_;
}

void Runtime::RemoveDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    for (auto& object : objects_) {
        if (!object->destroyed_) continue;
        scheduler_.DropOwner(object.get());
        physics_->Detach(*object);
        // A parent that is going too needs no tidying; one that stays must not keep a pointer to a
        // freed child.
        if (object->parent_ && !object->parent_->destroyed_)
            std::erase(object->parent_->children_, object.get());
        object->anchor_->object = nullptr;
    }
    // Has to come before objects_ is thinned out, because the test reads the object through the
    // pointer.
    std::erase_if(objectPointers_, [](const SceneObject* object) { return object->destroyed_; });
    bodiesStale_ = true;
    std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
    // Both cached lists hold raw pointers, some of them to objects just freed.
    HierarchyChanged();
    behaviours_.reset();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::StartPending() {
    // Cleared first: a hook below may create behaviours that start in the next pass.
    if (!startsPending_) return;
    startsPending_ = false;
    const auto snapshot = Snapshot();
    for (Behaviour* behaviour : *snapshot) {
        if (!behaviour->created_ || behaviour->started_) continue;
        // A hidden behaviour stays unstarted and is looked at again in a later pass, once
        // startsPending_ is set anew.
        if (!behaviour->Object().ActiveInHierarchy()) continue;
        behaviour->started_ = true;
        behaviour->OnBeforeFirstFrame();
    }
}

void Runtime::FixedStep() {
    {
        const auto snapshot = Snapshot();
        for (Behaviour* behaviour : *snapshot)
            if (!behaviour->idle_.fixedStep && behaviour->started_ &&
                behaviour->Object().ActiveInHierarchy())
                behaviour->OnFixedStep();
    }

    // Only objects with a body, in creation order (the order Box2D is told of their moves),
    // listed again after a change.
    if (bodiesStale_) {
        bodied_.clear();
        for (SceneObject* object : objectPointers_)
            if (object->body_) bodied_.push_back(object);
        bodiesStale_ = false;
    }
    // No hook runs between these three, so the list cannot change under them.
    physics_->SyncFromObjects(bodied_);
    // Clearing keeps the capacity, so the room is used again from step to step.
    contacts_.clear();
    physics_->Step(clock_.fixedDeltaTime, contacts_);
    physics_->SyncToObjects(bodied_);
    // Delivered after the sync back, so contact hooks read positions as they are after the step.
    DeliverContacts(contacts_);
    RemoveDestroyed();
}

void Runtime::DeliverContacts(std::vector<ContactEvent>& events) {
    const auto deliver = [](SceneObject& self, SceneObject& other, bool trigger,
                            const Contact& contact) {
        for (std::size_t i = 0; i < self.behaviours_.size(); ++i) {
            // Asked again before each behaviour, since the hook before it may have switched off
            // either object.
            if (!self.ActiveInHierarchy() || !other.ActiveInHierarchy()) return;
            Behaviour& behaviour = *self.behaviours_[i];
            // Being created is enough here: a contact can reach a behaviour before its first-frame
            // hook has run.
            if (!behaviour.created_) continue;
            if (trigger)
                behaviour.OnTriggerContact(contact);
            else
                behaviour.OnCollisionContact(contact);
        }
    };
    for (const ContactEvent& event : events) {
        // An earlier event's hooks may have changed the scene, so both handles are resolved anew.
        SceneObject* a = event.a.Get();
        SceneObject* b = event.b.Get();
        if (!a || !b) continue;
        deliver(*a, *b, event.trigger, {b, event.relativeVelocityOfBToA, event.boundsB});
        // Seen from b the motion is the opposite: (3, -1) becomes (-3, 1).
        const Vec2 reverse{-event.relativeVelocityOfBToA.x, -event.relativeVelocityOfBToA.y};
        deliver(*b, *a, event.trigger, {a, reverse, event.boundsA});
    }
}

void Runtime::Frame(float seconds) {
    // The clock moves before any hook, so all phases of a frame read the same time and number.
    clock_.deltaTime = seconds;
    clock_.now += seconds;
    ++clock_.frame;

    input_.BeginFrame();
    ui_.DeliverInput();
    StartPending();

    accumulator_ += seconds;
    // With steps of 1/60 s and nothing owed, a frame of 0.04 s takes two steps and carries about
    // 0.0067 s over. The step length must stay above zero, or the loop would not end.
    while (accumulator_ + kStepSlack >= clock_.fixedDeltaTime) {
        // A step taken early through the slack leaves a tiny negative remainder, which the next
        // frame makes up.
        accumulator_ -= clock_.fixedDeltaTime;
        FixedStep();
    }
    // Without this pass, behaviours created in the fixed steps would miss the frame hooks below,
    // which ask for started_.
    StartPending();

    {
        const auto snapshot = Snapshot();
        for (Behaviour* behaviour : *snapshot)
            if (!behaviour->idle_.frame && behaviour->started_ &&
                behaviour->Object().ActiveInHierarchy())
                behaviour->OnFrame();
    }
    scheduler_.RunDue(clock_.now, clock_.frame);
    {
        const auto snapshot = Snapshot();
        for (Behaviour* behaviour : *snapshot)
            if (!behaviour->idle_.afterFrame && behaviour->started_ &&
                behaviour->Object().ActiveInHierarchy())
                behaviour->OnAfterFrame();
    }

    RemoveDestroyed();
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        // Cleared before the switch, so a load requested while the new scene is built survives to
        // the next frame.
        pendingLoad_.reset();
        // A direct load cancels an asynchronous one, whose done then stays false.
        asyncLoad_.reset();
        if (const SceneEntry* scene = FindScene(index)) ActivateScene(*scene);
    } else if (asyncLoad_) {
        // Progress runs 0.225, 0.45, 0.675, 0.9, so the scene switches at the end of the fourth
        // frame counted.
        asyncLoad_->progress =
            std::min(kLoadReadyProgress, asyncLoad_->progress + kLoadProgressPerFrame);
        if (asyncLoad_->progress >= kLoadReadyProgress) {
            // Moved out first, so the new scene may start another asynchronous load; the local
            // pointer keeps this one alive until done is set.
            auto load = std::move(asyncLoad_);
            if (const SceneEntry* scene = FindScene(asyncIndex_)) ActivateScene(*scene);
            load->done = true;
        }
    }
}

}  // namespace sb
