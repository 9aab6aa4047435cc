#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace sb {

/// A picture kept for drawing turned: 32-bit pixels with straight alpha, row by row, laid out as
/// the frame they are blended into wants them (see BlendLayout).
struct TurnablePixels {
    int width = 0;
    int height = 0;
    /// ARGB8888 or ABGR8888; 0 while empty.
    std::uint32_t format = 0;
    std::vector<std::uint32_t> pixels;

    /// Room for a `width` x `height` picture in `format`, `Pitch()` bytes a row.
    void Reset(int width, int height, std::uint32_t format);
    int Pitch() const { return width * 4; }
    bool Empty() const { return pixels.empty(); }
};

/// The layout pictures must have to be blended into `frame` by the functions below: ARGB8888 for
/// a frame of 32-bit pixels laid out ARGB8888 or RGB888 (a desktop window), ABGR8888 for one laid
/// out ABGR8888 or BGR888 (a browser's canvas); 0 when they cannot draw into it. The blends only
/// need alpha, or the frame's unused byte, on top: red and blue are mixed alike either way round.
std::uint32_t BlendLayout(const SDL_Surface& frame);

/// Blends `picture` into `frame` turned `degrees` clockwise about the middle of `target` (a
/// rectangle of the picture's size), sampling it bilinearly, and only inside `clip`. Draws what
/// SDL's software renderer draws for SDL_RenderCopyEx of the picture with linear scaling and
/// blending (give or take rounding, and like it leaving out the outer half of the picture's
/// edge pixels), without the surface it makes for every call and its second pass. The frame must be
/// locked if it needs to be (see BlendLayout); `picture` must be in its layout.
void BlendTurned(const TurnablePixels& picture, SDL_Surface& frame, const SDL_Rect& target,
                 double degrees, const SDL_Rect& clip);

/// Blends one colour (straight alpha) over `area` of `frame`, only inside `clip`, as SDL's
/// blended fill does but without its division for every pixel: a panel's shade laid over the
/// whole screen. The frame must be locked if it needs to be (see BlendLayout).
void BlendRect(SDL_Surface& frame, const SDL_Rect& area, SDL_Color colour, const SDL_Rect& clip);

/// Blends a strip one pixel wide (or high) over `target` of `frame`, each of its pixels drawn
/// along the whole row (or column), with its alpha scaled by `alpha`, only inside `clip`: a
/// picture that is alike all the way it stretches, without SDL's scaled blend for every pixel.
/// The frame must be locked if it needs to be (see BlendLayout); `strip` must be in its layout.
void BlendStrip(const TurnablePixels& strip, SDL_Surface& frame, const SDL_Rect& target,
                std::uint8_t alpha, const SDL_Rect& clip);

}  // namespace sb
