#include "platform/sdl/software_submitter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/sdl/picture_store.h"

namespace sb {

namespace {

// The layout of copies drawn at one alpha throughout: without an alpha channel they blend about
// three times as fast as pixel by pixel.
constexpr Uint32 kOpaqueFormat = SDL_PIXELFORMAT_RGB888;
// Frames drawn without a copy before it goes; only small ones stay (a label, a blinking
// sprite), a large one goes with the frame that stops showing it.
constexpr long long kKeepCopyFrames = 30;
constexpr int kKeepCopyPixels = 256 * 256;
// Copies of one picture at most, while drawing what changed (see CopyOf): a shot's streak
// takes five.
constexpr int kMostCopiesOfAPicture = 6;
// Largest copy made.
constexpr int kMaxCopyPixels = 4096 * 4096;

}  // namespace

SoftwareSubmitter::SoftwareSubmitter(SDL_Renderer* renderer, SDL_Surface* frame)
    : renderer_(renderer), ownFrame_(frame) {
    change_.reserve(64);
    changeScratch_.reserve(32768);
    drawn_.reserve(256);
    drawnAsItIs_.reserve(64);
    drawnAsItIsBefore_.reserve(64);
}

SoftwareSubmitter::~SoftwareSubmitter() {
    Forget();
}

void SoftwareSubmitter::Forget() {
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
    copies_.clear();
    drawnValid_ = false;
    drawnAsItIs_.clear();
    drawnAsItIsBefore_.clear();
}

std::optional<Uint8> SoftwareSubmitter::EvenAlpha(const ResolvedCommand& c) {
    // A turned picture has empty corners.
    if (c.degrees != 0 || !c.picture) return std::nullopt;
    if (c.picture->flat) return static_cast<Uint8>((*c.picture->flat & 0xff) * c.tint.a / 255);
    if (c.picture->opaque) return c.tint.a;
    return std::nullopt;
}

SoftwareSubmitter::CopyKey SoftwareSubmitter::KeyOf(const ResolvedCommand& c, int width,
                                                    int height) {
    // An even picture is kept opaque and given its alpha as it is drawn, so a fade reuses it.
    const bool even = EvenAlpha(c).has_value();
    const std::uint32_t tint = static_cast<std::uint32_t>(c.tint.r) << 24 |
                               static_cast<std::uint32_t>(c.tint.g) << 16 |
                               static_cast<std::uint32_t>(c.tint.b) << 8 | (even ? 255u : c.tint.a);
    return {c.picture->serial, tint,       width,      height,    c.flip | (even ? 0x100 : 0),
            c.source.x,        c.source.y, c.source.w, c.source.h};
}

ResolvedCommand SoftwareSubmitter::Thin(const ResolvedCommand& c, int& width, int& height) const {
    // A piece of a nine-sliced picture that is alike all the way it stretches (a panel's
    // middle, whose gradient runs down) is kept one pixel thick that way, not as large as a
    // panel, and stretched by our own loop as it is drawn: exactly, however little of it is
    // redrawn. SDL's stretch of a copy that thin draws nothing where the redrawn part cuts it.
    ResolvedCommand thin = c;
    if (!frame_) return thin;
    const Picture& picture = *c.picture;
    if (picture.sliceEvenAcross && c.source.x == picture.sliceX && c.source.w > 1 &&
        c.source.w == picture.width - 2 * picture.sliceX) {
        thin.source.w = 1;
        width = 1;
    }
    if (picture.sliceEvenDown && c.source.y == picture.sliceY && c.source.h > 1 &&
        c.source.h == picture.height - 2 * picture.sliceY) {
        thin.source.h = 1;
        height = 1;
    }
    return thin;
}

bool SoftwareSubmitter::CopyIsEnough(const ResolvedCommand& c, int width, int height) {
    const bool even = EvenAlpha(c).has_value();
    const bool white =
        c.tint.r == 255 && c.tint.g == 255 && c.tint.b == 255 && (c.tint.a == 255 || even);
    // Drawn one to one it is only copied or blended, as fast as from a copy of its own.
    return white && c.flip == 0 && width == c.source.w && height == c.source.h;
}

bool SoftwareSubmitter::Covers(const ResolvedCommand& c, const Screen& screen) {
    return EvenAlpha(c) == 255 && c.target.x <= 0 && c.target.y <= 0 &&
           c.target.x + c.target.w >= static_cast<float>(screen.width) &&
           c.target.y + c.target.h >= static_cast<float>(screen.height);
}

bool SoftwareSubmitter::Clipped(const ResolvedCommand& c) const {
    if (!clip_) return false;
    const SDL_FRect& t = c.target;
    return t.x < static_cast<float>(clip_->x) || t.y < static_cast<float>(clip_->y) ||
           t.x + t.w > static_cast<float>(clip_->x + clip_->w) ||
           t.y + t.h > static_cast<float>(clip_->y + clip_->h);
}

SoftwareSubmitter::Copy* SoftwareSubmitter::CopyOf(const ResolvedCommand& c, int width, int height,
                                                   bool thin) {
    if (CopyIsEnough(c, width, height)) return nullptr;
    const CopyKey key = KeyOf(c, width, height);
    if (const auto it = copies_.find(key); it != copies_.end()) {
        it->second.used = submitted_;
        return &it->second;
    }
    // A copy one pixel thick costs next to nothing to make, and spares the scaled blend. So does
    // one drawn turned by our own loop: drawn as it is, SDL makes a turned copy on every call, a
    // few times the cost of making ours (a hero fading in, turned, changes every frame).
    const bool turnedHere = frame_ && std::fmod(c.degrees, 90.0f) != 0;
    if (!settled_ && !thin) {
        const auto contains = [&](const std::vector<CopyKey>& keys) {
            return std::find(keys.begin(), keys.end(), key) != keys.end();
        };
        // Drawn as it is on this frame already: the same way again, so a frame drawn in parts
        // matches itself.
        if (contains(drawnAsItIs_)) return nullptr;
        // New at this size and colour: drawn as it is, which costs no more than making its
        // copy, and a picture drawn once (a panel that then stands still) needs none. Drawn
        // the same way again a frame later, it holds still and gets its copy; so does one that
        // only part of is redrawn, since SDL scales a cut picture slightly differently. One
        // drawn at many sizes or colours one after another (a glow pulsing) would keep a copy
        // of each: past a few it is drawn as it is, or, turned, the copy it showed longest ago
        // makes way.
        const std::uint64_t serial = c.picture->serial;
        int copies = 0;
        auto oldest = copies_.end();
        for (auto same = copies_.lower_bound({serial, 0, 0, 0, 0, 0, 0, 0, 0});
             same != copies_.end() && std::get<0>(same->first) == serial; ++same) {
            ++copies;
            if (same->second.used != submitted_ &&
                (oldest == copies_.end() || same->second.used < oldest->second.used))
                oldest = same;
        }
        if (turnedHere)
            return MakeCopy(c, width, height, key,
                            copies >= kMostCopiesOfAPicture && oldest != copies_.end()
                                ? copies_.extract(oldest)
                                : Copies::node_type{});
        const bool changing = !contains(drawnAsItIsBefore_);
        if ((changing || copies >= kMostCopiesOfAPicture) && !Clipped(c)) {
            drawnAsItIs_.push_back(key);
            return nullptr;
        }
    }
    return MakeCopy(c, width, height, key);
}

SoftwareSubmitter::Copy* SoftwareSubmitter::MakeCopy(const ResolvedCommand& c, int width,
                                                     int height, const CopyKey& key,
                                                     Copies::node_type spare) {
    SDL_Texture* source = c.picture->texture;
    const bool even = EvenAlpha(c).has_value();
    const Uint32 format = even ? kOpaqueFormat : kWindowTextureFormat;
    SDL_Texture* texture = nullptr;
    if (spare) {
        // Drawn over whole below, without blending: nothing of the last picture shows.
        const CopyKey& old = spare.key();
        SDL_Texture*& kept = spare.mapped().texture;
        if (std::get<2>(old) == width && std::get<3>(old) == height &&
            (std::get<4>(old) & 0x100) == (std::get<4>(key) & 0x100))
            texture = std::exchange(kept, nullptr);
        else
            SDL_DestroyTexture(std::exchange(kept, nullptr));
    }
    if (!texture)
        texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    // Copied, not blended, so the picture keeps its own transparency for the blend onto the
    // screen later.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(source, even ? 255 : c.tint.a);
    // A one-colour picture (a panel's shade) stretched over a large copy costs SDL's scaled
    // copy for every pixel: its one pixel is made by the same copy and then filled in.
    const bool flat = c.picture->flat && width * height > 1;
    SDL_Texture* onePixel =
        flat ? SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, 1, 1) : nullptr;
    bool drawn = SDL_SetRenderTarget(renderer_, onePixel ? onePixel : texture) == 0 &&
                 SDL_RenderCopyEx(renderer_, source, &c.source, nullptr, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip)) == 0;
    if (onePixel) {
        drawn = drawn && FillFromPixel(texture, format);
        SDL_DestroyTexture(onePixel);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    if (!drawn) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Smooth edges when it is turned.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (spare) {
        spare.key() = key;
        Copy& made = spare.mapped();
        made.texture = texture;
        made.used = made.since = submitted_;
        made.read = false;
        auto [at, inserted, left] = copies_.insert(std::move(spare));
        if (!inserted) SDL_DestroyTexture(left.mapped().texture);
        return &at->second;
    }
    Copy& made = copies_[key];
    if (made.texture) SDL_DestroyTexture(made.texture);
    made = {texture, submitted_, submitted_, {}, false};
    return &made;
}

bool SoftwareSubmitter::FillFromPixel(SDL_Texture* texture, Uint32 format) {
    Uint32 pixel = 0;
    SDL_PixelFormat* layout = SDL_AllocFormat(format);
    if (!layout || SDL_RenderReadPixels(renderer_, nullptr, format, &pixel, 4) != 0) {
        if (layout) SDL_FreeFormat(layout);
        return false;
    }
    Uint8 rgba[4] = {};
    SDL_GetRGBA(pixel, layout, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    SDL_FreeFormat(layout);
    // The renderer's drawing colour and blending stay as they were: lines and the parts of the
    // screen cleared later draw with them.
    Uint8 before[4] = {};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer_, &before[0], &before[1], &before[2], &before[3]);
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    const bool filled =
        SDL_SetRenderTarget(renderer_, texture) == 0 &&
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE) == 0 &&
        SDL_SetRenderDrawColor(renderer_, rgba[0], rgba[1], rgba[2], rgba[3]) == 0 &&
        SDL_RenderFillRect(renderer_, nullptr) == 0;
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, before[0], before[1], before[2], before[3]);
    return filled;
}

SDL_Surface* SoftwareSubmitter::FrameSurface() const {
    SDL_Surface* frame = ownFrame_;
    // The software renderer of a window draws into the window's surface.
    if (!frame)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
            frame = SDL_GetWindowSurface(window);
    return frame && BlendLayout(*frame) != 0 ? frame : nullptr;
}

bool SoftwareSubmitter::ReadBack(Copy& copy, int width, int height) {
    if (!frame_) return false;
    if (copy.read && copy.turnable.format == layout_) return true;
    // Once per copy: a texture SDL can draw into has no pixels of its own to read.
    copy.turnable.Reset(width, height, layout_);
    const bool read = SDL_SetRenderTarget(renderer_, copy.texture) == 0 &&
                      SDL_RenderReadPixels(renderer_, nullptr, layout_, copy.turnable.pixels.data(),
                                           copy.turnable.Pitch()) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    copy.read = read;
    if (!read) copy.turnable = {};
    return read;
}

bool SoftwareSubmitter::DrawTurned(Copy& copy, const SDL_Rect& at, float degrees) {
    // SDL turns by quarter turns exactly, pixel for pixel, and fast.
    if (std::fmod(degrees, 90.0f) == 0 || !ReadBack(copy, at.w, at.h)) return false;
    return BlendIntoFrame(
        [&](const SDL_Rect& clip) { BlendTurned(copy.turnable, *frame_, at, degrees, clip); });
}

bool SoftwareSubmitter::DrawStrip(Copy& copy, const SDL_Rect& at, int width, int height,
                                  std::uint8_t alpha) {
    if (!ReadBack(copy, width, height)) return false;
    return BlendIntoFrame(
        [&](const SDL_Rect& clip) { BlendStrip(copy.turnable, *frame_, at, alpha, clip); });
}

template <typename Blend>
bool SoftwareSubmitter::BlendIntoFrame(const Blend& blend) {
    // Whatever SDL still holds queued lies under this picture.
    SDL_RenderFlush(renderer_);
    const SDL_Rect whole{0, 0, frame_->w, frame_->h};
    const bool lock = SDL_MUSTLOCK(frame_);
    if (lock && SDL_LockSurface(frame_) != 0) return false;
    blend(clip_ ? *clip_ : whole);
    if (lock) SDL_UnlockSurface(frame_);
    return true;
}

void SoftwareSubmitter::Issue(const ResolvedCommand& c, const ResolvedFrame& frame) {
    if (!c.picture) {
        SDL_RenderGeometry(renderer_, nullptr, frame.vertices->data() + c.firstVertex,
                           c.vertexCount, nullptr, 0);
        return;
    }
    // What covers its rectangle completely is copied: blending every pixel of a full-screen
    // backdrop costs several times as much, for the same picture.
    const std::optional<Uint8> even = EvenAlpha(c);
    const bool covers = even == 255;
    if (even && c.picture->flat) {
        // A plain rectangle (a panel's shade) is filled, not stretched out of a picture.
        const std::uint32_t flat = *c.picture->flat;
        const auto channel = [&](int shift, Uint8 tint) {
            return static_cast<Uint8>(((flat >> shift) & 0xff) * tint / 255);
        };
        const Uint8 r = channel(24, c.tint.r);
        const Uint8 g = channel(16, c.tint.g);
        const Uint8 b = channel(8, c.tint.b);
        // Blended in our own loop, several times as fast as SDL's blended fill; whatever SDL
        // still holds queued lies under it.
        if (!covers && frame_ && SDL_RenderFlush(renderer_) == 0 &&
            (!SDL_MUSTLOCK(frame_) || SDL_LockSurface(frame_) == 0)) {
            // Whole pixels cut as SDL's fill cuts them.
            const SDL_Rect area{static_cast<int>(c.target.x), static_cast<int>(c.target.y),
                                static_cast<int>(c.target.w), static_cast<int>(c.target.h)};
            const SDL_Rect whole{0, 0, frame_->w, frame_->h};
            BlendRect(*frame_, area, {r, g, b, *even}, clip_ ? *clip_ : whole);
            if (SDL_MUSTLOCK(frame_)) SDL_UnlockSurface(frame_);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer_, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, r, g, b, *even);
        SDL_RenderFillRectF(renderer_, &c.target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    const SDL_BlendMode blend = covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // SDL's software renderer scales and tints every picture on every frame, most of what a
    // frame costs it; a copy at its size and colour is only blended (and turned, for one that
    // turns: every angle would need a copy of its own). Whole pixels, cut the way SDL cuts
    // them, so nothing moves.
    const int width = static_cast<int>(c.target.w);
    const int height = static_cast<int>(c.target.h);
    int copyWidth = width;
    int copyHeight = height;
    const ResolvedCommand thin = Thin(c, copyWidth, copyHeight);
    Copy* copy =
        width > 0 && height > 0 && width * height <= kMaxCopyPixels
            ? CopyOf(thin, copyWidth, copyHeight, copyWidth != width || copyHeight != height)
            : nullptr;
    if (copy) {
        const SDL_Rect at{static_cast<int>(c.target.x), static_cast<int>(c.target.y), width,
                          height};
        // SDL turns a picture smoothly by making a turned copy on every call, several times
        // the cost of blending it.
        if (c.degrees != 0 && DrawTurned(*copy, at, c.degrees)) return;
        // A piece alike all the way it stretches is drawn by our own loop, a run of one colour
        // a row (or column).
        if ((copyWidth == 1) != (copyHeight == 1) && (copyWidth != width || copyHeight != height) &&
            DrawStrip(*copy, at, copyWidth, copyHeight, even.value_or(255)))
            return;
        SDL_SetTextureBlendMode(copy->texture, blend);
        SDL_SetTextureAlphaMod(copy->texture, even.value_or(255));
        if (c.degrees == 0)
            SDL_RenderCopy(renderer_, copy->texture, nullptr, &at);
        else
            SDL_RenderCopyEx(renderer_, copy->texture, nullptr, &at, c.degrees, nullptr,
                             SDL_FLIP_NONE);
        return;
    }
    SDL_Texture* texture = c.picture->texture;
    SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(texture, c.tint.a);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_RenderCopyExF(renderer_, texture, &c.source, &c.target, c.degrees, nullptr,
                      static_cast<SDL_RendererFlip>(c.flip));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void SoftwareSubmitter::Submit(const ResolvedFrame& frame, bool onlyWhatChanged) {
    ++submitted_;
    settled_ = !onlyWhatChanged;
    // Both keep their room: a frame records what it drew as it is without allocating.
    std::swap(drawnAsItIsBefore_, drawnAsItIs_);
    drawnAsItIs_.clear();
    partial_ = false;
    frame_ = FrameSurface();
    layout_ = frame_ ? BlendLayout(*frame_) : 0;
    // Only SDL's software renderer keeps the last frame in the back buffer to build on.
    if (onlyWhatChanged && drawnValid_ && drawnWidth_ == frame.screen.width &&
        drawnHeight_ == frame.screen.height &&
        std::memcmp(&drawnBackground_, &frame.background, sizeof(SDL_Color)) == 0)
        partial_ = ChangedArea(drawn_, frame.items, frame.screen.width, frame.screen.height,
                               change_, changeScratch_);
    // Lines blend with the renderer's drawing mode, whatever the last frame left it at.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // What lies under a picture that hides the whole screen (a loading screen over the menu)
    // is not drawn, and nothing needs clearing under it.
    std::size_t first = frame.commands.size();
    while (first > 0 && !Covers(frame.commands[first - 1], frame.screen)) --first;
    const bool covered = first > 0;
    if (covered) --first;
    SDL_SetRenderDrawColor(renderer_, frame.background.r, frame.background.g, frame.background.b,
                           frame.background.a);
    if (!partial_) {
        if (!covered) SDL_RenderClear(renderer_);
        for (std::size_t i = first; i < frame.commands.size(); ++i) Issue(frame.commands[i], frame);
    } else {
        for (const SDL_Rect& rect : change_) {
            clip_ = &rect;
            SDL_RenderSetClipRect(renderer_, &rect);
            if (!covered) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, &rect);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            }
            for (std::size_t i = first; i < frame.commands.size(); ++i) {
                if (!SDL_HasIntersection(&frame.items[i].bounds, &rect)) continue;
                Issue(frame.commands[i], frame);
                // Making a copy draws into it, which may leave the clip behind.
                SDL_RenderSetClipRect(renderer_, &rect);
            }
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = nullptr;
    }

    // Copies this frame shows stay, drawn or not (outside the changed area).
    for (const ResolvedCommand& c : frame.commands) {
        int width = static_cast<int>(c.target.w);
        int height = static_cast<int>(c.target.h);
        if (!c.picture || width <= 0 || height <= 0) continue;
        const ResolvedCommand thin = Thin(c, width, height);
        if (const auto it = copies_.find(KeyOf(thin, width, height)); it != copies_.end())
            it->second.used = submitted_;
    }
    // Copies gone for a moment (a label hidden, a blink) find theirs still there.
    for (auto it = copies_.begin(); it != copies_.end();) {
        const int pixels = std::get<2>(it->first) * std::get<3>(it->first);
        if (it->second.used == submitted_ ||
            (submitted_ - it->second.used <= kKeepCopyFrames && pixels <= kKeepCopyPixels)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = copies_.erase(it);
    }
    frame_ = nullptr;
    drawn_ = frame.items;
    drawnBackground_ = frame.background;
    drawnWidth_ = frame.screen.width;
    drawnHeight_ = frame.screen.height;
    drawnValid_ = true;
}

}  // namespace sb
