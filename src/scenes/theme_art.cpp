/*
 * Adds a clear picture and a darkened copy of the arena pad to the sprite library.
 */
#include "scenes/theme_art.h"

#include <cstddef>
#include <cstdint>

#include "platform/runtime.h"
#include "scenes/arena_art.h"

namespace sb {

namespace {

/// `picture` with its colours scaled by `factor` (0..1), alpha kept.
SpriteImage Darker(SpriteImage picture, float factor) {
    // Skips the alpha byte of each pixel; the cast cuts off fractions, so 255 at 0.5 becomes 127.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        for (std::size_t channel = 0; channel < 3; ++channel)
            picture.rgba[i + channel] =
                static_cast<std::uint8_t>(static_cast<float>(picture.rgba[i + channel]) * factor);
    return picture;
}

}  // namespace

void RegisterThemeArt(Runtime& runtime) {
    SpriteLibrary& sprites = runtime.Sprites();
    static const SpriteImage kClear{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 0)};
    sprites.Add(kClearSprite, kClear);
    // Without a registered light pad no dark one is added. Darker changes its own copy, leaving
    // the light pad intact.
    if (const SpriteImage* pad = sprites.Find(kPadSprite))
        sprites.Add(kPadDarkSprite, Darker(*pad, 0.5f));
}

}  // namespace sb
