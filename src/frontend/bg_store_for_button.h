#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// Holds the background chosen in the shop for as long as the program runs. The first holder
/// survives every scene load; copies brought by later loads of the menu destroy themselves, so
/// the choice is never lost to a return to the menu. Nothing is stored on the device: after a
/// restart the holder starts again with the value the scene gives it.
class BGStoreForButton : public Behaviour {
  public:
    /// The chosen background's picture; empty (the scenes keep their own) until a choice.
    std::string SelectedSprite;

    static inline Ref<BGStoreForButton> instance;

  protected:
    void OnCreated() override;
};

}  // namespace sb
