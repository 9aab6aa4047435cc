#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/contact.h"
#include "platform/sequence.h"

namespace sb {

class Runtime;
class SceneObject;

/// Game logic attached to one scene object. The runtime calls the hooks; all of them run on one
/// thread, objects in creation order, hidden objects never.
class Behaviour {
  public:
    virtual ~Behaviour() = default;

    SceneObject& Object() const { return *object_; }
    Runtime& Game() const;

    /// Starts a timed sequence on this behaviour's object under `name`. It runs at once up to its
    /// first wait, is resumed by the scheduler and dies with the object (and so with the scene).
    void StartSequence(const std::string& name, Sequence sequence);
    /// Calls the method registered under `name` (see DefineMethod) after `seconds` of game time.
    /// The call dies with the object. An unknown name writes one log line and calls nothing.
    void CallLater(const std::string& name, float seconds);
    /// Makes `method` callable by name for CallLater.
    void DefineMethod(const std::string& name, std::function<void()> method) {
        methods_[name] = std::move(method);
    }
    /// Runs the method registered under `name` now; false when there is none.
    bool CallMethod(const std::string& name);

  protected:
    /// When the object is first active (at creation, or when first shown).
    virtual void OnCreated() {}
    /// Before the object's first frame hook (at the start of the frame after creation).
    virtual void OnBeforeFirstFrame() {}
    // The three per-frame hooks below, left as they are, note that they do nothing, so the
    // runtime calls them only once: a frame then visits only behaviours that have work. An
    // override must not call them.
    /// Every frame.
    virtual void OnFrame() { idle_.frame = true; }
    /// Every fixed physics step, before the world steps.
    virtual void OnFixedStep() { idle_.fixedStep = true; }
    /// Every frame, after all frame hooks, sequences and delayed calls.
    virtual void OnAfterFrame() { idle_.afterFrame = true; }
    /// This object's trigger touched, or was touched by, another collider.
    virtual void OnTriggerContact(const Contact& /*contact*/) {}
    /// Two solid colliders began to touch.
    virtual void OnCollisionContact(const Contact& /*contact*/) {}

  private:
    friend class Runtime;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    /// Per-frame hooks this behaviour does not override (see OnFrame).
    struct {
        bool frame = false;
        bool fixedStep = false;
        bool afterFrame = false;
    } idle_;
    std::map<std::string, std::function<void()>> methods_;
};

}  // namespace sb
