/*
 * Registers the holder of the chosen background as a persistent instance at creation.
 */
#include "frontend/bg_store_for_button.h"

#include "platform/single_instance.h"

namespace sb {

void BGStoreForButton::OnCreated() {
    PublishPersistent(instance, *this);
}

}  // namespace sb
