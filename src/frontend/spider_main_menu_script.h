#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// The menu's spider: bobs down and up on its thread, each stretch 0.5 to 1.2 s long at a fresh
/// speed of 1 to 2.5 world units per second, and never leaves y -3.5 .. 3.5. Needs a body on its
/// object; the horizontal velocity is left as it is.
class SpiderMainMenuScript : public Behaviour {
  public:
    SpiderMainMenuScript();

    /// Start a stretch down or up; each schedules the other by name at its end.
    void MoveDown();
    void MoveUp();

    static constexpr float kHalfHeight = 3.5f;
    static constexpr float kMinSpeed = 1;
    static constexpr float kMaxSpeed = 2.5f;
    static constexpr float kMinStretch = 0.5f;
    static constexpr float kMaxStretch = 1.2f;

  protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

  private:
    void SetVerticalSpeed(float speed);

    float DownSpeed = 0;
    float UpSpeed = 0;
    float _time = 0;
    /// The spider's own object, whose body carries it.
    ObjectHandle MyBody;
};

}  // namespace sb
