#pragma once

#include <cstddef>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"

namespace sb {

/// The menu's background shop. Each item panel's child 0 is the picture it offers, child 1 its
/// unlock control and child 3 its selection marker; the use and watch-video buttons are
/// further children. The handlers find their item as the parent of the button just pressed.
class BGStore : public Behaviour {
  public:
    /// The unlock control of the item whose watch-video button was pressed last; nothing
    /// reads it, there is no unlocking yet.
    ObjectHandle TempButtonToUnlock;

    static inline Ref<BGStore> instance;

    /// Called by every item's use button: the item's picture becomes the chosen background,
    /// the item turns green with its marker shown, and the item chosen before turns red with
    /// its marker hidden (pressing the chosen item again keeps it green).
    void USeButtonForBGClicked();
    /// Called by the watch-video buttons: only records the item's unlock control.
    void WatchVideoButton();

    /// The colours that mark the items.
    static constexpr Color kChosen{0, 1, 0, 1};
    static constexpr Color kFormerlyChosen{1, 0, 0, 1};
    /// Child positions of an item panel.
    static constexpr std::size_t kPictureChild = 0;
    static constexpr std::size_t kUnlockChild = 1;
    static constexpr std::size_t kMarkerChild = 3;

  protected:
    void OnCreated() override;

  private:
    /// The item panel of the button just pressed; null when nothing (or a root) is selected.
    SceneObject* PressedItem() const;
    static void Mark(SceneObject& item, Color colour, bool markerShown);

    /// The item marked as chosen in this menu; empty when the scene opens.
    ObjectHandle TempSelectedToGreen;
};

}  // namespace sb
