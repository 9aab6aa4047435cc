/*
 * Recomputes the main camera's half-height from the screen's shape, at creation and again each
 * frame, so nothing is remembered between frames.
 */
#include "platform/camera_fit.h"

#include "platform/runtime.h"

namespace sb {

float CameraFit::FittedHalfHeight(int width, int height) const {
    if (width <= 0 || height <= 0 || NarrowestAspect.x <= 0 || NarrowestAspect.y <= 0)
        return HalfHeight;
    // In double and cross-multiplied, so a screen of exactly the narrowest shape (1920 x 1080
    // for 16 : 9) gets exactly `HalfHeight`.
    const double wide = static_cast<double>(width) * NarrowestAspect.y;
    const double tall = static_cast<double>(height) * NarrowestAspect.x;
    if (wide >= tall) return HalfHeight;
    // For 1080 x 1920 at 16 : 9, wide is 9720 and tall 30720, so a half-height of 5 becomes about
    // 15.8.
    return static_cast<float>(HalfHeight * tall / wide);
}

void CameraFit::FitCamera(Camera& camera, const Screen& screen) const {
    // Set the turn first: View reads it to exchange width and height.
    camera.quarterTurn = TurnWhenUpright && screen.height > screen.width;
    const Screen view = camera.View(screen);
    camera.orthographicHalfHeight = FittedHalfHeight(view.width, view.height);
}

void CameraFit::Apply() {
    FitCamera(Game().MainCamera(), Game().ScreenSize());
}

void CameraFit::OnCreated() {
    Apply();
}

void CameraFit::OnFrame() {
    Apply();
}

}  // namespace sb
