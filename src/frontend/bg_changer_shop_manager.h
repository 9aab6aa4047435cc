#pragma once

#include "platform/behaviour.h"

namespace sb {

/// Puts the shop's chosen background on the picture of its object once, when the object is
/// created; later choices are not followed. Without a holder or a choice the picture keeps
/// its own sprite. The picture is the object's UI image, or its world sprite if it has no
/// image.
class BGChangerShopManager : public Behaviour {
  protected:
    void OnCreated() override;
};

}  // namespace sb
