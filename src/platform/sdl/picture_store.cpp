#include "platform/sdl/picture_store.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"
#include "platform/sprite_library.h"

namespace sb {

namespace {

// A picture of more pixels than this takes milliseconds to rasterise: it is drawn on the
// worker, and the frame that needs it waits for it rather than stall.
constexpr int kLargePixels = 256 * 256;
// Frames a picture no frame draws and no preload named stays: long for small ones (a spark's
// sizes as it shrinks), short for large ones (a size left behind by a window resize), so
// memory stays flat.
constexpr long long kKeepFrames = 600;
constexpr long long kKeepLargeFrames = 30;
// Largest bitmap a sprite may upload; larger ones are refused rather than risked.
constexpr int kMaxTextureSide = 8192;

/// The colour of RGBA pixels that are all alike, as 0xRRGGBBAA; nullopt when they differ.
std::optional<std::uint32_t> FlatColour(const std::uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    for (std::size_t i = 4; i < bytes; ++i)
        if (rgba[i] != rgba[i % 4]) return std::nullopt;
    return static_cast<std::uint32_t>(rgba[0]) << 24 | static_cast<std::uint32_t>(rgba[1]) << 16 |
           static_cast<std::uint32_t>(rgba[2]) << 8 | rgba[3];
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const void* pixels,
                         int pitch, std::uint32_t format) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, kWindowTextureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    bool filled = false;
    if (format == kWindowTextureFormat) {
        filled = SDL_UpdateTexture(texture, nullptr, pixels, pitch) == 0;
    } else {
        std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * height * 4);
        filled = SDL_ConvertPixels(width, height, format, pixels, pitch, kWindowTextureFormat,
                                   converted.data(), width * 4) == 0 &&
                 SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4) == 0;
    }
    if (!filled) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

bool Finite(const SDL_FRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

/// Every pixel a command may touch: its target, turned with it, with two pixels of margin for
/// smoothed edges and rounding.
SDL_Rect Bounds(const ResolvedCommand& c, const std::vector<SDL_Vertex>& vertices) {
    float left = c.target.x;
    float top = c.target.y;
    float right = c.target.x + c.target.w;
    float bottom = c.target.y + c.target.h;
    if (c.degrees != 0) {
        // A long thin picture turned (a line to a button) covers far less than the circle
        // through its corners.
        const double radians = c.degrees * 3.14159265358979323846 / 180;
        const auto cosine = static_cast<float>(std::abs(std::cos(radians)));
        const auto sine = static_cast<float>(std::abs(std::sin(radians)));
        const float halfWidth = (c.target.w * cosine + c.target.h * sine) * 0.5f;
        const float halfHeight = (c.target.w * sine + c.target.h * cosine) * 0.5f;
        const float x = c.target.x + c.target.w * 0.5f;
        const float y = c.target.y + c.target.h * 0.5f;
        left = x - halfWidth;
        right = x + halfWidth;
        top = y - halfHeight;
        bottom = y + halfHeight;
    }
    for (int i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
        const SDL_FPoint& v = vertices[static_cast<std::size_t>(i)].position;
        left = i == c.firstVertex ? v.x : std::min(left, v.x);
        right = i == c.firstVertex ? v.x : std::max(right, v.x);
        top = i == c.firstVertex ? v.y : std::min(top, v.y);
        bottom = i == c.firstVertex ? v.y : std::max(bottom, v.y);
    }
    // The builder and the culling below kept the numbers small.
    const int x = static_cast<int>(std::floor(left)) - 2;
    const int y = static_cast<int>(std::floor(top)) - 2;
    return {x, y, static_cast<int>(std::ceil(right)) + 2 - x,
            static_cast<int>(std::ceil(bottom)) + 2 - y};
}

/// The part of a picture `width` x `height` a command draws; false when it draws none.
bool Source(const DrawCommand& c, const Picture& picture, SDL_Rect& source) {
    const int width = picture.width;
    const int height = picture.height;
    source = {0, 0, width, height};
    switch (c.part) {
        case PicturePart::Whole:
            return true;
        case PicturePart::Cropped: {
            // Cropped to the target's shape around the middle, so the picture is never
            // stretched.
            const float shape = c.target.w / c.target.h;
            if (static_cast<float>(width) / static_cast<float>(height) > shape) {
                source.w =
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * shape)));
                source.x = (width - source.w) / 2;
            } else {
                source.h =
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / shape)));
                source.y = (height - source.h) / 2;
            }
            return true;
        }
        case PicturePart::NineSlice: {
            if (width < 3 || height < 3) return false;
            // Cut as Raster::KeepNineSlice cuts, where it did not keep the picture compact.
            const int cutX = picture.sliceX > 0
                                 ? picture.sliceX
                                 : std::clamp(static_cast<int>(std::lround(c.key.sliceU * width)),
                                              1, (width - 1) / 2);
            const int cutY = picture.sliceY > 0
                                 ? picture.sliceY
                                 : std::clamp(static_cast<int>(std::lround(c.key.sliceV * height)),
                                              1, (height - 1) / 2);
            const int us[4] = {0, cutX, width - cutX, width};
            const int vs[4] = {0, cutY, height - cutY, height};
            source = {us[c.column], vs[c.row], us[c.column + 1] - us[c.column],
                      vs[c.row + 1] - vs[c.row]};
            return true;
        }
    }
    return true;
}

}  // namespace

ResolvedFrame::ResolvedFrame() {
    commands.reserve(256);
    items.reserve(256);
}

void ResolvedFrame::Clear() {
    commands.clear();
    items.clear();
    backdrops = 0;
    vertices = nullptr;
}

PictureStore::PictureStore(SDL_Renderer* renderer, Rasteriser& rasteriser, bool thread)
    : rasteriser_(rasteriser), worker_(thread) {
    if (renderer) Target(renderer);
}

void PictureStore::Target(SDL_Renderer* renderer) {
    renderer_ = renderer;
    const std::uint32_t white = 0xffffffffu;
    white_ = {MakeTexture(renderer_, 1, 1, &white, 4, kWindowTextureFormat),
              1,
              1,
              nextSerial_++,
              true,
              0xffffffffu};
}

PictureStore::~PictureStore() {
    for (auto& [key, entry] : entries_)
        if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
}

RasterWorker::Drawing PictureStore::VectorDrawing(const std::string& svg, const PictureKey& key) {
    return [&rasteriser = rasteriser_, svg, side = key.size, u = key.sliceU, v = key.sliceV] {
        Raster raster = rasteriser.Vector(svg, side);
        raster.ToWindowLayout();
        if (u > 0 && v > 0) raster.KeepNineSlice(u, v);
        return raster;
    };
}

bool PictureStore::Large(const PictureKey& key) {
    return key.kind == PictureKind::Vector && key.size * key.size > kLargePixels;
}

PictureStore::Entries::iterator PictureStore::Find(const PictureKey& key) {
    auto it = entries_.lower_bound(key);
    if (it != entries_.end() && it->first.key == key) return it;
    StoredKey stored{key, std::string(key.name)};
    it = entries_.emplace_hint(it, std::move(stored), Entry{});
    // The key views the copy of its name kept beside it.
    const_cast<PictureKey&>(it->first.key).name = it->first.name;
    return it;
}

const Picture* PictureStore::Drawable(const Entries::value_type& entry) const {
    if (entry.second.picture.texture) return &entry.second.picture;
    if (entry.first.key.kind == PictureKind::Text) return nullptr;
    return &white_;
}

void PictureStore::Upload(Entries::value_type& entry, Raster raster, Log& log) {
    Entry& made = entry.second;
    const std::string& name = entry.first.name;
    made.ticket = 0;
    made.queued = false;
    SDL_Surface* surface = raster.Surface();
    SDL_Texture* texture = nullptr;
    if (surface && SDL_LockSurface(surface) == 0) {
        texture = MakeTexture(renderer_, surface->w, surface->h, surface->pixels, surface->pitch,
                              raster.Format());
        SDL_UnlockSurface(surface);
        if (!texture) raster.error = SDL_GetError();
    }
    if (!texture) {
        made.failed = true;
        const PictureKind kind = entry.first.key.kind;
        // Once per name: a missing picture shows as a plain rectangle, and the log says why. A
        // text the fonts cannot draw (an empty one) is simply left out.
        if (kind != PictureKind::Text && reported_.insert(name).second)
            log.Warn("cannot draw the vector sprite " + name + " (" + raster.error +
                     "); drawing a plain rectangle");
        return;
    }
    made.picture = {texture,           surface->w,           surface->h,
                    nextSerial_++,     raster.Opaque(),      {},
                    raster.SliceX(),   raster.SliceY(),      raster.EvenAcross(),
                    raster.EvenDown(), raster.OpaquePieces()};
}

void PictureStore::MakeNow(Entries::value_type& entry, const SpriteLibrary& sprites, Log& log) {
    Entry& made = entry.second;
    const PictureKey& key = entry.first.key;
    if (made.Ready()) return;
    switch (key.kind) {
        case PictureKind::Plain:
            made.failed = true;
            return;
        case PictureKind::Image: {
            made.queued = false;
            const SpriteImage* image = sprites.Find(entry.first.name);
            const bool usable =
                image && image->version == key.version && image->width > 0 && image->height > 0 &&
                image->width <= kMaxTextureSide && image->height <= kMaxTextureSide &&
                image->rgba.size() >= static_cast<std::size_t>(image->width) * image->height * 4;
            SDL_Texture* texture =
                usable ? MakeTexture(renderer_, image->width, image->height, image->rgba.data(),
                                     image->width * 4, SDL_PIXELFORMAT_RGBA32)
                       : nullptr;
            if (!texture) {
                made.failed = true;
                if (reported_.insert(entry.first.name).second)
                    log.Warn("no usable sprite named " + entry.first.name +
                             "; drawing a plain rectangle");
                return;
            }
            bool opaque = true;
            for (std::size_t i = 3; i < image->rgba.size(); i += 4)
                opaque = opaque && image->rgba[i] == 255;
            made.picture = {
                texture,       image->width,
                image->height, nextSerial_++,
                opaque,        FlatColour(image->rgba.data(), image->width, image->height)};
            return;
        }
        case PictureKind::Text: {
            Raster raster = rasteriser_.Text(key);
            raster.ToWindowLayout();
            Upload(entry, std::move(raster), log);
            return;
        }
        case PictureKind::Vector: {
            if (made.ticket != 0) {
                Raster collected = worker_.Collect(std::exchange(made.ticket, 0));
                // Nothing comes back for a picture the worker dropped: drawn afresh below.
                if (collected.Surface() || !collected.error.empty()) {
                    Upload(entry, std::move(collected), log);
                    return;
                }
            }
            const VectorImage* vector = sprites.FindVector(entry.first.name);
            Raster raster;
            if (vector && vector->version == key.version)
                raster = VectorDrawing(vector->svg, key)();
            else
                raster.error = "the picture changed";
            Upload(entry, std::move(raster), log);
            return;
        }
    }
}

void PictureStore::Queue(Entries::value_type& entry, const SpriteLibrary& sprites) {
    Entry& made = entry.second;
    if (made.Ready() || made.ticket != 0 || made.queued) return;
    const PictureKey& key = entry.first.key;
    if (key.kind == PictureKind::Vector) {
        const VectorImage* vector = sprites.FindVector(entry.first.name);
        if (vector && vector->version == key.version) {
            made.ticket = worker_.Queue(VectorDrawing(vector->svg, key), !Large(key));
            return;
        }
    }
    made.queued = true;
    queue_.push_back(entries_.find(entry.first));
}

void PictureStore::Hurry(Entries::iterator entry) {
    Entry& made = entry->second;
    if (made.ticket != 0) {
        worker_.Hurry(made.ticket);
    } else if (made.queued) {
        std::erase(queue_, entry);
        queue_.push_front(entry);
        made.soon = true;
    }
}

bool PictureStore::Resolve(const DrawList& list, const SpriteLibrary& sprites, Log& log,
                           bool complete, ResolvedFrame& frame) {
    frame.Clear();
    frame.background = list.background;
    frame.screen = list.screen;
    frame.vertices = &list.vertices;
    frame.digest = list.digest;
    bool ready = true;
    // The picture of a command, ready or not (then queued, or made now when small).
    const auto picture = [&](const DrawCommand& c) -> const Picture* {
        if (c.key.kind == PictureKind::Plain) return &white_;
        const auto it = Find(list.Key(c));
        it->second.used = frames_;
        if (!it->second.Ready()) {
            const bool busy = it->second.ticket != 0 || it->second.queued;
            if (complete || (!busy && !Large(it->first.key))) {
                MakeNow(*it, sprites, log);
            } else {
                Queue(*it, sprites);
                Hurry(it);
                ready = false;
                return nullptr;
            }
        }
        return Drawable(*it);
    };
    const auto emit = [&](const DrawCommand& c, const Picture* p) {
        ResolvedCommand r;
        r.picture = p;
        r.target = c.target;
        r.degrees = c.degrees;
        r.tint = c.tint;
        r.flip = c.flip;
        r.firstVertex = c.firstVertex;
        r.vertexCount = c.vertexCount;
        if (p) {
            if (c.IsText()) {
                const auto w = static_cast<float>(p->width);
                const auto h = static_cast<float>(p->height);
                r.target = {c.target.x - c.alignX * w, c.target.y - h * 0.5f, w, h};
                const float reach = std::hypot(w, h) * 0.5f;
                const float x = r.target.x + w * 0.5f;
                const float y = c.target.y;
                if (!Finite(r.target) || x + reach < 0 || y + reach < 0 ||
                    x - reach > static_cast<float>(list.screen.width) ||
                    y - reach > static_cast<float>(list.screen.height))
                    return;
            }
            if (!Source(c, *p, r.source)) return;
            // A wholly transparent picture changes no pixel.
            if (p->flat && (*p->flat & 0xff) == 0) return;
        }
        frame.commands.push_back(r);
        frame.items.push_back({c.hash, Bounds(r, list.vertices)});
    };

    // Backdrops under one that hides the whole screen (the obstacle arena's scenery over the
    // floor) are neither drawn nor made: each is a screen-sized raster. Until the top ones are
    // there, nobody knows which show.
    std::size_t lowest = list.backdrops;
    while (lowest > 0) {
        const DrawCommand& c = list.commands[lowest - 1];
        const Picture* p = picture(c);
        if (!p && !ready) break;
        --lowest;
        const SDL_FRect& t = c.target;
        const bool hides = p && c.tint.a == 255 && t.x <= 0 && t.y <= 0 &&
                           t.x + t.w >= static_cast<float>(list.screen.width) &&
                           t.y + t.h >= static_cast<float>(list.screen.height) &&
                           (p->flat ? (*p->flat & 0xff) == 255 : p->opaque);
        if (hides) break;
    }
    for (std::size_t i = lowest; i < list.backdrops; ++i)
        if (const Picture* p = picture(list.commands[i])) emit(list.commands[i], p);
    frame.backdrops = frame.commands.size();
    for (std::size_t i = list.backdrops; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.Geometry()) {
            emit(c, nullptr);
        } else if (const Picture* p = picture(c)) {
            emit(c, p);
        }
    }
    return ready;
}

void PictureStore::Preload(const DrawList& list, const SpriteLibrary& sprites) {
    worker_.Clear();
    queue_.clear();
    for (auto& [key, entry] : entries_) {
        entry.wanted = false;
        entry.soon = false;
        entry.ticket = 0;
        entry.queued = false;
    }
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.Geometry() || c.key.kind == PictureKind::Plain) continue;
        const auto it = Find(list.Key(c));
        it->second.wanted = true;
        it->second.soon = i < list.shown;
        Queue(*it, sprites);
    }
    // The last scene's pictures go before this one's arrive.
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (!it->second.wanted) Forget(it);
        it = next;
    }
}

void PictureStore::DrawAhead() {
    if (worker_.Threaded()) return;
    // Preload queued what shows first before anything else, so these are the first jobs.
    auto shown = std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return entry.second.soon && entry.second.ticket != 0;
    });
    while (shown-- > 0 && worker_.DrawOne()) {
    }
}

void PictureStore::Work(std::chrono::steady_clock::time_point deadline,
                        const SpriteLibrary& sprites, Log& log, bool help) {
    // Without a thread every vector picture is drawn here; with one, the small ones too while
    // a frame waits, so a scene's first frame waits for its largest picture alone. What the
    // frame shows comes before what the hidden panels do.
    const bool draw = help || !worker_.Threaded();
    for (bool first = true; first || std::chrono::steady_clock::now() < deadline; first = false) {
        RasterWorker::Finished finished;
        if (worker_.TakeFinished(finished)) {
            const auto owner = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
                return e.second.ticket == finished.ticket;
            });
            // Nobody waits for it any more (its scene is gone): dropped.
            if (owner != entries_.end()) Upload(*owner, std::move(finished.raster), log);
        } else if (!queue_.empty() && (queue_.front()->second.soon || !draw)) {
            const auto it = queue_.front();
            queue_.pop_front();
            MakeNow(*it, sprites, log);
        } else if (!(draw && worker_.DrawOne())) {
            if (queue_.empty()) return;
            const auto it = queue_.front();
            queue_.pop_front();
            MakeNow(*it, sprites, log);
        }
    }
}

void PictureStore::Forget(Entries::iterator entry) {
    if (entry->second.queued) std::erase(queue_, entry);
    if (entry->second.picture.texture) SDL_DestroyTexture(entry->second.picture.texture);
    entries_.erase(entry);
}

void PictureStore::Evict() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        const Entry& entry = it->second;
        const long long idle = frames_ - entry.used;
        const bool large =
            static_cast<long long>(entry.picture.width) * entry.picture.height > kLargePixels ||
            Large(it->first.key);
        // A text no frame drew is one that changed (a score, a banner growing in): it seldom
        // comes back.
        const long long keep = it->first.key.kind == PictureKind::Text ? 0
                               : large                                 ? kKeepLargeFrames
                                                                       : kKeepFrames;
        if (!entry.wanted && idle > keep) Forget(it);
        it = next;
    }
    ++frames_;
}

}  // namespace sb
