/*
 * Filters trigger contacts by the other object's tag and destroys matching ones.
 */
#include "arena/brick_script.h"

#include "platform/scene_object.h"
#include "settings/object_tags.h"

namespace sb {

void BrickScript::OnTriggerContact(const Contact& contact) {
    if (contact.other->tag == tags::kStone) contact.other->Destroy();
}

}  // namespace sb
