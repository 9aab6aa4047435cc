#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/camera.h"
#include "platform/geometry.h"
#include "platform/ui_components.h"

namespace sb {

class ObjectList;
class Runtime;
class SceneObject;
class SpriteLibrary;

/// What kind of picture a key names.
enum class PictureKind : std::uint8_t {
    /// A plain rectangle in the command's tint (the store's one white pixel).
    Plain,
    /// A sprite given as pixels (SpriteLibrary::Add), by name.
    Image,
    /// A vector sprite by name, rasterised to fit a square of `size` pixels.
    Vector,
    /// A text in its colour, in a font of `size` pixels.
    Text,
};

enum class FontFace : std::uint8_t { Sans, Monospace, Display };

/// Names a picture, all the picture store needs to make it. `name` views memory the caller
/// keeps (a draw list's).
struct PictureKey {
    PictureKind kind = PictureKind::Plain;
    /// The sprite's name, or the text.
    std::string_view name;
    /// The sprite's version (see SpriteLibrary): a picture replaced under its name is another.
    int version = 0;
    /// Vector: the side of the square the raster fits; Text: the font's pixel size.
    int size = 0;
    /// Vector, nine-sliced: its corners' depth as shares of its width and height (the picture
    /// is kept compact, see Raster::KeepNineSlice); 0 for any other.
    float sliceU = 0;
    float sliceV = 0;
    /// Text only: wrapped at this many pixels (0: only at line breaks), weight, alignment of
    /// its lines, face, and colour (0xRRGGBB): drawn in its colour, a text needs no tinted copy.
    int wrap = 0;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    FontFace face = FontFace::Sans;
    std::uint32_t colour = 0xffffff;

    auto Tied() const {
        return std::tie(kind, name, version, size, sliceU, sliceV, wrap, bold, align, face, colour);
    }
    bool operator==(const PictureKey& other) const { return Tied() == other.Tied(); }
    bool operator<(const PictureKey& other) const { return Tied() < other.Tied(); }
};

/// Which part of its picture a command draws, worked out in pixels once the picture's size is
/// known.
enum class PicturePart : std::uint8_t {
    Whole,
    /// One of the nine pieces of a nine-sliced picture (see NineSlice).
    NineSlice,
    /// As much as fits the target's shape, around the middle: never stretched.
    Cropped,
};

/// One thing to draw: a picture named by its key (no texture), or a polygon of vertices.
struct DrawCommand {
    /// The key, its name kept in the list (see DrawList::Key).
    PictureKey key;
    std::uint32_t nameAt = 0;
    std::uint32_t nameLength = 0;
    PicturePart part = PicturePart::Whole;
    /// NineSlice: the piece (0..2 each); the corners' depth is the key's.
    std::uint8_t column = 0;
    std::uint8_t row = 0;
    /// Where it goes, in pixels. A text (whose size the store knows) has no size here: it is
    /// centred on `target.y`, and `alignX` of its width (0, 0.5 or 1) lies on `target.x`.
    SDL_FRect target{};
    float alignX = 0.5f;
    /// Clockwise on screen, about the target's middle.
    float degrees = 0;
    SDL_Color tint{255, 255, 255, 255};
    /// SDL_RendererFlip bits.
    int flip = 0;
    /// A polygon instead of a picture when `vertexCount` > 0: triangles from `firstVertex`.
    int firstVertex = 0;
    int vertexCount = 0;
    /// Equal for commands that draw the same thing at the same place.
    std::uint64_t hash = 0;

    bool Geometry() const { return vertexCount > 0; }
    bool IsText() const { return key.kind == PictureKind::Text; }
};

/// One frame as a list of commands, in drawing order, over a background colour. It holds no
/// textures: the picture store resolves its keys.
struct DrawList {
    SDL_Color background{0, 0, 0, 255};
    Screen screen;
    std::vector<DrawCommand> commands;
    /// The first `backdrops` commands are the scene's backdrops, lowest first.
    std::size_t backdrops = 0;
    /// Of a list of everything (see DrawListBuilder::BuildEverything), how many commands draw
    /// what shows now; the rest draw hidden objects.
    std::size_t shown = 0;
    std::vector<SDL_Vertex> vertices;
    /// Every command's name, one after another.
    std::string names;
    /// Of the whole frame: equal lists draw equal pictures.
    std::uint64_t digest = 0;

    DrawList();
    void Clear();
    /// The command's key with its name.
    PictureKey Key(const DrawCommand& command) const {
        PictureKey key = command.key;
        key.name = std::string_view(names).substr(command.nameAt, command.nameLength);
        return key;
    }
};

/// Writes what a runtime shows as a draw list: the camera's background, the backdrops, then
/// world sprites, lines and labels by draw order, then the screen-space UI in hierarchy order.
/// Reads the runtime and nothing else; keeps its working room between calls.
class DrawListBuilder {
  public:
    /// The frame as it looks now. `pressed` (may be null) is the UI button a finger or the
    /// mouse holds down, drawn darker; the button the menu keys reached gets a frame.
    void Build(const Runtime& runtime, const SceneObject* pressed, DrawList& list);
    /// Every picture the scene may show at this screen size, for preloading: hidden objects as
    /// they would look shown (no button held or focused) and a walker's poses too. Backdrops
    /// only as far as they show now: each is a screen-sized raster, and the other look's is
    /// made when it is chosen.
    void BuildEverything(const Runtime& runtime, DrawList& list);

  private:
    void BuildObjects(const Runtime& runtime, const SceneObject* pressed, bool everything,
                      DrawList& list);
    /// The objects shown (or hidden) as a frame draws them.
    void AddObjects(const Runtime& runtime, const ObjectList& objects, const SceneObject* pressed,
                    bool shown, bool everything, DrawList& list);
    /// `shape` gives the part of the picture drawn (see PicturePart).
    void AddPicture(DrawList& list, const PictureKey& key, Vec2 centre, Vec2 size, float degrees,
                    Color color, bool flipX, bool flipY, DrawCommand shape = {});
    void AddSprite(const Runtime& runtime, const SceneObject& object, float pixelsPerUnit,
                   DrawList& list);
    void AddPoses(const Runtime& runtime, const SceneObject& object, float pixelsPerUnit,
                  DrawList& list);
    void AddLine(const Runtime& runtime, const SceneObject& object, DrawList& list);
    void AddWorldText(const Runtime& runtime, const SceneObject& object, float pixelsPerUnit,
                      DrawList& list);
    void AddBackdrop(const Runtime& runtime, const SceneObject& object, DrawList& list);
    void AddUi(const Runtime& runtime, const SceneObject& object, const SceneObject* pressed,
               DrawList& list);
    void AddNineSlice(const Runtime& runtime, const SceneObject& object, const Rect& rect,
                      Color color, DrawList& list);
    void AddText(DrawList& list, const PictureKey& key, Vec2 at, float alignX, float degrees,
                 Color color);
    void AddFocusFrame(const Rect& button, float scale, DrawList& list);
    /// The size a UI image's picture is rasterised at: as drawn, or for a nine-sliced one as
    /// large as its corners are drawn, or as another large one of the scene up to twice that
    /// size, so panels of nearly one size share one raster (see `shared_`).
    Vec2 UiPictureSize(const Runtime& runtime, const SceneObject& object, const Rect& rect) const;
    /// Notes how large the scene's large nine-sliced pictures are drawn, hidden ones too.
    void ShareNineSlices(const Runtime& runtime, const ObjectList& objects);
    /// Appends `command` with `key`'s name kept in the list, and its hash.
    void Push(DrawList& list, DrawCommand command, std::string_view name);

    /// What Build sorts, kept so a frame reuses the room the last one made.
    struct WorldItem {
        int order = 0;
        int kind = 0;
        const SceneObject* object = nullptr;
        int index = 0;
    };
    std::vector<WorldItem> world_;
    std::vector<const SceneObject*> ui_;
    std::vector<const SceneObject*> backdrops_;
    /// Per large nine-sliced picture of the scene, the scale (raster to natural size) it is
    /// drawn at: sorted by sprite, then scale.
    std::vector<std::pair<const std::string*, float>> shared_;
    /// This frame's focused button, or null.
    const SceneObject* focused_ = nullptr;
    float screenWidth_ = 0;
    float screenHeight_ = 0;
};

/// The key of a sprite drawn `pixels` large: a vector sprite at the raster side that covers
/// it (a step of SpriteLibrary's ladder, or with `exact` just that size), a bitmap by name, or
/// the plain rectangle for an empty name. A name the library does not know is a bitmap key,
/// which the store draws as the plain rectangle.
PictureKey SpriteKey(const SpriteLibrary& sprites, const std::string& name, Vec2 pixels,
                     bool exact = false);

}  // namespace sb
