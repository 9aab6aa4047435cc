#pragma once

#include <memory>

namespace sb {

class SceneObject;

/// Shared between an object and every handle to it; cleared when the object is removed.
struct ObjectAnchor {
    SceneObject* object = nullptr;
};

/// A reference to a scene object that reads as absent (nullptr) once the object has been
/// removed at the end of the step in which it was destroyed. Never dangles.
class ObjectHandle {
  public:
    ObjectHandle() = default;
    explicit ObjectHandle(std::shared_ptr<const ObjectAnchor> anchor)
        : anchor_(std::move(anchor)) {}

    SceneObject* Get() const { return anchor_ ? anchor_->object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    SceneObject* operator->() const { return Get(); }
    SceneObject& operator*() const { return *Get(); }
    bool operator==(const ObjectHandle& other) const { return Get() == other.Get(); }

  private:
    std::shared_ptr<const ObjectAnchor> anchor_;
};

/// A reference to a behaviour (or any component owned by an object): absent once the owning
/// object is removed. `T` must offer `Object()` returning its SceneObject.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target);  // NOLINT: a Ref is naturally made from a pointer
    T* Get() const { return owner_ ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { *this = Ref(); }

  private:
    ObjectHandle owner_;
    T* target_ = nullptr;
};

}  // namespace sb
