/*
 * Walks the enemy forward along his facing and turns him, once the shared base has done its part
 * of the frame. When the base reports him away, the frame ends before he moves. Turns come from
 * two places: the bounds test after each step, and contact with a marker.
 */
#include "arena/thanos_movement.h"

#include <cmath>

#include "platform/runtime.h"
#include "settings/object_tags.h"

namespace sb {

void ThanosMovement::ResetClassWide() {
    CanFire = false;
    ThanosDied = false;
    ThanosPoint = 0;
}

void ThanosMovement::OnFrame() {
    if (!VolleyStep()) return;
    SceneObject& self = Object();
    const Vec3 at = self.Position();
    const Vec2 facing = self.Facing();
    const float step = Game().Time().deltaTime * MoveSpeed;
    self.SetPosition({at.x + facing.x * step, at.y + facing.y * step, at.z});
    TurnAtBounds();
}

void ThanosMovement::TurnAtBounds() {
    const Vec2 bounds = MovementBounds();
    // One reading of the position for both tests: a corner turns him twice in one frame.
    const Vec3 at = Object().Position();
    // Only the position is tested, so he is turned again on every frame he is still outside, until
    // a heading brings him back.
    if (std::abs(at.x) > bounds.x)
        Object().Rotate(static_cast<float>(Game().Rng().Range(kBoundTurnMin, kBoundTurnMax + 1)));
    if (std::abs(at.y) > bounds.y)
        Object().Rotate(static_cast<float>(Game().Rng().Range(kBoundTurnMin, kBoundTurnMax + 1)));
}

void ThanosMovement::OnTriggerContact(const Contact& contact) {
    ThanosEnemy::OnTriggerContact(contact);
    if (contact.other->tag == tags::kPoints) {
        // The upper end is excluded, so side is 1 or 2; side 1 with an angle of 60 rotates him by
        // -60.
        const int side = Game().Rng().Range(1, 3);
        const int angle = Game().Rng().Range(kMarkerTurnMin, kMarkerTurnMax + 1);
        Object().Rotate(static_cast<float>(side == 1 ? -angle : angle));
    }
}

}  // namespace sb
