/*
 * Draws each frame whole and in command order, since later commands blend over earlier ones. A
 * command without a picture is drawn as triangles from the frame's shared vertex list; the others
 * go through their texture.
 */
#include "platform/sdl/submitter.h"

#include <SDL.h>

#include "platform/sdl/picture_store.h"

namespace sb {

void CopySubmitter::Submit(const ResolvedFrame& frame, bool) {
    SDL_SetRenderDrawColor(renderer_, frame.background.r, frame.background.g, frame.background.b,
                           frame.background.a);
    SDL_RenderClear(renderer_);
    // Lines blend with the renderer's drawing mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const ResolvedCommand& c : frame.commands) {
        if (!c.picture) {
            SDL_RenderGeometry(renderer_, nullptr, frame.vertices->data() + c.firstVertex,
                               c.vertexCount, nullptr, 0);
            continue;
        }
        SDL_Texture* texture = c.picture->texture;
        // Colour and alpha modulation stay on the texture, so both are set before every copy;
        // otherwise one picture drawn twice would keep its previous tint.
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_RenderCopyExF(renderer_, texture, &c.source, &c.target, c.degrees, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
    }
}

}  // namespace sb
