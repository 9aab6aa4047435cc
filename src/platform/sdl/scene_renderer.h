#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/picture_store.h"
#include "platform/sdl/submitter.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace sb {

class Rasteriser;
class Runtime;
class SceneObject;

/// Draws a runtime's objects: each frame is built as a draw list, its pictures resolved by the
/// picture store, and the result submitted to SDL. A frame whose list is the same as the last
/// one drawn is not drawn again. When a scene loads (or the screen changes size) every picture
/// it may show, hidden panels included, is preloaded, what it shows first before anything else.
class SceneRenderer {
  public:
    /// How frames are submitted.
    enum class Method {
        /// On SDL's software renderer its own submitter (see SoftwareSubmitter); on any other a
        /// copy per command.
        Fastest,
        /// A copy per command, every frame whole (to compare against).
        Straight,
    };
    /// `frame`: see SoftwareSubmitter; `thread`: see PictureStore. Without a renderer (made
    /// before its window) it may only Begin until Target gives it one.
    SceneRenderer(SDL_Renderer* renderer, Rasteriser& rasteriser, Method method = Method::Fastest,
                  SDL_Surface* frame = nullptr, bool thread = true);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Starts making the pictures of the runtime's scene at its screen size, as a frame would:
    /// at start-up the window system takes tens of milliseconds to open, time enough for the
    /// largest of them. Without a thread the vector pictures it shows first are drawn here and
    /// now (see PictureStore::DrawAhead).
    void Begin(Runtime& runtime);
    /// The renderer frames are drawn on, once, for a renderer made without one.
    void Target(SDL_Renderer* renderer, Method method = Method::Fastest,
                SDL_Surface* frame = nullptr);

    /// Draws one frame whole into the back buffer, making whatever is missing now: the same
    /// frame always gives the same pixels. `pressed` is the UI button a finger or the mouse
    /// holds down, drawn darker as feedback; it may be null.
    void Draw(Runtime& runtime, const SceneObject* pressed = nullptr);
    /// Draws the frame only when it would differ from the last one drawn, or after
    /// `Invalidate`, and once the pictures it shows are there: false, with the back buffer
    /// untouched, otherwise. A small picture is made at once; a large one is queued.
    bool DrawIfChanged(Runtime& runtime, const SceneObject* pressed = nullptr);
    /// Whether the frame to show waits for its pictures: a new scene's first frame, or one
    /// showing a large picture not made yet. Each call gets on with making them for a few
    /// milliseconds (and, once they are there, the pictures of the scene's hidden panels). A
    /// frame loop shows nothing new and lets no game time pass while it is true.
    bool Loading(Runtime& runtime);
    /// The next `DrawIfChanged` draws, whole: the window lost its picture.
    void Invalidate() {
        drawnValid_ = false;
        submitter_->Invalidate();
    }
    /// Where the last frame drawn differs from the one before it, in pixels; null when it was
    /// drawn whole. Presenting only this part is enough.
    const std::vector<SDL_Rect>* LastChange() const { return submitter_->LastChange(); }

  private:
    /// On a new scene or screen size: preloads what it may show and waits for its first frame.
    void Follow(Runtime& runtime);
    void Submit(bool onlyWhatChanged);

    DrawListBuilder builder_;
    PictureStore store_;
    std::unique_ptr<Submitter> submitter_;
    /// This frame's list and its pictures.
    DrawList list_;
    ResolvedFrame resolved_;
    /// The scene load (Runtime::ScenesLoaded) and screen size preloaded for.
    std::uint64_t loads_ = 0;
    Screen screen_{0, 0};
    /// The last list built waits for its pictures.
    bool waiting_ = false;
    /// Loading found the frame it waited for ready: the next DrawIfChanged draws it first.
    bool readyToShow_ = false;
    /// The digest of the picture in the back buffer, when `drawnValid_`.
    std::uint64_t drawn_ = 0;
    bool drawnValid_ = false;
};

}  // namespace sb
