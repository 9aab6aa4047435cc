#pragma once

#include "platform/object_handle.h"
#include "platform/runtime.h"
#include "platform/scene_object.h"

namespace sb {

/// The scene-local rule: when created, a behaviour publishes itself unless a live instance
/// exists, in which case it does nothing. Returns whether `self` was published.
template <class T>
bool PublishSceneLocal(Ref<T>& instance, T& self) {
    if (instance) return false;
    instance = Ref<T>(&self);
    return true;
}

/// The persistent rule: when a live instance exists the newcomer destroys its own object at once;
/// otherwise it publishes itself and its object survives scene loads. Returns whether `self`
/// was published.
template <class T>
bool PublishPersistent(Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        self.Object().Destroy();
        return false;
    }
    instance = Ref<T>(&self);
    self.Game().KeepAcrossLoads(self.Object());
    return true;
}

}  // namespace sb
