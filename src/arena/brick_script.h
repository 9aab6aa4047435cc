#pragma once

#include "platform/behaviour.h"

namespace sb {

/// A brick of the obstacle modes: removes every enemy stone that touches it and is never
/// removed itself. Hero projectiles stop at bricks by their own rule (the tag "Brick").
class BrickScript final : public Behaviour {
  protected:
    void OnTriggerContact(const Contact& contact) override;
};

}  // namespace sb
