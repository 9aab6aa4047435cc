/*
 * Handles the shop's button presses, taking the parent of the UI's selected object as the item.
 * Choosing an item copies its picture into the persistent holder and repaints the item panels. The
 * panel marked last is kept as a handle, which the next choice uses to unmark it.
 */
#include "frontend/bg_store.h"

#include "frontend/bg_store_for_button.h"
#include "platform/runtime.h"
#include "platform/single_instance.h"

namespace sb {

void BGStore::OnCreated() {
    PublishSceneLocal(instance, *this);
}

SceneObject* BGStore::PressedItem() const {
    SceneObject* pressed = Game().Ui().SelectedObject();
    return pressed ? pressed->Parent() : nullptr;
}

void BGStore::Mark(SceneObject& item, Color colour, bool markerShown) {
    if (item.image) item.image->color = colour;
    if (SceneObject* marker = item.Child(kMarkerChild)) marker->SetActive(markerShown);
}

void BGStore::USeButtonForBGClicked() {
    SceneObject* item = PressedItem();
    if (!item) return;
    const SceneObject* picture = item->Child(kPictureChild);
    if (BGStoreForButton* holder = BGStoreForButton::instance.Get();
        holder && picture && picture->image)
        holder->SelectedSprite = picture->image->sprite;
    // In this order even for the item already chosen, so it ends green.
    if (SceneObject* previous = TempSelectedToGreen.Get()) Mark(*previous, kFormerlyChosen, false);
    // Set only after the previous item is repainted; set earlier, the handle would give the new
    // item and the old one would stay green.
    TempSelectedToGreen = item->Handle();
    Mark(*item, kChosen, true);
}

void BGStore::WatchVideoButton() {
    if (SceneObject* item = PressedItem()) {
        SceneObject* unlock = item->Child(kUnlockChild);
        // An item without an unlock child empties the record, so it doesn't keep another item's
        // control.
        TempButtonToUnlock = unlock ? unlock->Handle() : ObjectHandle();
    }
}

}  // namespace sb
