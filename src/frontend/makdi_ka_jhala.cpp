/*
 * Pins the line's first point to the joint at creation, then moves its second point to the
 * spider's x and y every frame.
 */
#include "frontend/makdi_ka_jhala.h"

#include "platform/scene_object.h"

namespace sb {

void MakdiKaJhala::OnCreated() {
    SceneObject& self = Object();
    if (!self.line) return;
    // Set only when the object has a line, which is what lets OnFrame use the line without testing
    // it again.
    LR = self.Handle();
    if (self.line->points.size() < 2) self.line->points.resize(2);
    if (const SceneObject* joint = JointPosition.Get()) self.line->points[0] = joint->Position();
}

void MakdiKaJhala::OnFrame() {
    SceneObject* thread = LR.Get();
    const SceneObject* spider = Spider.Get();
    if (!thread || !spider) return;
    const Vec3 at = spider->Position();
    thread->line->points[1] = {at.x, at.y, 0};
}

}  // namespace sb
