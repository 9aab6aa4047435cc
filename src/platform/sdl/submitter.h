#pragma once

#include <SDL_rect.h>

#include <vector>

struct SDL_Renderer;

namespace sb {

struct ResolvedFrame;

/// Draws resolved frames into a renderer's back buffer.
class Submitter {
  public:
    virtual ~Submitter() = default;
    /// Draws `frame`. With `onlyWhatChanged` as cheaply as it can: only where it differs from
    /// the last frame submitted, when the back buffer still holds that one. Without, whole and
    /// the same way whatever was drawn before, so the same frame gives the same pixels (a
    /// screenshot).
    virtual void Submit(const ResolvedFrame& frame, bool onlyWhatChanged) = 0;
    /// Where the last frame drawn differs from the one before it, in pixels; null when it was
    /// drawn whole. Presenting only this part is enough.
    virtual const std::vector<SDL_Rect>* LastChange() const { return nullptr; }
    /// The back buffer no longer holds the last frame (the window lost its picture): the next
    /// one is drawn whole.
    virtual void Invalidate() {}
    /// The same, and whatever was kept for the last scene's pictures goes.
    virtual void Forget() {}
};

/// For accelerated renderers, which scale, tint, turn and blend on the GPU: a copy per
/// command, every frame whole.
class CopySubmitter final : public Submitter {
  public:
    explicit CopySubmitter(SDL_Renderer* renderer) : renderer_(renderer) {}
    void Submit(const ResolvedFrame& frame, bool onlyWhatChanged) override;

  private:
    SDL_Renderer* renderer_;
};

}  // namespace sb
