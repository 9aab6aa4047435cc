#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace sb {

/// A picture kept for drawing turned: ARGB8888 pixels with straight alpha, row by row.
struct TurnablePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    /// Room for a `width` x `height` picture, `Pitch()` bytes a row.
    void Reset(int width, int height);
    int Pitch() const { return width * 4; }
    bool Empty() const { return pixels.empty(); }
};

/// Whether `BlendTurned` can draw into `frame`: 32-bit pixels laid out as ARGB8888 or RGB888.
bool TurnableFrame(const SDL_Surface& frame);

/// Blends `picture` into `frame` turned `degrees` clockwise about the middle of `target` (a
/// rectangle of the picture's size), sampling it bilinearly, and only inside `clip`. Draws what
/// SDL's software renderer draws for SDL_RenderCopyEx of the picture with linear scaling and
/// blending (give or take rounding, and like it leaving out the outer half of the picture's
/// edge pixels), without the surface it makes for every call and its second pass. The frame must be
/// locked if it needs to be (see TurnableFrame).
void BlendTurned(const TurnablePixels& picture, SDL_Surface& frame, const SDL_Rect& target,
                 double degrees, const SDL_Rect& clip);

/// Blends one colour (ARGB8888, straight alpha) over `area` of `frame`, only inside `clip`, as
/// SDL's blended fill does but without its division for every pixel: a panel's shade laid over
/// the whole screen. The frame must be locked if it needs to be (see TurnableFrame).
void BlendRect(SDL_Surface& frame, const SDL_Rect& area, std::uint32_t colour,
               const SDL_Rect& clip);

/// Blends a strip one pixel wide (or high) over `target` of `frame`, each of its pixels drawn
/// along the whole row (or column), with its alpha scaled by `alpha`, only inside `clip`: a
/// picture that is alike all the way it stretches, without SDL's scaled blend for every pixel.
/// The frame must be locked if it needs to be (see TurnableFrame).
void BlendStrip(const TurnablePixels& strip, SDL_Surface& frame, const SDL_Rect& target,
                std::uint8_t alpha, const SDL_Rect& clip);

}  // namespace sb
