#include "galaxian/child_rotation.h"

#include <cmath>

#include "platform/scene_object.h"

namespace sb {

void ChildRotation::OnAfterFrame() {
    SceneObject* child = Child.Get();
    if (!child) return;
    // The z component of the carrier's rotation as a unit quaternion, read as degrees.
    const float q = std::sin(Object().Rotation() * kDegToRad / 2);
    child->SetRotation(-q);
}

}  // namespace sb
