#pragma once

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/geometry.h"

namespace sb {

/// Keeps a scene's view wide enough on any screen shape: on screens at least as wide as
/// `NarrowestAspect` the main camera shows `HalfHeight`; on narrower ones, portrait included,
/// the half-height grows so the visible width stays that of `NarrowestAspect`, instead of the
/// sides being cut off. Applied when the object is created (create it first, so objects placed
/// from the visible size at their own creation see the fitted camera) and every frame, so a
/// resized window keeps fitting.
class CameraFit : public Behaviour {
  public:
    /// Visible half-height on a wide enough screen, world units.
    float HalfHeight = 5;
    /// Width to height of the narrowest screen shown at `HalfHeight`; 16 : 9 by default.
    Vec2 NarrowestAspect{16, 9};
    /// Turn the view a quarter on a screen taller than wide (see Camera::quarterTurn), so a
    /// world laid out lying down keeps the screen's long side; the fit then applies to the
    /// turned view. Off by default.
    bool TurnWhenUpright = false;

    /// The fitted half-height for a screen of `width` x `height` pixels; `HalfHeight` on a
    /// degenerate screen.
    float FittedHalfHeight(int width, int height) const;
    /// Turns and fits `camera` for `screen`, as every frame does.
    void FitCamera(Camera& camera, const Screen& screen) const;

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    void Apply();
};

}  // namespace sb
