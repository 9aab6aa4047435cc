#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/nine_slice.h"
#include "platform/runtime.h"
#include "platform/sdl/changed_area.h"
#include "platform/sdl/raster_worker.h"
#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_serial.h"

namespace sb {

namespace {

// How a button looks while held down or switched off: the picture darkened, and for a switched
// off one also half transparent.
constexpr float kPressedShade = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
// The frame around the button the menu keys have reached, and its gap to the button, in
// reference pixels.
constexpr Color kFocusFrame{1, 0.8f, 0.1f, 1};
constexpr float kFocusFrameWidth = 10;
constexpr float kFocusFrameGap = 6;
// The empty part of a progress bar.
constexpr Color kSliderTrack{0, 0, 0, 0.35f};
// Largest picture a sprite may upload; larger ones are refused rather than risked.
constexpr int kMaxTextureSide = 8192;

Uint8 Channel(float value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

Color Shade(Color color, float shade) {
    return {color.r * shade, color.g * shade, color.b * shade, color.a};
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// `object` is `top` or lies below it: a picture inside a held button darkens with it.
bool Within(const SceneObject& object, const SceneObject* top) {
    if (!top) return false;
    for (const SceneObject* up = &object; up; up = up->Parent())
        if (up == top) return true;
    return false;
}

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

/// 64-bit FNV-1a over the bytes of plain values: cheap, and a collision between two frames in
/// a row is as likely as winning a lottery twice.
class Digester {
  public:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 1099511628211ull;
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

constexpr Uint32 kTextureFormat = kWindowTextureFormat;
// The same without alpha, for pictures blended at one alpha throughout.
constexpr Uint32 kOpaqueFormat = SDL_PIXELFORMAT_RGB888;
// Frames drawn without a picture before the one kept ready for it goes; only small ones stay
// (a label, a blinking sprite), a large one goes with the frame that stops showing it.
constexpr long long kKeepPreparedFrames = 30;
constexpr int kKeepPreparedPixels = 256 * 256;
// Largest picture the software renderer keeps ready-made at the size and colour it is drawn.
constexpr int kMaxPreparedPixels = 4096 * 4096;

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, kTextureFormat,
                          pixels.data(), width * 4) != 0)
        return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

/// The colour of RGBA pixels that are all alike, as 0xRRGGBBAA; nullopt when they differ.
std::optional<std::uint32_t> FlatColour(const std::uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    for (std::size_t i = 4; i < bytes; ++i)
        if (rgba[i] != rgba[i % 4]) return std::nullopt;
    return static_cast<std::uint32_t>(rgba[0]) << 24 | static_cast<std::uint32_t>(rgba[1]) << 16 |
           static_cast<std::uint32_t>(rgba[2]) << 8 | rgba[3];
}

bool Software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

/// The side of the square a vector sprite is rasterised into to be drawn `pixels` large.
int VectorSide(const VectorImage& vector, Vec2 pixels, bool exact) {
    const float naturalLong =
        static_cast<float>(std::max(vector.naturalWidth, vector.naturalHeight));
    // Uniform scale that covers the drawn size on both axes; a stretched sprite is squeezed
    // on the other one rather than blurred on this one.
    const float scale = std::max(pixels.x / static_cast<float>(vector.naturalWidth),
                                 pixels.y / static_cast<float>(vector.naturalHeight));
    return exact ? std::clamp(static_cast<int>(std::ceil(scale * naturalLong - 1e-3f)), 1,
                              kMaxTextureSide)
                 : VectorRasterSide(scale * naturalLong);
}

// Main-thread time per frame for making ready what a scene may show later: uploading finished
// rasters and rendering texts. Within it a frame stays cheap; a frame that needs a picture sooner
// makes it at once.
constexpr std::chrono::microseconds kWarmBudget{600};
// Frames a scene switch may keep the last frame on screen (the loading screen) while the new
// scene's pictures are made ready, before it is drawn with whatever is missing made at once.
constexpr int kMostHeldFrames = 45;
// The largest copy at drawn size and colour made ahead, as a share of the screen.
constexpr float kLargestWarmCopy = 0.25f;
// How much larger than its own a nine-sliced picture's shared raster may be (see UiPictureSize).
constexpr float kMostSharedShrink = 2.0f;

}  // namespace

/// A textured rectangle, or (without texture) `vertexCount` vertices from `firstVertex`.
struct SceneRenderer::DrawCommand {
    Picture picture;
    /// The part of the picture drawn; the whole picture when its width is 0.
    SDL_Rect source{};
    const SDL_Rect* Source() const { return source.w > 0 ? &source : nullptr; }
    SDL_FRect target{};
    float degrees = 0;
    SDL_Color tint{};
    int flip = 0;
    int firstVertex = 0;
    int vertexCount = 0;
};

/// One frame's calls into SDL's renderer, in order.
struct SceneRenderer::DrawList {
    using Command = DrawCommand;
    SDL_Color background{};
    Screen screen;
    std::vector<Command> commands;
    /// The first commands draw the backdrops (see AddBackdrop).
    std::size_t backdrops = 0;
    /// What each command draws and where, in the same order.
    std::vector<DrawnItem> items;
    std::vector<SDL_Vertex> vertices;

    // Room for a busy screen (the menu's trails) from the start: a new list allocates nothing.
    DrawList() {
        commands.reserve(256);
        items.reserve(256);
        vertices.reserve(4096);
    }

    void Clear() {
        backdrops = 0;
        commands.clear();
        items.clear();
        vertices.clear();
    }

    void Push(const Command& c) {
        Digester digest;
        // The serial, not the address, names the picture.
        digest.Add(c.picture.serial);
        digest.Add(c.source);
        digest.Add(c.target);
        digest.Add(c.degrees);
        digest.Add(c.tint);
        digest.Add(c.flip);
        float left = c.target.x;
        float top = c.target.y;
        float right = c.target.x + c.target.w;
        float bottom = c.target.y + c.target.h;
        if (c.degrees != 0) {
            // A turned rectangle stays inside the circle through its corners.
            const float reach = std::hypot(c.target.w, c.target.h) * 0.5f;
            const float x = c.target.x + c.target.w * 0.5f;
            const float y = c.target.y + c.target.h * 0.5f;
            left = x - reach;
            right = x + reach;
            top = y - reach;
            bottom = y + reach;
        }
        for (int i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
            const SDL_Vertex& v = vertices[static_cast<std::size_t>(i)];
            digest.Add(v.position);
            digest.Add(v.color);
            left = i == c.firstVertex ? v.position.x : std::min(left, v.position.x);
            right = i == c.firstVertex ? v.position.x : std::max(right, v.position.x);
            top = i == c.firstVertex ? v.position.y : std::min(top, v.position.y);
            bottom = i == c.firstVertex ? v.position.y : std::max(bottom, v.position.y);
        }
        // Two pixels of margin for smoothed edges and rounding; whatever lies off screen is
        // clipped later, and the culling before this kept the numbers small.
        const int x = static_cast<int>(std::floor(left)) - 2;
        const int y = static_cast<int>(std::floor(top)) - 2;
        items.push_back({digest.Value(),
                         {x, y, static_cast<int>(std::ceil(right)) + 2 - x,
                          static_cast<int>(std::ceil(bottom)) + 2 - y}});
        commands.push_back(c);
    }

    std::uint64_t Digest() const {
        Digester digest;
        digest.Add(background);
        digest.Add(screen.width);
        digest.Add(screen.height);
        for (const DrawnItem& item : items) digest.Add(item.hash);
        return digest.Value();
    }
};

/// A copy of a picture to make ahead (see Rehearse); `soon` when the scene shows it at once.
struct SceneRenderer::WarmCopy {
    DrawCommand command;
    int width = 0;
    int height = 0;
    bool soon = false;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextCache& texts, Method method,
                             SDL_Surface* frame)
    : renderer_(renderer),
      texts_(texts),
      ownFrame_(frame),
      list_(std::make_unique<DrawList>()),
      drawnList_(std::make_unique<DrawList>()),
      rehearsal_(std::make_unique<DrawList>()),
      prepare_(method == Method::Fastest && Software(renderer)) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = {MakeTexture(renderer_, 1, 1, white), NextTextureSerial(), true, 0xffffffffu};
    // Room to find a busy frame's changes, and its pictures drawn as they are, from the first
    // one on.
    change_.reserve(64);
    spareTurnBuffers_.reserve(kSpareTurnBuffers);
    warmPrepared_.reserve(512);
    changeScratch_.reserve(32768);
    drawnAsItIs_.reserve(64);
    drawnAsItIsBefore_.reserve(64);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, sprite] : sprites_)
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    for (auto& [name, sizes] : vectors_)
        for (const VectorTexture& cached : sizes)
            if (cached.texture) SDL_DestroyTexture(cached.texture);
    for (auto& [key, prepared] : prepared_) SDL_DestroyTexture(prepared.texture);
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
}

SceneRenderer::Picture SceneRenderer::VectorPicture(Runtime& runtime, const std::string& name,
                                                    Vec2 pixels, bool exact) {
    const VectorImage& vector = *runtime.Sprites().FindVector(name);
    const int side = VectorSide(vector, pixels, exact);
    std::vector<VectorTexture>& sizes = vectors_[name];
    for (VectorTexture& cached : sizes) {
        if (cached.side != side || cached.version != vector.version) continue;
        cached.lastUsed = frames_;
        // Wanted before the worker delivered it: made now (or waited for, when under way).
        if (cached.ticket != 0) {
            ++rastersMadeAtOnce_;
            Upload(runtime, name, cached, worker_->Collect(std::exchange(cached.ticket, 0)));
        }
        if (cached.released)
            return {nullptr, cached.serial, cached.opaque, {}, true, cached.width, cached.height};
        return cached.texture ? Picture{cached.texture, cached.serial, cached.opaque, {}} : white_;
    }
    VectorTexture made{vector.version, side, nullptr, frames_, NextTextureSerial()};
    ++rastersMadeAtOnce_;
    Upload(runtime, name, made, VectorRaster::Draw(vector.svg, side, false));
    sizes.push_back(made);
    return made.texture ? Picture{made.texture, made.serial, made.opaque, {}} : white_;
}

void SceneRenderer::Upload(Runtime& runtime, const std::string& name, VectorTexture& made,
                           VectorRaster raster) {
    std::string error = std::move(raster.error);
    if (SDL_Surface* surface = raster.pixels) {
        made.opaque = raster.opaque;
        made.width = surface->w;
        made.height = surface->h;
        // Written straight into the texture in the window's layout: no third copy on the way,
        // and a backdrop drawn one to one from it takes the fast blitter. (Pixels from the
        // worker are in that layout already and only copied.)
        const bool locked = SDL_LockSurface(surface) == 0;
        made.texture = locked
                           ? SDL_CreateTexture(renderer_, kTextureFormat,
                                               SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h)
                           : nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        if (made.texture &&
            (SDL_LockTexture(made.texture, nullptr, &pixels, &pitch) != 0 ||
             SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                               surface->pitch, kTextureFormat, pixels, pitch) != 0)) {
            SDL_DestroyTexture(made.texture);
            made.texture = nullptr;
        }
        if (made.texture) SDL_UnlockTexture(made.texture);
        if (locked) SDL_UnlockSurface(surface);
        if (made.texture) {
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
        } else {
            error = SDL_GetError();
        }
    }
    if (!made.texture && reportedMissing_.insert(name).second)
        runtime.DebugLog().Warn("cannot draw the vector sprite " + name + " (" + error +
                                "); drawing a plain rectangle");
}

void SceneRenderer::DropStaleRasters() {
    // A size unused for a few seconds goes; one left behind by a window resize goes after half
    // a second, so a resize drag does not pile up textures, and so does a large one no longer
    // shown (the last scene's backdrop): it would sit beside the next scene's. A small picture
    // drawn at several sizes in turn (a spark shrinking, again at each hit) keeps them all.
    constexpr long long kKeepFrames = 600;
    constexpr long long kKeepReplacedFrames = 30;
    for (auto it = vectors_.begin(); it != vectors_.end();) {
        std::vector<VectorTexture>& sizes = it->second;
        long long newest = 0;
        for (const VectorTexture& cached : sizes) newest = std::max(newest, cached.lastUsed);
        std::erase_if(sizes, [&](const VectorTexture& cached) {
            // Made ready for what the scene may show: kept while the scene lasts.
            if (cached.kept) return false;
            const long long idle = frames_ - cached.lastUsed;
            const bool large = cached.side * cached.side > kKeepPreparedPixels;
            const bool replaced = cached.lastUsed < newest && cached.lastUsed < resizedAt_;
            const bool stale =
                idle > kKeepFrames || ((replaced || large) && idle > kKeepReplacedFrames);
            if (stale && cached.texture) SDL_DestroyTexture(cached.texture);
            return stale;
        });
        it = sizes.empty() ? vectors_.erase(it) : std::next(it);
    }
}

SceneRenderer::Picture SceneRenderer::SpritePicture(Runtime& runtime, const std::string& name,
                                                    Vec2 pixels, bool exact) {
    if (name.empty()) return white_;
    if (runtime.Sprites().FindVector(name)) return VectorPicture(runtime, name, pixels, exact);
    const SpriteImage* image = runtime.Sprites().Find(name);
    const bool usable =
        image && image->width > 0 && image->height > 0 && image->width <= kMaxTextureSide &&
        image->height <= kMaxTextureSide &&
        image->rgba.size() >= static_cast<std::size_t>(image->width) * image->height * 4;
    if (!usable) {
        // Once per name: a missing picture shows as a plain rectangle, and the log says why.
        if (reportedMissing_.insert(name).second)
            runtime.DebugLog().Warn("no usable sprite named " + name +
                                    "; drawing a plain rectangle");
        return white_;
    }
    SpriteTexture& cached = sprites_[name];
    if (cached.texture && cached.version == image->version)
        return {cached.texture, cached.serial, cached.opaque, cached.flat};
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    cached.texture = MakeTexture(renderer_, image->width, image->height, image->rgba.data());
    cached.version = image->version;
    cached.serial = NextTextureSerial();
    cached.opaque = AllOpaque(image->rgba.data(), image->width, image->height, image->width * 4);
    cached.flat = FlatColour(image->rgba.data(), image->width, image->height);
    return cached.texture ? Picture{cached.texture, cached.serial, cached.opaque, cached.flat}
                          : white_;
}

void SceneRenderer::AddPicture(Picture picture, Vec2 centre, Vec2 size, float degrees, Color color,
                               bool flipX, bool flipY, SDL_Rect source) {
    if (!Drawable(picture) || !Finite(centre) || !Finite(size) || !std::isfinite(degrees)) return;
    if (size.x <= 0 || size.y <= 0) return;
    // Whatever lies wholly off screen is skipped; that also keeps absurd coordinates away from
    // the renderer's integer maths.
    const float reach = std::hypot(size.x, size.y) * 0.5f;
    if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > screenWidth_ ||
        centre.y - reach > screenHeight_)
        return;
    DrawList::Command command;
    command.picture = picture;
    command.source = source;
    command.target = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    // The game turns counter-clockwise on screen; SDL turns clockwise.
    command.degrees = -degrees;
    command.tint = ToSdl(color);
    command.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // A wholly transparent picture (the light look's empty shade) changes no pixel; drawn, it
    // would cost a screen-sized blend and a picture kept ready for it.
    if (EvenAlpha(command) == 0) return;
    list_->Push(command);
}

Vec2 SceneRenderer::UiPictureSize(Runtime& runtime, const SceneObject& object,
                                  const Rect& rect) const {
    const Image& image = *object.image;
    const Vec2 size{rect.Width(), rect.Height()};
    if (image.sliceBorder <= 0 || object.Rotation() != 0) return size;
    const std::optional<Vec2> natural = runtime.Sprites().NaturalSize(image.sprite);
    const NineSlice slice{size, natural.value_or(Vec2{}), image.sliceBorder};
    if (slice.RectBorder() < 1) return size;
    // The picture at the size its corners are drawn: as large as fits the rectangle.
    float fit = std::min(size.x / natural->x, size.y / natural->y);
    // Panels of nearly one size share the largest one's raster, each a screen's worth of
    // pixels otherwise; its corners drawn at most half as large still look smooth.
    if (const auto shared = sharedFits_.find(image.sprite); shared != sharedFits_.end())
        for (const float larger : shared->second)
            if (larger >= fit && larger <= fit * kMostSharedShrink) fit = larger;
    return {natural->x * fit, natural->y * fit};
}

void SceneRenderer::ShareNineSliceRasters(Runtime& runtime, const ObjectList& objects) {
    sharedFits_.clear();
    std::map<std::string, std::vector<float>> fits;
    for (const SceneObject* object : objects) {
        if (object->IsDestroyed() || !object->ui || !object->image ||
            object->image->sliceBorder <= 0 || object->image->backdrop)
            continue;
        const Rect rect = runtime.Ui().ScreenRect(*object);
        if (!Finite(rect.min) || !Finite(rect.max) || rect.Width() <= 0 || rect.Height() <= 0)
            continue;
        // Large ones alone: a small picture's raster costs little.
        const Vec2 size = UiPictureSize(runtime, *object, rect);
        if (size.x * size.y < static_cast<float>(kKeepPreparedPixels)) continue;
        const std::optional<Vec2> natural = runtime.Sprites().NaturalSize(object->image->sprite);
        if (natural && natural->x > 0) fits[object->image->sprite].push_back(size.x / natural->x);
    }
    // Ascending, so that the search in UiPictureSize ends on the largest within reach.
    for (auto& [name, list] : fits) std::sort(list.begin(), list.end());
    sharedFits_ = std::move(fits);
}

void SceneRenderer::AddNineSlice(Runtime& runtime, const SceneObject& object, const Rect& rect,
                                 Color color) {
    const Image& image = *object.image;
    const Vec2 size{rect.Width(), rect.Height()};
    const Vec2 centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
    const std::optional<Vec2> natural = runtime.Sprites().NaturalSize(image.sprite);
    const NineSlice slice{size, natural.value_or(Vec2{}), image.sliceBorder};
    const float border = slice.RectBorder();
    if (border < 1) {
        AddPicture(SpritePicture(runtime, image.sprite, size), centre, size, 0, color, false,
                   false);
        return;
    }
    const Picture picture =
        SpritePicture(runtime, image.sprite, UiPictureSize(runtime, object, rect));
    int width = 0;
    int height = 0;
    if (!PictureSize(picture, width, height) || width < 3 || height < 3) return;
    const float cut = slice.PictureBorder();
    const int cutX =
        std::clamp(static_cast<int>(std::lround(cut * width / natural->x)), 1, (width - 1) / 2);
    const int cutY =
        std::clamp(static_cast<int>(std::lround(cut * height / natural->y)), 1, (height - 1) / 2);
    // Whole pixels on the screen, so neighbouring pieces meet without a seam or an overlap.
    const float xs[4] = {std::round(rect.min.x), std::round(rect.min.x + border),
                         std::round(rect.max.x - border), std::round(rect.max.x)};
    const float ys[4] = {std::round(rect.min.y), std::round(rect.min.y + border),
                         std::round(rect.max.y - border), std::round(rect.max.y)};
    const int us[4] = {0, cutX, width - cutX, width};
    const int vs[4] = {0, cutY, height - cutY, height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float w = xs[column + 1] - xs[column];
            const float h = ys[row + 1] - ys[row];
            if (w <= 0 || h <= 0) continue;
            const SDL_Rect source{us[column], vs[row], us[column + 1] - us[column],
                                  vs[row + 1] - vs[row]};
            AddPicture(picture, {xs[column] + w * 0.5f, ys[row] + h * 0.5f}, {w, h}, 0, color,
                       false, false, source);
        }
    }
}

void SceneRenderer::AddBackdrop(Runtime& runtime, const SceneObject& object) {
    const Rect rect = runtime.Ui().ScreenRect(object);
    if (!Finite(rect.min) || !Finite(rect.max) || rect.Width() <= 0 || rect.Height() <= 0) return;
    // Rasterised at the size it covers, not the next step up: drawn one to one it needs no
    // second, screen-sized copy kept ready beside it.
    const Picture picture =
        SpritePicture(runtime, object.image->sprite, {rect.Width(), rect.Height()}, true);
    int width = 0;
    int height = 0;
    if (!PictureSize(picture, width, height) || width <= 0 || height <= 0) return;
    // Cropped to the rectangle's shape around the middle, so the picture is never stretched.
    const float shape = rect.Width() / rect.Height();
    SDL_Rect source{0, 0, width, height};
    if (static_cast<float>(width) / static_cast<float>(height) > shape) {
        source.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * shape)));
        source.x = (width - source.w) / 2;
    } else {
        source.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / shape)));
        source.y = (height - source.h) / 2;
    }
    const Vec2 centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
    AddPicture(picture, centre, {rect.Width(), rect.Height()}, 0, object.image->color, false, false,
               source);
    // Backdrops come first, before anything else is added.
    list_->backdrops = list_->commands.size();
}

bool SceneRenderer::HidesScreen(Runtime& runtime, const SceneObject& object) {
    const Rect rect = runtime.Ui().ScreenRect(object);
    if (!Finite(rect.min) || !Finite(rect.max) || rect.min.x > 0 || rect.min.y > 0 ||
        rect.max.x < screenWidth_ || rect.max.y < screenHeight_ ||
        ToSdl(object.image->color).a != 255)
        return false;
    // The same raster AddBackdrop draws.
    const Picture picture =
        SpritePicture(runtime, object.image->sprite, {rect.Width(), rect.Height()}, true);
    return Drawable(picture) && (picture.flat ? (*picture.flat & 0xff) == 255 : picture.opaque);
}

void SceneRenderer::AddSprite(Runtime& runtime, const SceneObject& object, float pixelsPerUnit) {
    const SpriteDrawing& sprite = *object.sprite;
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    const Vec2 centre = camera.WorldToScreen(XY(object.Position()), screen);
    const Vec2 size{std::abs(sprite.size.x) * pixelsPerUnit,
                    std::abs(sprite.size.y) * pixelsPerUnit};
    const std::string& name = sprite.PictureAt(object.animation, runtime.Time().now);
    const Picture picture = SpritePicture(runtime, name, size);
    float degrees = object.Rotation();
    const Vec2 velocity = object.HasBody() ? object.Velocity() : Vec2{};
    const bool moving = Finite(velocity) && (velocity.x != 0 || velocity.y != 0);
    // The top of the picture leads: a facing of (-sin a, cos a) along the velocity.
    if (sprite.facesMotion && moving)
        degrees = static_cast<float>(std::atan2(-velocity.x, velocity.y) * 180 / 3.14159265358979);
    const bool flipX = sprite.size.x < 0;
    const bool flipY = sprite.size.y < 0;
    if (sprite.trailCount > 0 && moving && std::isfinite(sprite.trailSeconds)) {
        // Farthest first, so nearer afterimages lie on top; on screen, y runs down.
        const int count = std::min(sprite.trailCount, 16);
        for (int i = count; i >= 1; --i) {
            const float back = sprite.trailSeconds * static_cast<float>(i) / count;
            const float fade = 1 - static_cast<float>(i) / static_cast<float>(count + 1);
            const Vec2 at{centre.x - velocity.x * back * pixelsPerUnit,
                          centre.y + velocity.y * back * pixelsPerUnit};
            Color tint = sprite.color;
            tint.a *= 0.55f * fade;
            const float shrink = 0.45f + 0.55f * fade;
            AddPicture(picture, at, {size.x * shrink, size.y * shrink}, degrees, tint, flipX,
                       flipY);
        }
    }
    AddPicture(picture, centre, size, degrees, sprite.color, flipX, flipY);
}

void SceneRenderer::AddLine(Runtime& runtime, const SceneObject& object) {
    const Line& line = *object.line;
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    const float pixelsPerUnit =
        static_cast<float>(screen.height) / (2 * camera.orthographicHalfHeight);
    const float halfWidth = std::max(0.5f, line.width * pixelsPerUnit * 0.5f);
    if (!std::isfinite(halfWidth)) return;
    const SDL_Color color = ToSdl(line.color);
    std::vector<SDL_Vertex>& vertices = list_->vertices;
    const std::size_t first = vertices.size();
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const Vec2 a = camera.WorldToScreen(XY(line.points[i - 1]), screen);
        const Vec2 b = camera.WorldToScreen(XY(line.points[i]), screen);
        if (!Finite(a) || !Finite(b)) continue;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0 || !std::isfinite(length)) continue;
        // Square ends half a width long close the gaps at the corners of the polyline.
        const Vec2 along{(b.x - a.x) / length * halfWidth, (b.y - a.y) / length * halfWidth};
        const Vec2 across{-along.y, along.x};
        const Vec2 start = a - along;
        const Vec2 end = b + along;
        const Vec2 corners[4] = {start + across, start - across, end - across, end + across};
        bool visible = false;
        for (const Vec2 c : corners)
            visible |= c.x >= 0 && c.y >= 0 && c.x <= screenWidth_ && c.y <= screenHeight_;
        const bool crosses =
            std::min(start.x, end.x) <= screenWidth_ && std::max(start.x, end.x) >= 0 &&
            std::min(start.y, end.y) <= screenHeight_ && std::max(start.y, end.y) >= 0;
        if (!visible && !crosses) continue;
        for (const int corner : {0, 1, 2, 0, 2, 3})
            vertices.push_back({{corners[corner].x, corners[corner].y}, color, {0, 0}});
    }
    if (vertices.size() == first) return;
    DrawList::Command command;
    command.firstVertex = static_cast<int>(first);
    command.vertexCount = static_cast<int>(vertices.size() - first);
    list_->Push(command);
}

void SceneRenderer::AddWorldText(Runtime& runtime, const SceneObject& object) {
    const TextLabel& label = *object.text;
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    const float pixelsPerUnit =
        static_cast<float>(screen.height) / (2 * camera.orthographicHalfHeight);
    const float pixels = label.fontSize * pixelsPerUnit;
    if (!std::isfinite(pixels) || pixels < 1) return;
    const TextCache::Entry* entry =
        texts_.Get(label.text, static_cast<int>(std::lround(std::min(pixels, 1e6f))), label.bold,
                   label.align, 0, label.monospace, label.display);
    if (!entry) return;
    const Vec2 centre = camera.WorldToScreen(XY(object.Position()), screen);
    AddPicture(TextPicture(*entry), centre,
               {static_cast<float>(entry->width), static_cast<float>(entry->height)},
               object.Rotation(), label.color, false, false);
}

void SceneRenderer::AddFocusFrame(const Rect& button, float scale) {
    const float gap = kFocusFrameGap * scale;
    const Rect rect{{button.min.x - gap, button.min.y - gap},
                    {button.max.x + gap, button.max.y + gap}};
    const float w = std::max(2.0f, kFocusFrameWidth * scale);
    const float width = rect.Width() + 2 * w;
    const float height = rect.Height() + 2 * w;
    const float midX = (rect.min.x + rect.max.x) * 0.5f;
    const float midY = (rect.min.y + rect.max.y) * 0.5f;
    AddPicture(white_, {midX, rect.min.y - w * 0.5f}, {width, w}, 0, kFocusFrame, false, false);
    AddPicture(white_, {midX, rect.max.y + w * 0.5f}, {width, w}, 0, kFocusFrame, false, false);
    AddPicture(white_, {rect.min.x - w * 0.5f, midY}, {w, height}, 0, kFocusFrame, false, false);
    AddPicture(white_, {rect.max.x + w * 0.5f, midY}, {w, height}, 0, kFocusFrame, false, false);
}

void SceneRenderer::AddUi(Runtime& runtime, const SceneObject& object, const SceneObject* pressed) {
    const Rect rect = runtime.Ui().ScreenRect(object);
    if (!Finite(rect.min) || !Finite(rect.max) || rect.Width() <= 0 || rect.Height() <= 0) return;
    const Vec2 centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
    const Vec2 size{rect.Width(), rect.Height()};
    const float degrees = object.Rotation();

    if (object.image) {
        Color color = object.image->color;
        if (object.button && !object.button->interactable) {
            color = Shade(color, kPressedShade);
            color.a *= kDisabledAlpha;
        } else if (Within(object, pressed) ||
                   (object.touchButton &&
                    runtime.Controls().Held(object.touchButton->virtualButton))) {
            color = Shade(color, kPressedShade);
        }
        if (object.image->sliceBorder > 0 && degrees == 0)
            AddNineSlice(runtime, object, rect, color);
        else
            AddPicture(SpritePicture(runtime, object.image->sprite, size), centre, size, degrees,
                       color, false, false);
    }
    // Right after the button's own picture, so whatever lies on top of the button covers its
    // frame as well.
    if (&object == focused_) AddFocusFrame(rect, runtime.Ui().Scale());
    if (object.slider) {
        const Slider& slider = *object.slider;
        AddPicture(white_, centre, size, degrees, kSliderTrack, false, false);
        const float span = slider.maxValue - slider.minValue;
        float fraction = span > 0 ? (slider.value - slider.minValue) / span : 0;
        fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0;
        if (fraction > 0) {
            const Vec2 fillSize{size.x * fraction, size.y};
            AddPicture(white_, {rect.min.x + fillSize.x * 0.5f, centre.y}, fillSize, degrees,
                       slider.fill, false, false);
        }
    }
    if (object.text) {
        const TextLabel& label = *object.text;
        const int pixelSize = UiPixelSize(runtime, label);
        if (pixelSize == 0) return;
        if (label.columnMark != '\0') {
            // Two single-line columns, each from its own left edge.
            const auto [head, tail] = SplitColumnViews(label.text, label.columnMark);
            const float columnX = label.columnAt * runtime.Ui().Scale();
            const std::pair<std::string_view, float> parts[] = {{head, 0}, {tail, columnX}};
            for (const auto& [part, left] : parts) {
                const TextCache::Entry* entry =
                    texts_.Get(part, pixelSize, label.bold, TextAlign::Left, 0, label.monospace,
                               label.display);
                if (!entry) continue;
                const Vec2 partSize{static_cast<float>(entry->width),
                                    static_cast<float>(entry->height)};
                AddPicture(TextPicture(*entry), {rect.min.x + left + partSize.x * 0.5f, centre.y},
                           partSize, degrees, label.color, false, false);
            }
            return;
        }
        const TextCache::Entry* entry =
            texts_.Get(label.text, pixelSize, label.bold, label.align, static_cast<int>(size.x),
                       label.monospace, label.display);
        if (!entry) return;
        const Vec2 textSize{static_cast<float>(entry->width), static_cast<float>(entry->height)};
        float x = centre.x;
        if (label.align == TextAlign::Left) x = rect.min.x + textSize.x * 0.5f;
        if (label.align == TextAlign::Right) x = rect.max.x - textSize.x * 0.5f;
        AddPicture(TextPicture(*entry), {x, centre.y}, textSize, degrees, label.color, false,
                   false);
    }
}

int SceneRenderer::UiPixelSize(Runtime& runtime, const TextLabel& label) {
    const float pixels = runtime.Ui().FontSize(label) * runtime.Ui().Scale();
    if (!std::isfinite(pixels) || pixels < 1) return 0;
    return static_cast<int>(std::lround(std::min(pixels, 1e6f)));
}

void SceneRenderer::WarmVector(Runtime& runtime, const std::string& name, Vec2 pixels, bool exact,
                               bool soon) {
    const VectorImage* vector = runtime.Sprites().FindVector(name);
    if (!vector || !Finite(pixels) || pixels.x <= 0 || pixels.y <= 0) return;
    const int side = VectorSide(*vector, pixels, exact);
    std::vector<VectorTexture>& sizes = vectors_[name];
    for (VectorTexture& cached : sizes) {
        if (cached.side != side || cached.version != vector->version) continue;
        cached.kept = true;
        return;
    }
    if (!worker_) worker_ = std::make_unique<RasterWorker>();
    VectorTexture queued{vector->version, side, nullptr, frames_, NextTextureSerial()};
    queued.ticket = worker_->Queue(std::make_shared<const std::string>(vector->svg), side);
    queued.kept = true;
    queued.soon = soon;
    sizes.push_back(queued);
}

void SceneRenderer::QueueScene(Runtime& runtime) {
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    const bool cameraUsable =
        std::isfinite(camera.orthographicHalfHeight) && camera.orthographicHalfHeight > 0;
    const float pixelsPerUnit =
        cameraUsable ? static_cast<float>(screen.height) / (2 * camera.orthographicHalfHeight) : 0;
    const ObjectList objects = runtime.ObjectsInHierarchyOrder();
    ShareNineSliceRasters(runtime, objects);
    // Of the backdrops only the top-most one showing is made ready: it most likely hides the
    // rest, and each is a screen-sized raster (the other look's is made when it is chosen).
    const SceneObject* topBackdrop = nullptr;
    for (const SceneObject* object : objects)
        if (!object->IsDestroyed() && object->ActiveInHierarchy() && object->ui && object->image &&
            object->image->backdrop)
            topBackdrop = object;
    // What shows now first, then the hidden panels: the worker takes them in order.
    for (const bool shown : {true, false}) {
        for (const SceneObject* object : objects) {
            if (object->IsDestroyed() || object->ActiveInHierarchy() != shown) continue;
            if (!object->ui) {
                if (object->sprite && cameraUsable) {
                    const SpriteDrawing& sprite = *object->sprite;
                    const Vec2 pixels{std::abs(sprite.size.x) * pixelsPerUnit,
                                      std::abs(sprite.size.y) * pixelsPerUnit};
                    WarmVector(runtime, sprite.PictureAt(object->animation, runtime.Time().now),
                               pixels, false, shown);
                    // A hero's walk: its first step would otherwise rasterise each pose.
                    if (!sprite.poseFlag.empty())
                        for (const std::string& pose : sprite.poses)
                            WarmVector(runtime, pose, pixels, false, false);
                }
                if (object->text && cameraUsable) {
                    const TextLabel& label = *object->text;
                    const float pixels = label.fontSize * pixelsPerUnit;
                    if (std::isfinite(pixels) && pixels >= 1)
                        texts_.Warm(
                            label.text, static_cast<int>(std::lround(std::min(pixels, 1e6f))),
                            label.bold, label.align, 0, label.monospace, label.display, shown);
                }
                continue;
            }
            const Rect rect = runtime.Ui().ScreenRect(*object);
            if (!Finite(rect.min) || !Finite(rect.max) || rect.Width() <= 0 || rect.Height() <= 0)
                continue;
            if (object->image) {
                const bool backdrop = object->image->backdrop;
                if (!backdrop)
                    WarmVector(runtime, object->image->sprite,
                               UiPictureSize(runtime, *object, rect), false, shown);
                else if (object == topBackdrop)
                    WarmVector(runtime, object->image->sprite, {rect.Width(), rect.Height()}, true,
                               shown);
            }
            if (!object->text) continue;
            const TextLabel& label = *object->text;
            const int pixelSize = UiPixelSize(runtime, label);
            if (pixelSize == 0) continue;
            if (label.columnMark != '\0') {
                const auto [head, tail] = SplitColumnViews(label.text, label.columnMark);
                for (const std::string_view part : {head, tail})
                    texts_.Warm(part, pixelSize, label.bold, TextAlign::Left, 0, label.monospace,
                                label.display, shown);
            } else {
                texts_.Warm(label.text, pixelSize, label.bold, label.align,
                            static_cast<int>(rect.Width()), label.monospace, label.display, shown);
            }
        }
    }
}

void SceneRenderer::Rehearse(Runtime& runtime, bool shown) {
    if (!prepare_) return;
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    screenWidth_ = static_cast<float>(screen.width);
    screenHeight_ = static_cast<float>(screen.height);
    const bool cameraUsable =
        std::isfinite(camera.orthographicHalfHeight) && camera.orthographicHalfHeight > 0;
    const float pixelsPerUnit =
        cameraUsable ? screenHeight_ / (2 * camera.orthographicHalfHeight) : 0;
    // Written into a list of its own, as the frame would write it (no button held or
    // focused), and never drawn.
    rehearsal_->Clear();
    std::swap(list_, rehearsal_);
    const SceneObject* focused = std::exchange(focused_, nullptr);
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
        if (object->IsDestroyed() || object->ActiveInHierarchy() != shown) continue;
        // Drawn one to one, never copied.
        if (object->ui && object->image && object->image->backdrop) continue;
        if (object->ui)
            AddUi(runtime, *object, nullptr);
        else if (object->sprite && cameraUsable)
            AddSprite(runtime, *object, pixelsPerUnit);
    }
    for (const DrawCommand& c : list_->commands) {
        int width = 0;
        int height = 0;
        // A copy near the screen's size (a panel's shade) costs a screen's worth of memory for
        // as long as the scene lasts: made when it first shows, as before.
        if (!PreparedSize(c, width, height) || CopyIsEnough(c, width, height) ||
            static_cast<float>(width) * static_cast<float>(height) >
                kLargestWarmCopy * screenWidth_ * screenHeight_) {
            drawnAsIs_.Insert(c.picture.serial);
            continue;
        }
        // What shows now is drawn every frame, pressed and focused too: its raster stays.
        (shown ? drawnAsIs_ : copiedOnly_).Insert(c.picture.serial);
        if (const auto it = prepared_.find(PreparedKeyOf(c, width, height)); it != prepared_.end())
            it->second.kept = true;
        else
            warmPrepared_.push_back({c, width, height, shown});
    }
    std::swap(list_, rehearsal_);
    focused_ = focused;
}

bool SceneRenderer::Alive(const Picture& picture) const {
    if (picture.serial == white_.serial) return true;
    for (const auto& [name, sprite] : sprites_)
        if (sprite.serial == picture.serial) return sprite.texture == picture.texture;
    for (const auto& [name, sizes] : vectors_)
        for (const VectorTexture& cached : sizes)
            if (cached.serial == picture.serial)
                return cached.released || cached.texture == picture.texture;
    return texts_.Holds(picture.serial, picture.texture);
}

std::size_t SceneRenderer::RastersKept() const {
    std::size_t count = 0;
    for (const auto& [name, sizes] : vectors_) count += sizes.size();
    return count;
}

bool SceneRenderer::PictureSize(const Picture& picture, int& width, int& height) {
    if (picture.released) {
        width = picture.width;
        height = picture.height;
        return true;
    }
    return picture.texture &&
           SDL_QueryTexture(picture.texture, nullptr, nullptr, &width, &height) == 0;
}

SceneRenderer::Picture SceneRenderer::TextPicture(const TextCache::Entry& entry) {
    return {entry.texture, entry.serial, false, {}, entry.released, entry.width, entry.height};
}

SDL_Texture* SceneRenderer::Restored(const Picture& picture) {
    if (!picture.released) return picture.texture;
    for (auto& [name, sizes] : vectors_)
        for (VectorTexture& cached : sizes) {
            if (cached.serial != picture.serial) continue;
            if (!cached.released) return cached.texture;
            const VectorImage* vector = runtime_ ? runtime_->Sprites().FindVector(name) : nullptr;
            if (!vector || vector->version != cached.version) return nullptr;
            cached.released = false;
            ++rastersMadeAtOnce_;
            Upload(*runtime_, name, cached, VectorRaster::Draw(vector->svg, cached.side, false));
            return cached.texture;
        }
    ++rastersMadeAtOnce_;
    return texts_.Restore(picture.serial);
}

void SceneRenderer::ReleaseIfCopied(std::uint64_t serial) {
    if (!copiedOnly_.Contains(serial) || drawnAsIs_.Contains(serial)) return;
    // Its last copy first: the raster goes as soon as nothing made ahead needs it, so the
    // hidden panels' rasters and their copies are never all there at once.
    for (std::size_t i = warmNext_; i < warmPrepared_.size(); ++i)
        if (warmPrepared_[i].command.picture.serial == serial) return;
    for (auto& [name, sizes] : vectors_)
        for (VectorTexture& cached : sizes) {
            if (cached.serial != serial) continue;
            if (!cached.kept || !cached.texture || cached.ticket != 0) return;
            SDL_DestroyTexture(cached.texture);
            cached.texture = nullptr;
            cached.released = true;
            ++picturesReleased_;
            return;
        }
    if (texts_.Release(serial)) ++picturesReleased_;
}

void SceneRenderer::ForgetWarm(bool sceneChanged) {
    warmPrepared_.clear();
    warmNext_ = 0;
    rehearsed_[0] = rehearsed_[1] = false;
    copiedOnly_.Clear();
    drawnAsIs_.Clear();
    for (auto& [key, prepared] : prepared_) prepared.kept = false;
    if (worker_) worker_->Clear();
    for (auto it = vectors_.begin(); it != vectors_.end();) {
        std::erase_if(it->second, [&](VectorTexture& cached) {
            cached.kept = false;
            // The last scene's large rasters go before the next scene's arrive.
            const bool drop = cached.ticket != 0 ||
                              (sceneChanged && cached.side * cached.side > kKeepPreparedPixels);
            if (drop && cached.texture) SDL_DestroyTexture(cached.texture);
            return drop;
        });
        it = it->second.empty() ? vectors_.erase(it) : std::next(it);
    }
    if (!sceneChanged) return;
    texts_.ForgetWarm();
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        if (std::get<2>(it->first) * std::get<3>(it->first) <= kKeepPreparedPixels) {
            ++it;
            continue;
        }
        Drop(it->second);
        it = prepared_.erase(it);
    }
}

bool SceneRenderer::Warm(Runtime& runtime) {
    const Screen& screen = runtime.ScreenSize();
    const bool sceneChanged = runtime.ScenesLoaded() != warmedLoads_;
    if (sceneChanged || screen.width != warmedScreen_.width ||
        screen.height != warmedScreen_.height) {
        ForgetWarm(sceneChanged);
        warmedLoads_ = runtime.ScenesLoaded();
        warmedScreen_ = screen;
        // Before the first frame of all there is nothing on screen to keep showing.
        heldFrames_ = sceneChanged && drawnValid_ ? 0 : kMostHeldFrames;
        QueueScene(runtime);
    }
    const auto deadline = std::chrono::steady_clock::now() + kWarmBudget;
    bool soon = false;
    if (worker_) {
        RasterWorker::Finished finished;
        while (std::chrono::steady_clock::now() < deadline && worker_->TakeFinished(finished)) {
            VectorTexture* owner = nullptr;
            const std::string* name = nullptr;
            for (auto& [sprite, sizes] : vectors_)
                for (VectorTexture& cached : sizes)
                    if (cached.ticket == finished.ticket) {
                        owner = &cached;
                        name = &sprite;
                    }
            // Nobody waits for it any more (its scene is gone): dropped.
            if (!owner) continue;
            owner->ticket = 0;
            Upload(runtime, *name, *owner, std::move(finished.raster));
        }
        for (const auto& [sprite, sizes] : vectors_)
            for (const VectorTexture& cached : sizes) soon = soon || (cached.ticket && cached.soon);
    }
    texts_.WarmSome(deadline);
    soon = soon || texts_.Warming(true);
    // Once the pictures and texts are there, the copies kept ready at their drawn size and
    // colour: what shows first, then the hidden panels.
    if (!soon && !rehearsed_[0]) {
        rehearsed_[0] = true;
        Rehearse(runtime, true);
    }
    if (!rehearsed_[1] && rehearsed_[0] && !texts_.Warming(false) &&
        !(worker_ && worker_->Busy())) {
        rehearsed_[1] = true;
        Rehearse(runtime, false);
    }
    while (warmNext_ < warmPrepared_.size() && std::chrono::steady_clock::now() < deadline) {
        const WarmCopy& job = warmPrepared_[warmNext_++];
        // Its picture may have gone since (a label that changed): nothing to make.
        if (!Alive(job.command.picture)) continue;
        const PreparedKey key = PreparedKeyOf(job.command, job.width, job.height);
        if (prepared_.find(key) == prepared_.end() &&
            !MakePrepared(job.command, job.width, job.height, key))
            continue;
        prepared_[key].kept = true;
        ReleaseIfCopied(job.command.picture.serial);
    }
    soon = soon || (warmNext_ < warmPrepared_.size() && warmPrepared_[warmNext_].soon);
    // The last frame stays on screen while what the new scene shows at once is on its way.
    if (heldFrames_ >= kMostHeldFrames || !soon) {
        heldFrames_ = kMostHeldFrames;
        return false;
    }
    ++heldFrames_;
    return true;
}

void SceneRenderer::Prepare(Runtime& runtime, const SceneObject* pressed) {
    const Screen& screen = runtime.ScreenSize();
    screenWidth_ = static_cast<float>(screen.width);
    screenHeight_ = static_cast<float>(screen.height);
    const Camera& camera = runtime.MainCamera();
    list_->Clear();
    list_->background = ToSdl(camera.background);
    list_->background.a = 255;
    if (screen.width != list_->screen.width || screen.height != list_->screen.height)
        resizedAt_ = frames_;
    list_->screen = screen;

    const ObjectList objects = runtime.ObjectsInHierarchyOrder();
    enum Kind { kSprite, kLine, kText };
    std::vector<WorldItem>& world = world_;
    std::vector<const SceneObject*>& ui = ui_;
    world.clear();
    ui.clear();
    std::vector<const SceneObject*>& backdrops = backdrops_;
    backdrops.clear();
    for (const SceneObject* object : objects) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        if (object->ui && object->image && object->image->backdrop) {
            backdrops.push_back(object);
            continue;
        }
        if (object->ui) {
            ui.push_back(object);
            continue;
        }
        if (object->sprite) world.push_back({object->sprite->order, kSprite, object, 0});
        if (object->line) world.push_back({object->line->order, kLine, object, 0});
        // A world label sits on its object's sprite, or at order 0 without one.
        if (object->text)
            world.push_back({object->sprite ? object->sprite->order : 0, kText, object, 0});
    }
    // Backdrops under one that hides the whole screen (the obstacle arena's scenery over the
    // floor) are neither drawn nor rasterised: each costs a screen-sized raster.
    std::size_t firstBackdrop = backdrops.size();
    while (firstBackdrop > 0 && !HidesScreen(runtime, *backdrops[firstBackdrop - 1]))
        --firstBackdrop;
    if (firstBackdrop > 0) --firstBackdrop;
    for (std::size_t i = firstBackdrop; i < backdrops.size(); ++i)
        AddBackdrop(runtime, *backdrops[i]);

    const bool cameraUsable =
        std::isfinite(camera.orthographicHalfHeight) && camera.orthographicHalfHeight > 0;
    if (cameraUsable) {
        // Stable: equal orders keep hierarchy order, and an object's label follows its sprite.
        // Gathered in hierarchy order; ties keep it. (std::stable_sort would take a buffer
        // from the heap every frame.)
        for (std::size_t i = 0; i < world.size(); ++i) world[i].index = static_cast<int>(i);
        std::sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.order != b.order ? a.order < b.order : a.index < b.index;
        });
        const float pixelsPerUnit = screenHeight_ / (2 * camera.orthographicHalfHeight);
        for (const WorldItem& item : world) {
            const SceneObject& object = *item.object;
            if (item.kind == kLine) {
                AddLine(runtime, object);
            } else if (item.kind == kText) {
                AddWorldText(runtime, object);
            } else {
                AddSprite(runtime, object, pixelsPerUnit);
            }
        }
    }
    focused_ = runtime.Ui().Focused();
    for (const SceneObject* object : ui) AddUi(runtime, *object, pressed);
    texts_.EndFrame();
    ++frames_;
    DropStaleRasters();
    digest_ = list_->Digest();
}

std::optional<Uint8> SceneRenderer::EvenAlpha(const DrawCommand& c) {
    // A turned picture has empty corners.
    if (c.degrees != 0) return std::nullopt;
    if (c.picture.flat) return static_cast<Uint8>((*c.picture.flat & 0xff) * c.tint.a / 255);
    if (c.picture.opaque) return c.tint.a;
    return std::nullopt;
}

SceneRenderer::PreparedKey SceneRenderer::PreparedKeyOf(const DrawCommand& c, int width,
                                                        int height) {
    // An even picture is kept opaque and given its alpha as it is drawn, so a fade reuses it.
    const bool even = EvenAlpha(c).has_value();
    const std::uint32_t tint = static_cast<std::uint32_t>(c.tint.r) << 24 |
                               static_cast<std::uint32_t>(c.tint.g) << 16 |
                               static_cast<std::uint32_t>(c.tint.b) << 8 | (even ? 255u : c.tint.a);
    return {c.picture.serial, tint,       width,      height,    c.flip | (even ? 0x100 : 0),
            c.source.x,       c.source.y, c.source.w, c.source.h};
}

bool SceneRenderer::CopyIsEnough(const DrawCommand& c, int width, int height) {
    int pictureWidth = 0;
    int pictureHeight = 0;
    PictureSize(c.picture, pictureWidth, pictureHeight);
    const bool even = EvenAlpha(c).has_value();
    const bool white =
        c.tint.r == 255 && c.tint.g == 255 && c.tint.b == 255 && (c.tint.a == 255 || even);
    // Drawn one to one it is only copied or blended, as fast as from a copy of its own.
    const int sourceWidth = c.source.w == 0 ? pictureWidth : c.source.w;
    const int sourceHeight = c.source.w == 0 ? pictureHeight : c.source.h;
    return white && c.flip == 0 && width == sourceWidth && height == sourceHeight;
}

SceneRenderer::PreparedTexture* SceneRenderer::Prepared(const DrawCommand& c, int width,
                                                        int height) {
    if (CopyIsEnough(c, width, height)) return nullptr;
    const PreparedKey key = PreparedKeyOf(c, width, height);
    if (const auto it = prepared_.find(key); it != prepared_.end()) {
        it->second.used = submitted_;
        return &it->second;
    }
    const auto contains = [&](const std::vector<PreparedKey>& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    // Drawn as it is on this frame already: the same way again, so a frame drawn in parts
    // matches itself.
    if (contains(drawnAsItIs_)) return nullptr;
    // New at this size and colour while the last frame showed it otherwise, and not held still
    // since: it is changing (growing in, fading, a pressed button). Drawn as it is until it
    // holds still for a frame, unless only part of it is redrawn: SDL scales a cut picture
    // slightly differently. (A picture not shown at all before is made ready at once: it most
    // likely stays.)
    if (!contains(drawnAsItIsBefore_)) {
        // Drawn as it is last frame at another size or colour: still changing.
        bool changing = std::any_of(
            drawnAsItIsBefore_.begin(), drawnAsItIsBefore_.end(),
            [&](const PreparedKey& drawn) { return std::get<0>(drawn) == c.picture.serial; });
        for (auto same = prepared_.lower_bound({c.picture.serial, 0, 0, 0, 0, 0, 0, 0, 0});
             same != prepared_.end() && std::get<0>(same->first) == c.picture.serial; ++same)
            changing = changing ||
                       (same->second.since < submitted_ && same->second.used >= submitted_ - 1);
        if (changing && !Clipped(c)) {
            drawnAsItIs_.push_back(key);
            return nullptr;
        }
    }
    return MakePrepared(c, width, height, key);
}

SceneRenderer::PreparedTexture* SceneRenderer::MakePrepared(const DrawCommand& c, int width,
                                                            int height, const PreparedKey& key) {
    SDL_Texture* source = Restored(c.picture);
    if (!source) return nullptr;
    const bool even = EvenAlpha(c).has_value();
    // Without an alpha channel an even picture is blended at one alpha for all its pixels,
    // about three times as fast as pixel by pixel.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, even ? kOpaqueFormat : kTextureFormat,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    // Copied, not blended, so the picture keeps its own transparency for the blend onto the
    // screen later.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(source, even ? 255 : c.tint.a);
    // A one-colour picture (a panel's shade) stretched over a large copy costs SDL's scaled
    // copy for every pixel, most of the frame a panel opens on: its one pixel is made by the
    // same copy and then filled in.
    const bool flat = c.picture.flat && width * height > 1;
    SDL_Texture* onePixel =
        flat ? SDL_CreateTexture(renderer_, even ? kOpaqueFormat : kTextureFormat,
                                 SDL_TEXTUREACCESS_TARGET, 1, 1)
             : nullptr;
    bool drawn = SDL_SetRenderTarget(renderer_, onePixel ? onePixel : texture) == 0 &&
                 SDL_RenderCopyEx(renderer_, source, c.Source(), nullptr, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip)) == 0;
    if (onePixel) {
        drawn = drawn && FillFromPixel(texture, even ? kOpaqueFormat : kTextureFormat);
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
    PreparedTexture& made = prepared_[key];
    if (made.texture) SDL_DestroyTexture(made.texture);
    made = {texture, submitted_, submitted_, false, {}};
    return &made;
}

void SceneRenderer::Drop(PreparedTexture& prepared) {
    SDL_DestroyTexture(prepared.texture);
    prepared.texture = nullptr;
    // Turned pictures come and go (a walk's two frames); a few buffers for their pixels stay,
    // so the next one allocates nothing, and no more, so memory stays flat.
    if (prepared.turnable.pixels.capacity() > 0 && spareTurnBuffers_.size() < kSpareTurnBuffers)
        spareTurnBuffers_.push_back(std::move(prepared.turnable.pixels));
}

SDL_Surface* SceneRenderer::FrameSurface() const {
    if (!prepare_) return nullptr;
    SDL_Surface* frame = ownFrame_;
    // The software renderer of a window draws into the window's surface.
    if (!frame)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
            frame = SDL_GetWindowSurface(window);
    return frame && TurnableFrame(*frame) ? frame : nullptr;
}

bool SceneRenderer::DrawTurned(PreparedTexture& prepared, const SDL_Rect& at, float degrees) {
    // SDL turns by quarter turns exactly, pixel for pixel, and fast.
    if (!frame_ || std::fmod(degrees, 90.0f) == 0) return false;
    if (prepared.turnable.Empty()) {
        // Once per picture: a texture SDL can draw into has no pixels of its own to read.
        if (!spareTurnBuffers_.empty()) {
            prepared.turnable.pixels = std::move(spareTurnBuffers_.back());
            spareTurnBuffers_.pop_back();
        }
        prepared.turnable.Reset(at.w, at.h);
        const bool read =
            SDL_SetRenderTarget(renderer_, prepared.texture) == 0 &&
            SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat,
                                 prepared.turnable.pixels.data(), prepared.turnable.Pitch()) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        if (!read) {
            prepared.turnable = {};
            return false;
        }
    }
    // Whatever SDL still holds queued lies under this picture.
    SDL_RenderFlush(renderer_);
    const SDL_Rect whole{0, 0, frame_->w, frame_->h};
    const bool lock = SDL_MUSTLOCK(frame_);
    if (lock && SDL_LockSurface(frame_) != 0) return false;
    BlendTurned(prepared.turnable, *frame_, at, degrees, clip_ ? *clip_ : whole);
    if (lock) SDL_UnlockSurface(frame_);
    return true;
}

bool SceneRenderer::FillFromPixel(SDL_Texture* texture, Uint32 format) {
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

bool SceneRenderer::PreparedSize(const DrawCommand& c, int& width, int& height) const {
    // Whole pixels cut the way SDL's software renderer cuts them, so nothing moves.
    width = static_cast<int>(c.target.w);
    height = static_cast<int>(c.target.h);
    return prepare_ && Drawable(c.picture) && width > 0 && height > 0 &&
           width * height <= kMaxPreparedPixels;
}

void SceneRenderer::Issue(const DrawCommand& c) {
    const DrawList& list = *list_;
    if (!Drawable(c.picture)) {
        SDL_RenderGeometry(renderer_, nullptr, list.vertices.data() + c.firstVertex, c.vertexCount,
                           nullptr, 0);
        return;
    }
    // What covers its rectangle completely is copied: blending every pixel of a full-screen
    // backdrop costs several times as much, for the same picture.
    const std::optional<Uint8> even = EvenAlpha(c);
    const bool covers = even == 255;
    if (prepare_ && covers && c.picture.flat) {
        // An opaque plain rectangle is filled, not stretched out of a picture.
        const std::uint32_t flat = *c.picture.flat;
        const auto channel = [&](int shift, Uint8 tint) {
            return static_cast<Uint8>(((flat >> shift) & 0xff) * tint / 255);
        };
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, channel(24, c.tint.r), channel(16, c.tint.g),
                               channel(8, c.tint.b), 255);
        SDL_RenderFillRectF(renderer_, &c.target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    const SDL_BlendMode blend = covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // SDL's software renderer scales and tints every picture on every frame, most of what a
    // frame costs it; a picture kept ready at its size and colour is only blended (and turned,
    // for one that turns: every angle would need a picture of its own).
    int width = 0;
    int height = 0;
    if (PreparedTexture* prepared =
            PreparedSize(c, width, height) ? Prepared(c, width, height) : nullptr) {
        const SDL_Rect at{static_cast<int>(c.target.x), static_cast<int>(c.target.y), width,
                          height};
        // SDL turns a picture smoothly by making a turned copy on every call, several times
        // the cost of blending it.
        if (c.degrees != 0 && DrawTurned(*prepared, at, c.degrees)) return;
        SDL_Texture* ready = prepared->texture;
        SDL_SetTextureBlendMode(ready, blend);
        SDL_SetTextureAlphaMod(ready, even.value_or(255));
        if (c.degrees == 0)
            SDL_RenderCopy(renderer_, ready, nullptr, &at);
        else
            SDL_RenderCopyEx(renderer_, ready, nullptr, &at, c.degrees, nullptr, SDL_FLIP_NONE);
        return;
    }
    SDL_Texture* texture = Restored(c.picture);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(texture, c.tint.a);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_RenderCopyExF(renderer_, texture, c.Source(), &c.target, c.degrees, nullptr,
                      static_cast<SDL_RendererFlip>(c.flip));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

bool SceneRenderer::Clipped(const DrawCommand& c) const {
    if (!clip_) return false;
    const SDL_FRect& t = c.target;
    return t.x < static_cast<float>(clip_->x) || t.y < static_cast<float>(clip_->y) ||
           t.x + t.w > static_cast<float>(clip_->x + clip_->w) ||
           t.y + t.h > static_cast<float>(clip_->y + clip_->h);
}

void SceneRenderer::Submit(bool onlyWhatChanged) {
    ++submitted_;
    // Both keep their room: a frame records what it drew as it is without allocating.
    std::swap(drawnAsItIsBefore_, drawnAsItIs_);
    drawnAsItIs_.clear();
    const DrawList& list = *list_;
    const DrawList& before = *drawnList_;
    partial_ = false;
    frame_ = FrameSurface();
    // Only SDL's software renderer keeps the last frame in the back buffer to build on.
    if (onlyWhatChanged && prepare_ && drawnValid_ && before.screen.width == list.screen.width &&
        before.screen.height == list.screen.height &&
        std::memcmp(&before.background, &list.background, sizeof(SDL_Color)) == 0)
        partial_ = ChangedArea(before.items, list.items, list.screen.width, list.screen.height,
                               change_, changeScratch_);
    const std::size_t composed = ComposedBackdrops();
    SDL_SetRenderDrawColor(renderer_, list.background.r, list.background.g, list.background.b,
                           list.background.a);
    if (!partial_) {
        // The composed backdrops cover the whole screen.
        if (composed > 0)
            SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
        else
            SDL_RenderClear(renderer_);
        for (std::size_t i = composed; i < list.commands.size(); ++i) Issue(list.commands[i]);
    } else {
        for (const SDL_Rect& rect : change_) {
            clip_ = &rect;
            SDL_RenderSetClipRect(renderer_, &rect);
            if (composed > 0)
                SDL_RenderCopy(renderer_, backdrop_, &rect, &rect);
            else
                SDL_RenderFillRect(renderer_, &rect);
            for (std::size_t i = composed; i < list.commands.size(); ++i) {
                if (!SDL_HasIntersection(&list.items[i].bounds, &rect)) continue;
                Issue(list.commands[i]);
                // Making a picture ready draws into it, which may leave the clip behind.
                SDL_RenderSetClipRect(renderer_, &rect);
            }
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = nullptr;
    }

    // Pictures this frame shows stay ready, drawn or not.
    for (const DrawCommand& c : list.commands) {
        int width = 0;
        int height = 0;
        if (!PreparedSize(c, width, height)) continue;
        if (const auto it = prepared_.find(PreparedKeyOf(c, width, height)); it != prepared_.end())
            it->second.used = submitted_;
    }
    // Pictures gone for a moment (a label hidden, a blink) find theirs still ready.
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        const int pixels = std::get<2>(it->first) * std::get<3>(it->first);
        if (it->second.used == submitted_ || it->second.kept ||
            (submitted_ - it->second.used <= kKeepPreparedFrames &&
             pixels <= kKeepPreparedPixels)) {
            ++it;
            continue;
        }
        Drop(it->second);
        it = prepared_.erase(it);
    }
    frame_ = nullptr;
    drawn_ = digest_;
    drawnValid_ = true;
    std::swap(list_, drawnList_);
}

std::size_t SceneRenderer::ComposedBackdrops() {
    const DrawList& list = *list_;
    const std::size_t count = list.backdrops;
    // One backdrop alone is drawn as fast from its own raster; composing pays when shades lie
    // over it (the dark look's), each a blend of the whole screen. The first must hide the
    // background, filling the screen with opaque pixels.
    bool worth = prepare_ && count >= 2;
    if (worth) {
        const DrawCommand& first = list.commands[0];
        worth = EvenAlpha(first) == 255 && first.target.x <= 0 && first.target.y <= 0 &&
                first.target.x + first.target.w >= static_cast<float>(list.screen.width) &&
                first.target.y + first.target.h >= static_cast<float>(list.screen.height);
    }
    if (!worth) {
        if (backdrop_) SDL_DestroyTexture(backdrop_);
        backdrop_ = nullptr;
        return 0;
    }
    Digester digest;
    digest.Add(list.screen.width);
    digest.Add(list.screen.height);
    for (std::size_t i = 0; i < count; ++i) digest.Add(list.items[i].hash);
    if (backdrop_ && backdropDigest_ == digest.Value()) return count;
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    // In the frame's own layout, so that it is copied row by row.
    const Uint32 format = frame_ ? frame_->format->format : kOpaqueFormat;
    backdrop_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, list.screen.width,
                                  list.screen.height);
    bool drawn = backdrop_ && SDL_SetRenderTarget(renderer_, backdrop_) == 0;
    // Straight from their pictures: a shade made ready at the screen's size would be another
    // picture as large as this one.
    for (std::size_t i = 0; drawn && i < count; ++i) {
        const DrawCommand& c = list.commands[i];
        SDL_Texture* texture = Restored(c.picture);
        if (!texture) {
            drawn = false;
            break;
        }
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_SetTextureBlendMode(texture, i == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        drawn = SDL_RenderCopyF(renderer_, texture, c.Source(), &c.target) == 0;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!drawn) {
        if (backdrop_) SDL_DestroyTexture(backdrop_);
        backdrop_ = nullptr;
        return 0;
    }
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    backdropDigest_ = digest.Value();
    return count;
}

void SceneRenderer::Draw(Runtime& runtime, const SceneObject* pressed) {
    // Drawn whole and complete: whatever is not ready yet is made at once.
    runtime_ = &runtime;
    Warm(runtime);
    Prepare(runtime, pressed);
    Submit(false);
    runtime_ = nullptr;
}

bool SceneRenderer::DrawIfChanged(Runtime& runtime, const SceneObject* pressed) {
    runtime_ = &runtime;
    const bool drawn = [&] {
        if (Warm(runtime)) return false;
        Prepare(runtime, pressed);
        if (drawnValid_ && digest_ == drawn_) return false;
        Submit(true);
        return true;
    }();
    runtime_ = nullptr;
    return drawn;
}

}  // namespace sb
