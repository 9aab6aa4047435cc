/*
 * Turns the runtime's scene into a flat list of draw commands, in the order they are to be
 * painted: backdrops, world items by order, then UI. BuildObjects() clears the list, gathers the
 * nine-slice sizes worth sharing, and has AddObjects() sort objects into those groups. The Add
 * functions work out screen geometry and picture keys and drop what cannot be seen, and Push()
 * stores each command with a hash of its look. The hashes are finally combined into one digest for
 * the frame. Build() covers what shows now, BuildEverything() hidden objects and walking poses as
 * well.
 */
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/nine_slice.h"
#include "platform/runtime.h"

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
// The largest raster a vector sprite is drawn into.
constexpr int kMaxRasterSide = 8192;
// Afterimages of a moving sprite, at most.
constexpr int kMostTrail = 16;
// Nine-sliced pictures of this many pixels or more share rasters (see UiPictureSize), when one
// is at most this much larger than the other.
constexpr float kLargeNineSlice = 256 * 256;
constexpr float kMostSharedShrink = 2.0f;

// Tells which component of an object a world item draws. An object with a sprite, a line and a
// label gets three items, each sorted by its own order.
enum WorldKind { kSprite, kLine, kText };

Uint8 Channel(float value) {
    // Clamping does not catch NaN, and rounding it has no defined result, so every non-finite
    // value becomes 0, infinity included. In range, 0.5 gives 127.5, which rounds to 128.
    if (!std::isfinite(value)) return 0;
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

// Alpha is left alone, so darkening a picture does not change how much shows through it; a
// disabled button lowers its alpha separately.
Color Shade(Color color, float shade) {
    return {color.r * shade, color.g * shade, color.b * shade, color.a};
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Rejects empty and inverted rectangles as well as non-finite ones, so callers can divide by the
// size or round the corners.
bool Usable(const Rect& rect) {
    return Finite(rect.min) && Finite(rect.max) && rect.Width() > 0 && rect.Height() > 0;
}

/// `object` is `top` or lies below it: a picture inside a held button darkens with it.
bool Within(const SceneObject& object, const SceneObject* top) {
    if (!top) return false;
    for (const SceneObject* up = &object; up; up = up->Parent())
        if (up == top) return true;
    return false;
}

/// 64-bit FNV-1a over the bytes of plain values: cheap, and a collision between two frames in
/// a row is as likely as winning a lottery twice.
class Digester {
  public:
    template <class T>
    void Add(const T& value) {
        // Padding bytes could differ between equal values and change the digest, so types that
        // have them do not compile here. Floats fail this test too and have their own overload.
        static_assert(std::is_trivially_copyable_v<T> &&
                      std::has_unique_object_representations_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char byte : bytes) Byte(byte);
    }
    // Digests the exact bits: 0 and -0 count as different, which at worst makes two equal pictures
    // look changed.
    void Add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void Add(std::string_view text) {
        // The length goes in first, so "ab" followed by "c" does not digest like "a" followed by
        // "bc".
        Add(text.size());
        for (const char c : text) Byte(static_cast<unsigned char>(c));
    }
    std::uint64_t Value() const { return hash_; }

  private:
    void Byte(unsigned char byte) { hash_ = (hash_ ^ byte) * 1099511628211ull; }
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Screen pixels for one world unit. A height of 1080 with a camera half-height of 5 gives 108. An
// unusable camera gives 0, on which AddObjects() leaves out the world and still draws the UI.
float PixelsPerUnit(const Runtime& runtime) {
    const Camera& camera = runtime.MainCamera();
    if (!std::isfinite(camera.orthographicHalfHeight) || camera.orthographicHalfHeight <= 0)
        return 0;
    return static_cast<float>(runtime.ScreenSize().height) / (2 * camera.orthographicHalfHeight);
}

// Gives 0 for text too small or not finite, which AddUi() takes as nothing to draw. The upper cap
// keeps the rounded value within the range of an int.
int UiPixelSize(const Runtime& runtime, const TextLabel& label) {
    const float pixels = runtime.Ui().FontSize(label) * runtime.Ui().Scale();
    if (!std::isfinite(pixels) || pixels < 1) return 0;
    return static_cast<int>(std::lround(std::min(pixels, 1e6f)));
}

PictureKey TextKey(std::string_view text, int pixelSize, const TextLabel& label, TextAlign align,
                   int wrap) {
    const SDL_Color colour = ToSdl(label.color);
    PictureKey key;
    key.kind = PictureKind::Text;
    key.name = text;
    key.size = pixelSize;
    key.wrap = std::max(0, wrap);
    key.bold = label.bold;
    key.align = align;
    key.face = label.monospace ? FontFace::Monospace
               : label.display ? FontFace::Display
                               : FontFace::Sans;
    // Packed as 0xRRGGBB, so (255, 128, 0) becomes 0xFF8000. Alpha is left out and travels in the
    // command's tint, so text that fades keeps one key instead of needing a new picture for each
    // step.
    key.colour = static_cast<std::uint32_t>(colour.r) << 16 |
                 static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
    return key;
}

}  // namespace

// Names the picture that a sprite needs at a drawn size of `pixels`. Images are keyed by name and
// version whatever the size; vector sprites also carry the length of their raster's longer side,
// which is rounded by VectorRasterSide() unless `exact` is set.
PictureKey SpriteKey(const SpriteLibrary& sprites, const std::string& name, Vec2 pixels,
                     bool exact) {
    PictureKey key;
    // Without a name the key keeps its defaults, the same key that sliders and the focus frame use
    // for their plain rectangles.
    if (name.empty()) return key;
    key.name = name;
    const VectorImage* vector = sprites.FindVector(name);
    if (!vector) {
        key.kind = PictureKind::Image;
        const SpriteImage* image = sprites.Find(name);
        key.version = image ? image->version : 0;
        return key;
    }
    key.kind = PictureKind::Vector;
    key.version = vector->version;
    const float naturalLong =
        static_cast<float>(std::max(vector->naturalWidth, vector->naturalHeight));
    // Uniform scale that covers the drawn size on both axes; a stretched sprite is squeezed
    // on the other one rather than blurred on this one.
    const float scale = std::max(pixels.x / static_cast<float>(vector->naturalWidth),
                                 pixels.y / static_cast<float>(vector->naturalHeight));
    // A 200 by 100 sprite drawn at 100 by 100 needs scales 0.5 and 1; the larger wins, so the
    // longer side is 200 pixels.
    const float side = scale * naturalLong;
    // The small subtraction absorbs float error: a side of 512.0002 stays at 512 where a bare ceil
    // would give 513. Huge sides are capped before the cast because they would not fit an int.
    key.size = !std::isfinite(side) ? kMaxRasterSide
               : exact ? std::clamp(static_cast<int>(std::ceil(std::min(side, 1e6f) - 1e-3f)), 1,
                                    kMaxRasterSide)
                       : VectorRasterSide(side);
    return key;
}

DrawList::DrawList() {
    // Room for a busy screen (the menu's trails) from the start.
    commands.reserve(256);
    vertices.reserve(4096);
    names.reserve(8192);
}

// Clearing the vectors keeps their capacity, so a list reused from frame to frame soon stops
// allocating. The background and screen are not reset here; BuildObjects() sets them right after.
void DrawList::Clear() {
    commands.clear();
    vertices.clear();
    names.clear();
    backdrops = 0;
    shown = 0;
    digest = 0;
}

void DrawListBuilder::Push(DrawList& list, DrawCommand c, std::string_view name) {
    // The name is stored as an offset and a length, since a pointer into `names` would dangle when
    // the string grows. The key's own name is emptied for the same reason: the command must not
    // depend on the caller's text.
    c.nameAt = static_cast<std::uint32_t>(list.names.size());
    c.nameLength = static_cast<std::uint32_t>(name.size());
    c.key.name = {};
    list.names.append(name);
    // Everything that changes how the command looks has to go into this digest. A field added to
    // the command but not here could change on screen while the hash, and so the frame's digest,
    // stayed the same.
    Digester digest;
    digest.Add(static_cast<std::uint8_t>(c.key.kind));
    digest.Add(name);
    digest.Add(c.key.version);
    digest.Add(c.key.size);
    digest.Add(c.key.wrap);
    digest.Add(static_cast<std::uint8_t>(c.key.bold));
    digest.Add(static_cast<std::uint8_t>(c.key.align));
    digest.Add(static_cast<std::uint8_t>(c.key.face));
    digest.Add(c.key.colour);
    digest.Add(static_cast<std::uint8_t>(c.part));
    digest.Add(c.key.sliceU);
    digest.Add(c.key.sliceV);
    digest.Add(c.column);
    digest.Add(c.row);
    for (const float value : {c.target.x, c.target.y, c.target.w, c.target.h, c.alignX, c.degrees})
        digest.Add(value);
    digest.Add(c.tint.r);
    digest.Add(c.tint.g);
    digest.Add(c.tint.b);
    digest.Add(c.tint.a);
    digest.Add(c.flip);
    // The vertices must be in the list before the command is pushed. Their contents are digested
    // rather than their index, so a line keeps its hash when other lines are added before it.
    // Texture coordinates are left out because AddLine() sets them all to zero.
    for (int i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
        const SDL_Vertex& v = list.vertices[static_cast<std::size_t>(i)];
        digest.Add(v.position.x);
        digest.Add(v.position.y);
        digest.Add(v.color.r);
        digest.Add(v.color.g);
        digest.Add(v.color.b);
        digest.Add(v.color.a);
    }
    c.hash = digest.Value();
    list.commands.push_back(c);
}

// Adds one picture by its centre, size and counter-clockwise angle. `command` may come with its
// part, column and row filled in; the key, target, angle, tint and flip are set here.
void DrawListBuilder::AddPicture(DrawList& list, const PictureKey& key, Vec2 centre, Vec2 size,
                                 float degrees, Color color, bool flipX, bool flipY,
                                 DrawCommand command) {
    if (!Finite(centre) || !Finite(size) || !std::isfinite(degrees)) return;
    if (size.x <= 0 || size.y <= 0) return;
    // Whatever lies wholly off screen is skipped; that also keeps absurd coordinates away from
    // the renderer's integer maths.
    const float reach = std::hypot(size.x, size.y) * 0.5f;
    // `reach` is half the diagonal, so a circle of that radius holds the picture at any angle. A
    // 300 by 400 picture has a reach of 250: centred at x = -251 it is skipped, at x = -249 it is
    // kept.
    if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > screenWidth_ ||
        centre.y - reach > screenHeight_)
        return;
    command.key = key;
    command.target = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    // The game turns counter-clockwise on screen; SDL turns clockwise.
    command.degrees = -degrees;
    command.tint = ToSdl(color);
    command.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // A wholly transparent picture (the light look's empty shade) changes no pixel.
    if (command.tint.a == 0) return;
    Push(list, command, key.name);
}

void DrawListBuilder::AddText(DrawList& list, const PictureKey& key, Vec2 at, float alignX,
                              float degrees, Color color) {
    if (key.name.empty() || !Finite(at) || !std::isfinite(degrees)) return;
    DrawCommand command;
    command.key = key;
    // Width and height stay 0, because the size of the text is not worked out while the list is
    // built.
    command.target = {at.x, at.y, 0, 0};
    command.alignX = alignX;
    command.degrees = -degrees;
    // Its colour is in its picture.
    command.tint = {255, 255, 255, ToSdl(color).a};
    if (command.tint.a == 0) return;
    Push(list, command, key.name);
}

void DrawListBuilder::AddSprite(const Runtime& runtime, const SceneObject& object,
                                float pixelsPerUnit, DrawList& list) {
    const SpriteDrawing& sprite = *object.sprite;
    const Vec2 centre =
        runtime.MainCamera().WorldToScreen(XY(object.Position()), runtime.ScreenSize());
    // The sign of a sprite's size means mirroring, not extent; it is turned into the flip flags
    // below, and AddPicture() would drop a negative size.
    const Vec2 size{std::abs(sprite.size.x) * pixelsPerUnit,
                    std::abs(sprite.size.y) * pixelsPerUnit};
    const std::string& name = sprite.PictureAt(object.animation, runtime.Time().now);
    const PictureKey key = SpriteKey(runtime.Sprites(), name, size);
    // Used as it is unless the sprite faces its motion. Then a velocity of (1, 0) gives atan2(-1,
    // 0), or -90 degrees: a quarter turn clockwise, with the top of the picture pointing right.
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
        const int count = std::min(sprite.trailCount, kMostTrail);
        for (int i = count; i >= 1; --i) {
            // Afterimages are placed by running the present velocity backwards, so no past
            // positions are kept and the trail is straight even when the path was curved.
            const float back = sprite.trailSeconds * static_cast<float>(i) / count;
            // Dividing by count + 1 keeps the farthest image from vanishing. With four images, the
            // farthest has fade 0.2, giving 0.11 of the alpha and 0.56 of the size; the nearest
            // has fade 0.8, giving 0.44 and 0.89.
            const float fade = 1 - static_cast<float>(i) / static_cast<float>(count + 1);
            const Vec2 at{centre.x - velocity.x * back * pixelsPerUnit,
                          centre.y + velocity.y * back * pixelsPerUnit};
            Color tint = sprite.color;
            tint.a *= 0.55f * fade;
            const float shrink = 0.45f + 0.55f * fade;
            AddPicture(list, key, at, {size.x * shrink, size.y * shrink}, degrees, tint, flipX,
                       flipY);
        }
    }
    AddPicture(list, key, centre, size, degrees, sprite.color, flipX, flipY);
}

void DrawListBuilder::AddPoses(const Runtime& runtime, const SceneObject& object,
                               float pixelsPerUnit, DrawList& list) {
    // A hero's walk: its first step would otherwise rasterise each pose.
    const SpriteDrawing& sprite = *object.sprite;
    if (sprite.poseFlag.empty()) return;
    const Vec2 centre =
        runtime.MainCamera().WorldToScreen(XY(object.Position()), runtime.ScreenSize());
    // Worked out as in AddSprite(), so each pose gets the same key that drawing it at this size
    // will ask for. The angle is not part of the key, so 0 will do.
    const Vec2 size{std::abs(sprite.size.x) * pixelsPerUnit,
                    std::abs(sprite.size.y) * pixelsPerUnit};
    for (const std::string& pose : sprite.poses)
        AddPicture(list, SpriteKey(runtime.Sprites(), pose, size), centre, size, 0, sprite.color,
                   false, false);
}

// Builds a polyline as two triangles for each segment, all under one command. Segments with bad
// coordinates, no length or no chance of being seen add no vertices.
void DrawListBuilder::AddLine(const Runtime& runtime, const SceneObject& object, DrawList& list) {
    const Line& line = *object.line;
    const Camera& camera = runtime.MainCamera();
    const Screen& screen = runtime.ScreenSize();
    // Half a pixel to each side at least, so a thin line seen from afar is still one pixel wide.
    const float halfWidth = std::max(0.5f, line.width * PixelsPerUnit(runtime) * 0.5f);
    if (!std::isfinite(halfWidth)) return;
    const SDL_Color color = ToSdl(line.color);
    std::vector<SDL_Vertex>& vertices = list.vertices;
    const std::size_t first = vertices.size();
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const Vec2 a = camera.WorldToScreen(XY(line.points[i - 1]), screen);
        const Vec2 b = camera.WorldToScreen(XY(line.points[i]), screen);
        if (!Finite(a) || !Finite(b)) continue;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // A segment without length has no direction, and the division below would be by zero.
        if (length <= 0 || !std::isfinite(length)) continue;
        // Square ends half a width long close the gaps at the corners of the polyline.
        const Vec2 along{(b.x - a.x) / length * halfWidth, (b.y - a.y) / length * halfWidth};
        const Vec2 across{-along.y, along.x};
        const Vec2 start = a - along;
        const Vec2 end = b + along;
        // From (0, 0) to (10, 0) with a half width of 2, the corners are (-2, 2), (-2, -2), (12,
        // -2) and (12, 2).
        const Vec2 corners[4] = {start + across, start - across, end - across, end + across};
        bool visible = false;
        for (const Vec2 c : corners)
            visible |= c.x >= 0 && c.y >= 0 && c.x <= screenWidth_ && c.y <= screenHeight_;
        // A long segment can cross the screen with all four corners outside it, so the box around
        // its middle line is tested too. That may keep a diagonal that just misses a screen
        // corner, which costs a little drawing and changes no pixel.
        const bool crosses =
            std::min(start.x, end.x) <= screenWidth_ && std::max(start.x, end.x) >= 0 &&
            std::min(start.y, end.y) <= screenHeight_ && std::max(start.y, end.y) >= 0;
        if (!visible && !crosses) continue;
        // Both triangles share the diagonal from corner 0 to corner 2.
        for (const int corner : {0, 1, 2, 0, 2, 3})
            vertices.push_back({{corners[corner].x, corners[corner].y}, color, {0, 0}});
    }
    // Nothing was added, so there is no command to push.
    if (vertices.size() == first) return;
    DrawCommand command;
    command.firstVertex = static_cast<int>(first);
    command.vertexCount = static_cast<int>(vertices.size() - first);
    Push(list, command, {});
}

void DrawListBuilder::AddWorldText(const Runtime& runtime, const SceneObject& object,
                                   float pixelsPerUnit, DrawList& list) {
    const TextLabel& label = *object.text;
    // World labels give their font size in world units, so they grow and shrink with the camera:
    // 0.5 at 108 pixels per unit is 54 pixels.
    const float pixels = label.fontSize * pixelsPerUnit;
    if (!std::isfinite(pixels) || pixels < 1) return;
    const Vec2 centre =
        runtime.MainCamera().WorldToScreen(XY(object.Position()), runtime.ScreenSize());
    // World text is centred on its object and has no wrap width; the label's alignment still goes
    // into the key.
    AddText(list,
            TextKey(label.text, static_cast<int>(std::lround(std::min(pixels, 1e6f))), label,
                    label.align, 0),
            centre, 0.5f, object.Rotation(), label.color);
}

void DrawListBuilder::AddBackdrop(const Runtime& runtime, const SceneObject& object,
                                  DrawList& list) {
    const Rect rect = runtime.Ui().ScreenRect(object);
    if (!Usable(rect)) return;
    // Rasterised at the size it covers, not the next step up: drawn one to one it needs no
    // second, screen-sized copy beside it.
    const Vec2 size{rect.Width(), rect.Height()};
    const PictureKey key = SpriteKey(runtime.Sprites(), object.image->sprite, size, true);
    DrawCommand cropped;
    cropped.part = PicturePart::Cropped;
    AddPicture(list, key, {(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f},
               size, 0, object.image->color, false, false, cropped);
}

// Collects how large each big nine-sliced picture is drawn, for UiPictureSize() to choose from.
// Hidden objects count too, so showing a panel does not by itself change the raster the others
// use. The entries point at the objects' own sprite names and are rebuilt for each list.
void DrawListBuilder::ShareNineSlices(const Runtime& runtime, const ObjectList& objects) {
    shared_.clear();
    for (const SceneObject* object : objects) {
        if (object->IsDestroyed() || !object->ui || !object->image ||
            object->image->sliceBorder <= 0 || object->image->backdrop || object->Rotation() != 0)
            continue;
        const Rect rect = runtime.Ui().ScreenRect(*object);
        const std::optional<Vec2> natural = runtime.Sprites().NaturalSize(object->image->sprite);
        if (!Usable(rect) || !natural) continue;
        const NineSlice slice{{rect.Width(), rect.Height()}, *natural, object->image->sliceBorder};
        // With a border under one pixel AddNineSlice() draws the picture whole, so there is no
        // corner size to share.
        if (slice.RectBorder() < 1) continue;
        // Large ones alone: a small picture's raster costs little.
        const float fit = std::min(rect.Width() / natural->x, rect.Height() / natural->y);
        // This is the picture's area at the scale that fits the rectangle: 512 by 512 at a fit of
        // 0.5 covers 65536 pixels, which just counts as large.
        if (natural->x * natural->y * fit * fit >= kLargeNineSlice)
            shared_.emplace_back(&object->image->sprite, fit);
    }
    // Groups the entries by sprite name, with the smallest fit first in each group.
    std::sort(shared_.begin(), shared_.end(), [](const auto& a, const auto& b) {
        return *a.first != *b.first ? *a.first < *b.first : a.second < b.second;
    });
}

// Gives the size at which to rasterise a UI picture, which for a nine-sliced one differs from the
// rectangle it fills. Unsliced, rotated or thin-bordered pictures use the rectangle itself.
Vec2 DrawListBuilder::UiPictureSize(const Runtime& runtime, const SceneObject& object,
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
    for (const auto& [sprite, larger] : shared_)
        if (*sprite == image.sprite && larger >= fit && larger <= fit * kMostSharedShrink)
            fit = larger;
    // Keeps the picture's own proportions, so SpriteKey() finds the same scale on both axes and
    // the stretch of the panel does not enlarge the raster.
    return {natural->x * fit, natural->y * fit};
}

// Draws a bordered picture as up to nine pieces of one key: corners, edges and a middle that takes
// up the remaining room. Each piece is a command that names its column and row.
void DrawListBuilder::AddNineSlice(const Runtime& runtime, const SceneObject& object,
                                   const Rect& rect, Color color, DrawList& list) {
    const Image& image = *object.image;
    const Vec2 size{rect.Width(), rect.Height()};
    const Vec2 centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
    const std::optional<Vec2> natural = runtime.Sprites().NaturalSize(image.sprite);
    const NineSlice slice{size, natural.value_or(Vec2{}), image.sliceBorder};
    const float border = slice.RectBorder();
    if (border < 1) {
        AddPicture(list, SpriteKey(runtime.Sprites(), image.sprite, size), centre, size, 0, color,
                   false, false);
        return;
    }
    PictureKey key =
        SpriteKey(runtime.Sprites(), image.sprite, UiPictureSize(runtime, object, rect));
    if (key.kind == PictureKind::Vector) {
        // Stored as shares of the picture's width and height, so they hold whatever size the
        // raster gets. Panels with different shares get different keys.
        key.sliceU = slice.PictureBorder() / natural->x;
        key.sliceV = slice.PictureBorder() / natural->y;
    }
    // Whole pixels on the screen, so neighbouring pieces meet without a seam or an overlap.
    const float xs[4] = {std::round(rect.min.x), std::round(rect.min.x + border),
                         std::round(rect.max.x - border), std::round(rect.max.x)};
    // A top of 10.4, a bottom of 110.4 and a border of 20 round to 10, 30, 90 and 110, giving rows
    // of 20, 60 and 20 pixels.
    const float ys[4] = {std::round(rect.min.y), std::round(rect.min.y + border),
                         std::round(rect.max.y - border), std::round(rect.max.y)};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float w = xs[column + 1] - xs[column];
            const float h = ys[row + 1] - ys[row];
            // When the borders use up the rectangle, the middle column or row has no extent and
            // its pieces are left out.
            if (w <= 0 || h <= 0) continue;
            DrawCommand piece;
            piece.part = PicturePart::NineSlice;
            piece.column = static_cast<std::uint8_t>(column);
            piece.row = static_cast<std::uint8_t>(row);
            AddPicture(list, key, {xs[column] + w * 0.5f, ys[row] + h * 0.5f}, {w, h}, 0, color,
                       false, false, piece);
        }
    }
}

// Draws the frame as four bars outside the button, so the button's own picture stays uncovered.
void DrawListBuilder::AddFocusFrame(const Rect& button, float scale, DrawList& list) {
    const float gap = kFocusFrameGap * scale;
    const Rect rect{{button.min.x - gap, button.min.y - gap},
                    {button.max.x + gap, button.max.y + gap}};
    // Never thinner than two pixels, so the frame can still be seen on a small screen.
    const float w = std::max(2.0f, kFocusFrameWidth * scale);
    // At scale 1, a 200 by 100 button gets a 212 by 112 gap rectangle and bars 232 wide and 132
    // high. The bars overlap at the corners, which does not show because the frame colour is
    // opaque.
    const float width = rect.Width() + 2 * w;
    const float height = rect.Height() + 2 * w;
    const float midX = (rect.min.x + rect.max.x) * 0.5f;
    const float midY = (rect.min.y + rect.max.y) * 0.5f;
    const PictureKey plain;
    AddPicture(list, plain, {midX, rect.min.y - w * 0.5f}, {width, w}, 0, kFocusFrame, false,
               false);
    AddPicture(list, plain, {midX, rect.max.y + w * 0.5f}, {width, w}, 0, kFocusFrame, false,
               false);
    AddPicture(list, plain, {rect.min.x - w * 0.5f, midY}, {w, height}, 0, kFocusFrame, false,
               false);
    AddPicture(list, plain, {rect.max.x + w * 0.5f, midY}, {w, height}, 0, kFocusFrame, false,
               false);
}

// Draws one UI object from back to front: image, focus frame, slider, then text. All of them share
// the object's screen rectangle, and an unusable one drops the whole object.
void DrawListBuilder::AddUi(const Runtime& runtime, const SceneObject& object,
                            const SceneObject* pressed, DrawList& list) {
    const Rect rect = runtime.Ui().ScreenRect(object);
    if (!Usable(rect)) return;
    const Vec2 centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
    const Vec2 size{rect.Width(), rect.Height()};
    const float degrees = object.Rotation();

    if (object.image) {
        Color color = object.image->color;
        // Tested first, so a switched-off button keeps its disabled look even while it is held.
        if (object.button && !object.button->interactable) {
            color = Shade(color, kPressedShade);
            color.a *= kDisabledAlpha;
        } else if (Within(object, pressed) ||
                   (object.touchButton &&
                    runtime.Controls().Held(object.touchButton->virtualButton))) {
            // Reached for anything inside the pressed object, and for a touch button whose virtual
            // button is held by whatever means.
            color = Shade(color, kPressedShade);
        }
        // The pieces of a nine-slice are laid out along the screen's axes, so a rotated picture is
        // drawn whole instead.
        if (object.image->sliceBorder > 0 && degrees == 0)
            AddNineSlice(runtime, object, rect, color, list);
        else
            AddPicture(list, SpriteKey(runtime.Sprites(), object.image->sprite, size), centre, size,
                       degrees, color, false, false);
    }
    // Right after the button's own picture, so whatever lies on top of the button covers its
    // frame as well.
    if (&object == focused_) AddFocusFrame(rect, runtime.Ui().Scale(), list);
    if (object.slider) {
        const Slider& slider = *object.slider;
        AddPicture(list, {}, centre, size, degrees, kSliderTrack, false, false);
        const float span = slider.maxValue - slider.minValue;
        // An empty or reversed range counts as no progress instead of dividing by zero.
        float fraction = span > 0 ? (slider.value - slider.minValue) / span : 0;
        // Values outside the range stop at the ends of the track. For a range of 0 to 10, a value
        // of 2.5 on a slider 200 pixels wide fills 50 pixels, centred 25 from the left edge.
        fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0;
        if (fraction > 0) {
            const Vec2 fillSize{size.x * fraction, size.y};
            AddPicture(list, {}, {rect.min.x + fillSize.x * 0.5f, centre.y}, fillSize, degrees,
                       slider.fill, false, false);
        }
    }
    if (!object.text) return;
    const TextLabel& label = *object.text;
    const int pixelSize = UiPixelSize(runtime, label);
    if (pixelSize == 0) return;
    if (label.columnMark != '\0') {
        // Two single-line columns, each from its own left edge.
        const auto [head, tail] = SplitColumnViews(label.text, label.columnMark);
        // The column position is in reference pixels, so it scales with the UI just as the font
        // does.
        const float columnX = label.columnAt * runtime.Ui().Scale();
        AddText(list, TextKey(head, pixelSize, label, TextAlign::Left, 0), {rect.min.x, centre.y},
                0, degrees, label.color);
        AddText(list, TextKey(tail, pixelSize, label, TextAlign::Left, 0),
                {rect.min.x + columnX, centre.y}, 0, degrees, label.color);
        return;
    }
    // The rectangle's width in whole pixels is the wrap width, so resizing a label can change its
    // key and need a new picture.
    const PictureKey key =
        TextKey(label.text, pixelSize, label, label.align, static_cast<int>(size.x));
    if (label.align == TextAlign::Left)
        AddText(list, key, {rect.min.x, centre.y}, 0, degrees, label.color);
    else if (label.align == TextAlign::Right)
        AddText(list, key, {rect.max.x, centre.y}, 1, degrees, label.color);
    else
        AddText(list, key, centre, 0.5f, degrees, label.color);
}

void DrawListBuilder::Build(const Runtime& runtime, const SceneObject* pressed, DrawList& list) {
    BuildObjects(runtime, pressed, false, list);
}

// Meant for preparing pictures ahead of time, so nothing counts as pressed or focused: those looks
// change tint or add plain bars, not picture keys.
void DrawListBuilder::BuildEverything(const Runtime& runtime, DrawList& list) {
    BuildObjects(runtime, nullptr, true, list);
}

// Adds either the shown or the hidden objects, as `shown` says. Objects are first sorted into
// backdrops, UI and world items, since each group is drawn as a layer of its own.
void DrawListBuilder::AddObjects(const Runtime& runtime, const ObjectList& objects,
                                 const SceneObject* pressed, bool shown, bool everything,
                                 DrawList& list) {
    // These lists are members so that their room is reused, and BuildEverything() comes through
    // here twice, so they start empty on each call.
    world_.clear();
    ui_.clear();
    backdrops_.clear();
    for (const SceneObject* object : objects) {
        if (object->IsDestroyed() || object->ActiveInHierarchy() != shown) continue;
        if (object->ui && object->image && object->image->backdrop) {
            // Hidden backdrops are left out, even when everything else hidden is added.
            if (shown) backdrops_.push_back(object);
        } else if (object->ui) {
            ui_.push_back(object);
        } else {
            // The last field is a placeholder; the real index is filled in once the list is
            // complete, just before sorting.
            if (object->sprite) world_.push_back({object->sprite->order, kSprite, object, 0});
            if (object->line) world_.push_back({object->line->order, kLine, object, 0});
            // A world label sits on its object's sprite, or at order 0 without one.
            if (object->text)
                world_.push_back({object->sprite ? object->sprite->order : 0, kText, object, 0});
        }
    }
    for (const SceneObject* object : backdrops_) AddBackdrop(runtime, *object, list);
    // Backdrops come first in the first pass, so this count marks them off as the leading commands
    // of the list. The pass over hidden objects must not overwrite it.
    if (shown) list.backdrops = list.commands.size();

    const float pixelsPerUnit = PixelsPerUnit(runtime);
    if (pixelsPerUnit > 0) {
        // Equal orders keep hierarchy order, and an object's label follows its sprite.
        // (std::stable_sort would take a buffer from the heap every frame.)
        for (std::size_t i = 0; i < world_.size(); ++i) world_[i].index = static_cast<int>(i);
        // No two items share an index, so the order is fully determined and an unstable sort gives
        // the same result every time.
        std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.order != b.order ? a.order < b.order : a.index < b.index;
        });
        for (const WorldItem& item : world_) {
            const SceneObject& object = *item.object;
            if (item.kind == kLine) {
                AddLine(runtime, object, list);
            } else if (item.kind == kText) {
                AddWorldText(runtime, object, pixelsPerUnit, list);
            } else {
                AddSprite(runtime, object, pixelsPerUnit, list);
                if (everything) AddPoses(runtime, object, pixelsPerUnit, list);
            }
        }
    }
    // Added after the world, so UI lies on top of it; among themselves UI objects keep hierarchy
    // order, with later ones above earlier ones.
    for (const SceneObject* object : ui_) AddUi(runtime, *object, pressed, list);
}

void DrawListBuilder::BuildObjects(const Runtime& runtime, const SceneObject* pressed,
                                   bool everything, DrawList& list) {
    const Screen& screen = runtime.ScreenSize();
    // Set before any object is added, because AddPicture() and AddLine() test against them to skip
    // what is off screen.
    screenWidth_ = static_cast<float>(screen.width);
    screenHeight_ = static_cast<float>(screen.height);
    list.Clear();
    list.background = ToSdl(runtime.MainCamera().background);
    // The background is made opaque whatever alpha the camera's colour has, which is why the
    // digest below takes only its other three channels.
    list.background.a = 255;
    list.screen = screen;

    const ObjectList objects = runtime.ObjectsInHierarchyOrder();
    // Has to come before AddObjects(), since AddNineSlice() sizes its pictures from the sizes
    // gathered here.
    ShareNineSlices(runtime, objects);
    focused_ = everything ? nullptr : runtime.Ui().Focused();
    // What shows now, then (for preloading) the hidden objects as they would look.
    AddObjects(runtime, objects, pressed, true, everything, list);
    // Commands before this count belong to visible objects; those after it, if any, come from the
    // hidden ones.
    list.shown = list.commands.size();
    if (everything) AddObjects(runtime, objects, pressed, false, everything, list);

    Digester digest;
    digest.Add(list.background.r);
    digest.Add(list.background.g);
    digest.Add(list.background.b);
    digest.Add(screen.width);
    digest.Add(screen.height);
    // The digest depends on order as well as content, so two overlapping pictures that swap places
    // change it although their own hashes stay the same.
    for (const DrawCommand& command : list.commands) digest.Add(command.hash);
    list.digest = digest.Value();
}

}  // namespace sb
