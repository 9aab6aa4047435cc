#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/text_cache.h"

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

void SetTint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const std::uint8_t* rgba) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextCache& texts)
    : renderer_(renderer), texts_(texts) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(renderer_, 1, 1, white);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, sprite] : sprites_)
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    for (auto& [name, sizes] : vectors_)
        for (const VectorTexture& cached : sizes)
            if (cached.texture) SDL_DestroyTexture(cached.texture);
    if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* SceneRenderer::VectorPicture(Runtime& runtime, const std::string& name, Vec2 pixels) {
    const VectorImage& vector = *runtime.Sprites().FindVector(name);
    const float naturalLong =
        static_cast<float>(std::max(vector.naturalWidth, vector.naturalHeight));
    // Uniform scale that covers the drawn size on both axes; a stretched sprite is squeezed
    // on the other one rather than blurred on this one.
    const float scale = std::max(pixels.x / static_cast<float>(vector.naturalWidth),
                                 pixels.y / static_cast<float>(vector.naturalHeight));
    const int side = VectorRasterSide(scale * naturalLong);
    std::vector<VectorTexture>& sizes = vectors_[name];
    for (VectorTexture& cached : sizes) {
        if (cached.side != side || cached.version != vector.version) continue;
        cached.lastUsed = frames_;
        return cached.texture ? cached.texture : white_;
    }
    std::string error;
    VectorTexture made{vector.version, side, nullptr, frames_};
    if (SDL_Surface* surface = RasteriseSvgSurface(vector.svg, side, side, error)) {
        made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (made.texture) {
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
        } else {
            error = SDL_GetError();
        }
    }
    if (!made.texture && reportedMissing_.insert(name).second)
        runtime.DebugLog().Write("cannot draw the vector sprite " + name + " (" + error +
                                 "); drawing a plain rectangle");
    sizes.push_back(made);
    return made.texture ? made.texture : white_;
}

void SceneRenderer::DropStaleRasters() {
    // A size unused for a few seconds goes; one replaced by a newer size (a window resized)
    // goes after half a second, so a resize drag does not pile up full-screen textures.
    constexpr long long kKeepFrames = 600;
    constexpr long long kKeepReplacedFrames = 30;
    for (auto it = vectors_.begin(); it != vectors_.end();) {
        std::vector<VectorTexture>& sizes = it->second;
        long long newest = 0;
        for (const VectorTexture& cached : sizes) newest = std::max(newest, cached.lastUsed);
        std::erase_if(sizes, [&](const VectorTexture& cached) {
            const long long idle = frames_ - cached.lastUsed;
            const bool stale =
                idle > kKeepFrames || (cached.lastUsed < newest && idle > kKeepReplacedFrames);
            if (stale && cached.texture) SDL_DestroyTexture(cached.texture);
            return stale;
        });
        it = sizes.empty() ? vectors_.erase(it) : std::next(it);
    }
}

SDL_Texture* SceneRenderer::Picture(Runtime& runtime, const std::string& name, Vec2 pixels) {
    if (name.empty()) return white_;
    if (runtime.Sprites().FindVector(name)) return VectorPicture(runtime, name, pixels);
    const SpriteImage* image = runtime.Sprites().Find(name);
    const bool usable =
        image && image->width > 0 && image->height > 0 && image->width <= kMaxTextureSide &&
        image->height <= kMaxTextureSide &&
        image->rgba.size() >= static_cast<std::size_t>(image->width) * image->height * 4;
    if (!usable) {
        // Once per name: a missing picture shows as a plain rectangle, and the log says why.
        if (reportedMissing_.insert(name).second)
            runtime.DebugLog().Write("no usable sprite named " + name +
                                     "; drawing a plain rectangle");
        return white_;
    }
    SpriteTexture& cached = sprites_[name];
    if (cached.texture && cached.version == image->version) return cached.texture;
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    cached.texture = MakeTexture(renderer_, image->width, image->height, image->rgba.data());
    cached.version = image->version;
    return cached.texture ? cached.texture : white_;
}

void SceneRenderer::DrawPicture(SDL_Texture* texture, Vec2 centre, Vec2 size, float degrees,
                                Color color, bool flipX, bool flipY) const {
    if (!texture || !Finite(centre) || !Finite(size) || !std::isfinite(degrees)) return;
    if (size.x <= 0 || size.y <= 0) return;
    // Whatever lies wholly off screen is skipped; that also keeps absurd coordinates away from
    // the renderer's integer maths.
    const float reach = std::hypot(size.x, size.y) * 0.5f;
    if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > screenWidth_ ||
        centre.y - reach > screenHeight_)
        return;
    SetTint(texture, color);
    const SDL_FRect target{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The game turns counter-clockwise on screen; SDL turns clockwise.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -degrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SceneRenderer::DrawBackdrop(Runtime& runtime, const SceneObject& object) {
    const Rect rect = runtime.Ui().ScreenRect(object);
    if (!Finite(rect.min) || !Finite(rect.max) || rect.Width() <= 0 || rect.Height() <= 0) return;
    SDL_Texture* texture = Picture(runtime, object.image->sprite, {rect.Width(), rect.Height()});
    int width = 0;
    int height = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 ||
        width <= 0 || height <= 0)
        return;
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
    const SDL_FRect target{rect.min.x, rect.min.y, rect.Width(), rect.Height()};
    SetTint(texture, object.image->color);
    SDL_RenderCopyF(renderer_, texture, &source, &target);
}

void SceneRenderer::DrawSprite(Runtime& runtime, const SceneObject& object, float pixelsPerUnit) {
    const SpriteDrawing& sprite = *object.sprite;
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    const Vec2 centre = camera.WorldToScreen(XY(object.Position()), screen);
    const Vec2 size{std::abs(sprite.size.x) * pixelsPerUnit,
                    std::abs(sprite.size.y) * pixelsPerUnit};
    const std::string& picture = sprite.PictureAt(object.animation, runtime.Time().now);
    SDL_Texture* texture = Picture(runtime, picture, size);
    float degrees = object.Rotation();
    const Vec2 velocity = object.HasBody() ? object.Velocity() : Vec2{};
    const bool moving = Finite(velocity) && (velocity.x != 0 || velocity.y != 0);
    // The top of the picture leads: a facing of (-sin a, cos a) along the velocity.
    if (sprite.facesMotion && moving)
        degrees = static_cast<float>(std::atan2(-velocity.x, velocity.y) * 180 / 3.14159265358979);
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
            DrawPicture(texture, at,
                        {size.x * (0.45f + 0.55f * fade), size.y * (0.45f + 0.55f * fade)}, degrees,
                        tint, sprite.size.x < 0, sprite.size.y < 0);
        }
    }
    DrawPicture(texture, centre, size, degrees, sprite.color, sprite.size.x < 0, sprite.size.y < 0);
}

void SceneRenderer::DrawLine(Runtime& runtime, const SceneObject& object) const {
    const Line& line = *object.line;
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    const float pixelsPerUnit =
        static_cast<float>(screen.height) / (2 * camera.orthographicHalfHeight);
    const float halfWidth = std::max(0.5f, line.width * pixelsPerUnit * 0.5f);
    if (!std::isfinite(halfWidth)) return;
    const SDL_Color color{Channel(line.color.r), Channel(line.color.g), Channel(line.color.b),
                          Channel(line.color.a)};
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(line.points.size() * 6);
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
    if (!vertices.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0);
}

void SceneRenderer::DrawWorldText(Runtime& runtime, const SceneObject& object) {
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
    DrawPicture(entry->texture, centre,
                {static_cast<float>(entry->width), static_cast<float>(entry->height)},
                object.Rotation(), label.color, false, false);
}

void SceneRenderer::DrawFocusFrame(const Rect& button, float scale) const {
    const float gap = kFocusFrameGap * scale;
    const Rect rect{{button.min.x - gap, button.min.y - gap},
                    {button.max.x + gap, button.max.y + gap}};
    const float w = std::max(2.0f, kFocusFrameWidth * scale);
    const float width = rect.Width() + 2 * w;
    const float height = rect.Height() + 2 * w;
    const float midX = (rect.min.x + rect.max.x) * 0.5f;
    const float midY = (rect.min.y + rect.max.y) * 0.5f;
    DrawPicture(white_, {midX, rect.min.y - w * 0.5f}, {width, w}, 0, kFocusFrame, false, false);
    DrawPicture(white_, {midX, rect.max.y + w * 0.5f}, {width, w}, 0, kFocusFrame, false, false);
    DrawPicture(white_, {rect.min.x - w * 0.5f, midY}, {w, height}, 0, kFocusFrame, false, false);
    DrawPicture(white_, {rect.max.x + w * 0.5f, midY}, {w, height}, 0, kFocusFrame, false, false);
}

void SceneRenderer::DrawUi(Runtime& runtime, const SceneObject& object,
                           const SceneObject* pressed) {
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
        } else if (&object == pressed ||
                   (object.touchButton &&
                    runtime.Controls().Held(object.touchButton->virtualButton))) {
            color = Shade(color, kPressedShade);
        }
        DrawPicture(Picture(runtime, object.image->sprite, size), centre, size, degrees, color,
                    false, false);
    }
    // Right after the button's own picture, so whatever lies on top of the button covers its
    // frame as well.
    if (&object == focused_) DrawFocusFrame(rect, runtime.Ui().Scale());
    if (object.slider) {
        const Slider& slider = *object.slider;
        DrawPicture(white_, centre, size, degrees, kSliderTrack, false, false);
        const float span = slider.maxValue - slider.minValue;
        float fraction = span > 0 ? (slider.value - slider.minValue) / span : 0;
        fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0;
        if (fraction > 0) {
            const Vec2 fillSize{size.x * fraction, size.y};
            DrawPicture(white_, {rect.min.x + fillSize.x * 0.5f, centre.y}, fillSize, degrees,
                        slider.fill, false, false);
        }
    }
    if (object.text) {
        const TextLabel& label = *object.text;
        const float pixels = runtime.Ui().FontSize(label) * runtime.Ui().Scale();
        if (!std::isfinite(pixels) || pixels < 1) return;
        const int pixelSize = static_cast<int>(std::lround(std::min(pixels, 1e6f)));
        if (label.columnMark != '\0') {
            // Two single-line columns, each from its own left edge.
            const TextColumns columns = SplitColumns(label.text, label.columnMark);
            const float columnX = label.columnAt * runtime.Ui().Scale();
            const std::pair<const std::string*, float> parts[] = {{&columns.head, 0},
                                                                  {&columns.tail, columnX}};
            for (const auto& [part, left] : parts) {
                const TextCache::Entry* entry =
                    texts_.Get(*part, pixelSize, label.bold, TextAlign::Left, 0, label.monospace,
                               label.display);
                if (!entry) continue;
                const Vec2 partSize{static_cast<float>(entry->width),
                                    static_cast<float>(entry->height)};
                DrawPicture(entry->texture, {rect.min.x + left + partSize.x * 0.5f, centre.y},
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
        DrawPicture(entry->texture, {x, centre.y}, textSize, degrees, label.color, false, false);
    }
}

void SceneRenderer::Draw(Runtime& runtime, const SceneObject* pressed) {
    const Screen& screen = runtime.ScreenSize();
    screenWidth_ = static_cast<float>(screen.width);
    screenHeight_ = static_cast<float>(screen.height);
    const Camera& camera = runtime.MainCamera();
    const Color& background = camera.background;
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g),
                           Channel(background.b), 255);
    SDL_RenderClear(renderer_);

    const std::vector<SceneObject*> objects = runtime.ObjectsInHierarchyOrder();
    enum class Kind { Sprite, Line, Text };
    struct WorldItem {
        int order;
        Kind kind;
        const SceneObject* object;
    };
    std::vector<WorldItem> world;
    std::vector<const SceneObject*> ui;
    for (const SceneObject* object : objects) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        if (object->ui && object->image && object->image->backdrop) {
            DrawBackdrop(runtime, *object);
            continue;
        }
        if (object->ui) {
            ui.push_back(object);
            continue;
        }
        if (object->sprite) world.push_back({object->sprite->order, Kind::Sprite, object});
        if (object->line) world.push_back({object->line->order, Kind::Line, object});
        // A world label sits on its object's sprite, or at order 0 without one.
        if (object->text)
            world.push_back({object->sprite ? object->sprite->order : 0, Kind::Text, object});
    }

    const bool cameraUsable =
        std::isfinite(camera.orthographicHalfHeight) && camera.orthographicHalfHeight > 0;
    if (cameraUsable) {
        // Stable: equal orders keep hierarchy order, and an object's label follows its sprite.
        std::stable_sort(world.begin(), world.end(),
                         [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
        const float pixelsPerUnit = screenHeight_ / (2 * camera.orthographicHalfHeight);
        for (const WorldItem& item : world) {
            const SceneObject& object = *item.object;
            if (item.kind == Kind::Line) {
                DrawLine(runtime, object);
            } else if (item.kind == Kind::Text) {
                DrawWorldText(runtime, object);
            } else {
                DrawSprite(runtime, object, pixelsPerUnit);
            }
        }
    }
    focused_ = runtime.Ui().Focused();
    for (const SceneObject* object : ui) DrawUi(runtime, *object, pressed);
    texts_.EndFrame();
    ++frames_;
    DropStaleRasters();
}

}  // namespace sb
