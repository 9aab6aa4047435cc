/*
 * Copies the shop's chosen picture onto this object at creation. With no choice it returns early,
 * so the scene's own picture is not blanked.
 */
#include "frontend/bg_changer_shop_manager.h"

#include "frontend/bg_store_for_button.h"
#include "platform/scene_object.h"

namespace sb {

void BGChangerShopManager::OnCreated() {
    const BGStoreForButton* holder = BGStoreForButton::instance.Get();
    if (!holder || holder->SelectedSprite.empty()) return;
    SceneObject& self = Object();
    if (self.image)
        self.image->sprite = holder->SelectedSprite;
    else if (self.sprite)
        self.sprite->sprite = holder->SelectedSprite;
}

}  // namespace sb
