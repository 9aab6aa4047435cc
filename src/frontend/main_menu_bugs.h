#pragma once

#include <cstdint>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// An insect that wanders over the menu in diagonal legs of 2.5 to 4.9 s, alternating right and
/// left for ever, each leg with a fresh speed and a fresh choice of up or down, turning its head
/// the way it goes. Several insects may share it; each draws its own random values. Needs a
/// body on its object (a kinematic trigger does: nothing pushes it).
class MainMenuBugs : public Behaviour {
  public:
    MainMenuBugs();

    /// Start a leg to the right or to the left; each schedules the other by name at its end.
    void MoveRight();
    void MoveRLeft();
    /// Turns the insect to face its leg: up-right -45, up-left +45, down-right -135,
    /// down-left +135 degrees (0 is the picture's own upright).
    void DirectionAngle();

    /// Where an insect may start (world units, either side of the centre).
    static constexpr float kStartHalfWidth = 5.5f;
    static constexpr float kStartHalfHeight = 4.5f;
    /// Where it is held, inclusive.
    static constexpr float kHalfWidth = 10;
    static constexpr float kHalfHeight = 6;
    /// Speed along each axis, world units per second, and the length of a leg, seconds.
    static constexpr float kMinSpeed = 0.5f;
    static constexpr float kMaxSpeed = 1;
    static constexpr float kMinLeg = 2.5f;
    static constexpr float kMaxLeg = 4.9f;

  protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

  private:
    /// `right`: the horizontal direction; the leg then schedules the opposite one.
    void StartLeg(bool right);

    /// The insect's own object, whose body carries it.
    ObjectHandle MyBody;
    float MoveSpeed = 0;
    bool ISup = false;
    bool IsRight = false;
    std::int32_t UpdownFactor = 1;
    float _time = 0;
};

}  // namespace sb
