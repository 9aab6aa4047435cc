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
// The UI is authored on a 1920 x 1080 canvas and scaled to fit inside any screen shape.
constexpr float kReferenceWidth = 1920;
constexpr float kReferenceHeight = 1080;

}  // namespace

Runtime::Runtime(PreferenceStore prefs, std::uint64_t seed)
    : random_(seed), prefs_(std::move(prefs)), physics_(std::make_unique<PhysicsWorld>()) {}

Runtime::~Runtime() {
    // Sequences first: their frames belong to behaviours that are about to go.
    scheduler_ = Scheduler();
    for (auto& object : objects_) object->anchor_->object = nullptr;
    for (auto& object : objects_) physics_->Detach(*object);
    objects_.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Runtime::AddScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
}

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
        log_.Write("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    ActivateScene(*scene);
    return true;
}

bool Runtime::LoadScene(int buildIndex) {
    if (!FindScene(buildIndex)) {
        log_.Write("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

bool Runtime::LoadScene(const std::string& name) {
    const int index = SceneIndexOf(name);
    if (index < 0) {
        log_.Write("no scene named " + name);
        return false;
    }
    pendingLoad_ = index;
    return true;
}

std::shared_ptr<const SceneLoad> Runtime::LoadSceneAsync(int buildIndex) {
    if (!FindScene(buildIndex)) {
        log_.Write("no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    asyncLoad_ = std::make_shared<SceneLoad>();
    asyncIndex_ = buildIndex;
    return asyncLoad_;
}

void Runtime::ActivateScene(const SceneEntry& entry) {
    for (auto& object : objects_)
        if (!object->parent_ && !object->persistent_) object->Destroy();
    RemoveDestroyed();

    // A fresh world per scene; persistent objects take their bodies along.
    for (auto& object : objects_) physics_->Detach(*object);
    physics_ = std::make_unique<PhysicsWorld>();
    for (auto& object : objects_) physics_->Attach(*object);

    camera_ = Camera{};
    selected_ = {};
    accumulator_ = 0;
    activeIndex_ = entry.index;
    ++buildDepth_;
    entry.builder(*this);
    --buildDepth_;
    FlushCreated();
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), nextSerial_++));
    SceneObject& object = *objects_.back();
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        // A child never outlives its parent: one made under a dying parent dies with it.
        if (parent->destroyed_) object.Destroy();
    }
    if (buildDepth_ > 0) createdQueue_.push_back(object.Handle());
    return object;
}

SceneObject& Runtime::Instantiate(const Template& recipe, Vec3 position, float rotation) {
    ++buildDepth_;
    SceneObject& object = CreateObject(recipe.name + "(Clone)");
    if (recipe.build) recipe.build(object);
    object.SetPosition(position);
    object.SetRotation(rotation);
    if (object.body_ && object.body_->body) {
        // Place the body now so a contact in the very next step sees it where it was created.
        physics_->SyncFromObjects({&object});
    }
    --buildDepth_;
    FlushCreated();
    return object;
}

void Runtime::OnBehaviourAdded(SceneObject& object) {
    if (buildDepth_ == 0 && object.ActiveInHierarchy()) RunCreated(object);
}

void Runtime::OnBodyAdded(SceneObject& object) {
    physics_->Attach(object);
}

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
        behaviour.created_ = true;
        behaviour.OnCreated();
    }
    const std::vector<SceneObject*> children = object.children_;
    for (SceneObject* child : children)
        if (child->activeSelf_) RunCreated(*child);
}

void Runtime::FlushCreated() {
    if (buildDepth_ > 0) return;
    // Queued in creation order; each object's hook runs once, when it is first active.
    std::vector<ObjectHandle> queue;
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

SceneObject* Runtime::FindByName(const std::string& name) const {
    for (const auto& object : objects_)
        if (!object->destroyed_ && object->name == name) return object.get();
    return nullptr;
}

void Runtime::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

std::vector<SceneObject*> Runtime::ObjectsInHierarchyOrder() const {
    std::vector<SceneObject*> ordered;
    ordered.reserve(objects_.size());
    const auto visit = [&ordered](const auto& self, SceneObject* object) -> void {
        ordered.push_back(object);
        for (SceneObject* child : object->children_) self(self, child);
    };
    for (const auto& object : objects_)
        if (!object->parent_) visit(visit, object.get());
    return ordered;
}

std::vector<SceneObject*> Runtime::ObjectPointers() const {
    std::vector<SceneObject*> pointers;
    pointers.reserve(objects_.size());
    for (const auto& object : objects_) pointers.push_back(object.get());
    return pointers;
}

std::vector<Behaviour*> Runtime::Snapshot() const {
    std::vector<Behaviour*> behaviours;
    behaviours.reserve(objects_.size());
    for (const auto& object : objects_)
        for (const auto& behaviour : object->behaviours_) behaviours.push_back(behaviour.get());
    return behaviours;
}

void Runtime::RemoveDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    for (auto& object : objects_) {
        if (!object->destroyed_) continue;
        scheduler_.DropOwner(object.get());
        physics_->Detach(*object);
        if (object->parent_ && !object->parent_->destroyed_)
            std::erase(object->parent_->children_, object.get());
        object->anchor_->object = nullptr;
    }
    std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

// ---------------------------------------------------------------------------------------------
// UI

float Runtime::UiScale() const {
    return std::min(static_cast<float>(screen_.width) / kReferenceWidth,
                    static_cast<float>(screen_.height) / kReferenceHeight);
}

Rect Runtime::ScreenRect(const SceneObject& object) const {
    if (!object.ui) return {};
    Rect parent{{0, 0}, {static_cast<float>(screen_.width), static_cast<float>(screen_.height)}};
    for (const SceneObject* up = object.parent_; up; up = up->parent_) {
        if (up->ui) {
            parent = ScreenRect(*up);
            break;
        }
    }
    const UiRect& r = *object.ui;
    const float scale = UiScale();
    const Vec2 anchorMin{parent.min.x + r.anchorMin.x * parent.Width(),
                         parent.min.y + r.anchorMin.y * parent.Height()};
    const Vec2 anchorMax{parent.min.x + r.anchorMax.x * parent.Width(),
                         parent.min.y + r.anchorMax.y * parent.Height()};
    const Vec2 size{anchorMax.x - anchorMin.x + r.size.x * scale,
                    anchorMax.y - anchorMin.y + r.size.y * scale};
    const Vec2 pivotPoint{
        anchorMin.x + (anchorMax.x - anchorMin.x) * r.pivot.x + r.offset.x * scale,
        anchorMin.y + (anchorMax.y - anchorMin.y) * r.pivot.y + r.offset.y * scale};
    const Vec2 min{pivotPoint.x - r.pivot.x * size.x, pivotPoint.y - r.pivot.y * size.y};
    return {min, {min.x + size.x, min.y + size.y}};
}

SceneObject* Runtime::PointerTargetAt(Vec2 pixels) const {
    const std::vector<SceneObject*> ordered = ObjectsInHierarchyOrder();
    // Later objects draw on top, so the search runs backwards.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        SceneObject* object = *it;
        if (!object->ui || object->destroyed_ || !object->ActiveInHierarchy()) continue;
        const bool catches = object->button || object->touchButton ||
                             (object->image && object->image->catchesClicks);
        if (!catches) continue;
        const Rect rect = ScreenRect(*object);
        if (!rect.Contains(pixels) || rect.Width() <= 0 || rect.Height() <= 0) continue;
        if (object->image && object->image->alphaHitThreshold > 0) {
            const SpriteImage* picture = sprites_.Find(object->image->sprite);
            const float alpha = picture ? picture->AlphaAt((pixels.x - rect.min.x) / rect.Width(),
                                                           (pixels.y - rect.min.y) / rect.Height())
                                        : object->image->color.a;
            if (alpha < object->image->alphaHitThreshold) continue;
        }
        return object;
    }
    return nullptr;
}

SceneObject* Runtime::ButtonAt(Vec2 pixels) const {
    // A picture inside a button belongs to the button; a bare picture swallows the click.
    for (SceneObject* up = PointerTargetAt(pixels); up; up = up->parent_)
        if (up->button) return up->button->interactable ? up : nullptr;
    return nullptr;
}

bool Runtime::Click(SceneObject& object) {
    if (!object.button || !object.button->interactable || object.destroyed_ ||
        !object.ActiveInHierarchy())
        return false;
    selected_ = object.Handle();
    if (object.button->onClick) {
        // Copy first: the handler may rebuild the button.
        auto handler = object.button->onClick;
        handler();
    }
    return true;
}

void Runtime::DeliverClicks() {
    std::vector<ObjectHandle> queued;
    queued.swap(queuedClicks_);
    for (const ObjectHandle& handle : queued)
        if (SceneObject* target = handle.Get()) Click(*target);
    for (const Vec2 click : input_.Clicks())
        if (SceneObject* target = ButtonAt(click)) Click(*target);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::StartPending() {
    for (Behaviour* behaviour : Snapshot()) {
        if (!behaviour->created_ || behaviour->started_) continue;
        if (!behaviour->Object().ActiveInHierarchy()) continue;
        behaviour->started_ = true;
        behaviour->OnBeforeFirstFrame();
    }
}

void Runtime::FixedStep() {
    for (Behaviour* behaviour : Snapshot())
        if (behaviour->started_ && behaviour->Object().ActiveInHierarchy())
            behaviour->OnFixedStep();

    const std::vector<SceneObject*> objects = ObjectPointers();
    physics_->SyncFromObjects(objects);
    std::vector<ContactEvent> events;
    physics_->Step(clock_.fixedDeltaTime, events);
    physics_->SyncToObjects(objects);
    DeliverContacts(events);
    RemoveDestroyed();
}

void Runtime::DeliverContacts(std::vector<ContactEvent>& events) {
    const auto deliver = [](SceneObject& self, SceneObject& other, bool trigger,
                            const Contact& contact) {
        for (std::size_t i = 0; i < self.behaviours_.size(); ++i) {
            if (!self.ActiveInHierarchy() || !other.ActiveInHierarchy()) return;
            Behaviour& behaviour = *self.behaviours_[i];
            if (!behaviour.created_) continue;
            if (trigger)
                behaviour.OnTriggerContact(contact);
            else
                behaviour.OnCollisionContact(contact);
        }
    };
    for (const ContactEvent& event : events) {
        SceneObject* a = event.a.Get();
        SceneObject* b = event.b.Get();
        if (!a || !b) continue;
        deliver(*a, *b, event.trigger, {b, event.relativeVelocityOfBToA, event.boundsB});
        const Vec2 reverse{-event.relativeVelocityOfBToA.x, -event.relativeVelocityOfBToA.y};
        deliver(*b, *a, event.trigger, {a, reverse, event.boundsA});
    }
}

void Runtime::Frame(float seconds) {
    clock_.deltaTime = seconds;
    clock_.now += seconds;
    ++clock_.frame;

    input_.BeginFrame();
    DeliverClicks();
    StartPending();

    accumulator_ += seconds;
    while (accumulator_ + kStepSlack >= clock_.fixedDeltaTime) {
        accumulator_ -= clock_.fixedDeltaTime;
        FixedStep();
    }
    StartPending();

    for (Behaviour* behaviour : Snapshot())
        if (behaviour->started_ && behaviour->Object().ActiveInHierarchy()) behaviour->OnFrame();
    scheduler_.RunDue(clock_.now, clock_.frame);
    for (Behaviour* behaviour : Snapshot())
        if (behaviour->started_ && behaviour->Object().ActiveInHierarchy())
            behaviour->OnAfterFrame();

    RemoveDestroyed();
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        pendingLoad_.reset();
        asyncLoad_.reset();
        if (const SceneEntry* scene = FindScene(index)) ActivateScene(*scene);
    } else if (asyncLoad_) {
        asyncLoad_->progress =
            std::min(kLoadReadyProgress, asyncLoad_->progress + kLoadProgressPerFrame);
        if (asyncLoad_->progress >= kLoadReadyProgress) {
            auto load = std::move(asyncLoad_);
            if (const SceneEntry* scene = FindScene(asyncIndex_)) ActivateScene(*scene);
            load->done = true;
        }
    }
}

}  // namespace sb
