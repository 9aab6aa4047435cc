#pragma once

#include <SDL_rect.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/camera.h"
#include "platform/geometry.h"
#include "platform/reusing_map.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/turned_blit.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sb {

class ObjectList;
class RasterWorker;
class Runtime;
class SceneObject;
class VectorRaster;
struct Image;
struct TextLabel;

/// Draws a runtime's objects: the camera's background and the backdrops, then world sprites,
/// lines and labels by
/// draw order, then the screen-space UI in hierarchy order, all at the runtime's screen size.
/// The button the menu keys have reached gets a frame. Each frame is first written down as a
/// list of draw calls; a frame whose list is the same as the last one drawn need not be drawn
/// again.
class SceneRenderer {
  public:
    /// How frames are drawn.
    enum class Method {
        /// On SDL's software renderer, which would otherwise scale and tint every picture again
        /// on every frame and redraw the whole screen: pictures are kept ready at the size and
        /// tint they are drawn, and only the part of the screen that changed is drawn again.
        /// Other renderers draw every frame whole.
        Fastest,
        /// Every frame whole, every picture straight from its texture (to compare against).
        Straight,
    };
    /// `frame`: the surface a renderer made by SDL_CreateSoftwareRenderer draws into, so that
    /// turned pictures can be blended into it directly; a window's software renderer finds its
    /// own. Without one SDL turns them, several times slower.
    SceneRenderer(SDL_Renderer* renderer, TextCache& texts, Method method = Method::Fastest,
                  SDL_Surface* frame = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws one frame into the back buffer. `pressed` is the UI button a finger or the mouse
    /// holds down, drawn darker as feedback; it may be null.
    void Draw(Runtime& runtime, const SceneObject* pressed = nullptr);
    /// Draws the frame only when it would differ from the last one drawn, or after
    /// `Invalidate`; false, with the back buffer untouched, when it would look the same.
    bool DrawIfChanged(Runtime& runtime, const SceneObject* pressed = nullptr);
    /// The next `DrawIfChanged` draws: the window lost its picture (exposed, resized, reset).
    void Invalidate() { drawnValid_ = false; }
    /// Where the last frame drawn differs from the one before it, in pixels; null when it was
    /// drawn whole. Presenting only this part is enough.
    const std::vector<SDL_Rect>* LastChange() const { return partial_ ? &change_ : nullptr; }

    /// Vector rasters (and texts) a frame had to make (or wait for) itself because they were
    /// not ready yet or had been let go, for tests.
    int RastersMadeAtOnce() const { return rastersMadeAtOnce_; }
    /// Vector rasters kept now, of every sprite and size, for tests.
    std::size_t RastersKept() const;
    /// Rasters and texts let go because only copies of them made ahead are drawn (see
    /// ReleaseIfCopied), for tests.
    int PicturesReleased() const { return picturesReleased_; }

  private:
    struct DrawCommand;
    struct DrawList;
    /// A picture kept ready at one size and colour. `used`: the frame drawn (see `submitted_`)
    /// that last showed it; `since`: the one that made it.
    struct PreparedTexture {
        SDL_Texture* texture = nullptr;
        long long used = 0;
        long long since = 0;
        /// Made ahead for what the scene may show (see Warm): kept until the scene goes.
        bool kept = false;
        /// Its pixels, read back the first time it is drawn turned (see BlendTurned).
        TurnablePixels turnable;
    };
    /// Picture serial, tint as 0xRRGGBBAA, width, height, flip, then the source part (x, y, w, h).
    using PreparedKey = std::tuple<std::uint64_t, std::uint32_t, int, int, int, int, int, int, int>;
    struct SpriteTexture {
        int version = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        bool opaque = false;
        /// The one colour of a picture whose pixels are all alike (0xRRGGBBAA).
        std::optional<std::uint32_t> flat;
    };
    /// One raster of a vector sprite; null `texture` records a source that cannot be drawn.
    struct VectorTexture {
        int version = 0;
        int side = 0;
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
        std::uint64_t serial = 0;
        bool opaque = false;
        /// Non-zero while the worker rasterises it (`texture` null until then).
        std::uint64_t ticket = 0;
        /// Made ready for what the scene may show: kept, shown or not, until the scene goes.
        bool kept = false;
        /// Shown by the scene's first frame, which waits for it when it can.
        bool soon = false;
        /// Its texture let go while only copies of it are drawn (see ReleaseIfCopied);
        /// made again at once when it is drawn as it is. `width` x `height`: its size then.
        bool released = false;
        int width = 0;
        int height = 0;
    };
    /// A texture and what tells it apart from every other: addresses of freed textures come
    /// back for new pictures, serials never do.
    struct Picture {
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        /// Every pixel fully opaque: drawn untinted-alpha and upright it is copied, not blended.
        bool opaque = false;
        /// All its pixels alike, this colour (0xRRGGBBAA): drawn upright it is a filled rectangle.
        std::optional<std::uint32_t> flat;
        /// A vector raster whose texture was let go (`texture` null): its copies at drawn size
        /// are still drawn, and `Restored` makes it again for anything else. `width` x `height`
        /// is its size in pixels (only set when released; otherwise the texture's).
        bool released = false;
        int width = 0;
        int height = 0;
    };
    /// The texture of a library sprite drawn `pixels` large; the plain white one (with one log
    /// line) when the library has no usable picture of that name. A vector sprite is rasterised
    /// at one of a few steps of size at least `pixels`, so a size that changes a little reuses
    /// it; `exact` rasterises it at just the size that covers `pixels`.
    Picture SpritePicture(Runtime& runtime, const std::string& name, Vec2 pixels,
                          bool exact = false);
    Picture VectorPicture(Runtime& runtime, const std::string& name, Vec2 pixels, bool exact);
    /// Puts a vector raster into `made`'s texture (logging once per name when it cannot).
    void Upload(Runtime& runtime, const std::string& name, VectorTexture& made,
                VectorRaster raster);
    /// After a scene loads (or the screen changes size), queues every picture and text its
    /// objects may show, hidden panels included, at the size they show; then, each frame,
    /// uploads what the worker finished and renders texts within a small budget. True while
    /// the last frame should stay on screen because what the new scene shows at once is not
    /// ready yet (for a few frames at most).
    bool Warm(Runtime& runtime);
    void QueueScene(Runtime& runtime);
    void WarmVector(Runtime& runtime, const std::string& name, Vec2 pixels, bool exact, bool soon);
    /// Stops making ready what the last scene or screen size needed; with `sceneChanged` its
    /// large pictures go too.
    void ForgetWarm(bool sceneChanged);
    /// Writes the frame the scene's shown (or hidden) objects would draw, and queues the
    /// copies of its pictures that would be kept ready (see Prepared) to be made ahead.
    void Rehearse(Runtime& runtime, bool shown);
    /// Whether a picture's texture still exists (it is named by its serial); a released raster
    /// counts, since it can be made again.
    bool Alive(const Picture& picture) const;
    /// Whether the picture can be drawn: it has a texture, or is a released raster.
    static bool Drawable(const Picture& picture) { return picture.texture || picture.released; }
    /// A picture's size in pixels; false when it has none.
    static bool PictureSize(const Picture& picture, int& width, int& height);
    /// A text's picture, released or not.
    static Picture TextPicture(const TextCache::Entry& entry);
    /// The picture's texture, a released raster or text made again at once (from the raster cache
    /// when it holds it); null when it cannot be made.
    SDL_Texture* Restored(const Picture& picture);
    /// Lets go of the texture of a raster or text that only hidden panels draw, and only through
    /// copies made ahead, once the last of those copies is made: a raster and its copies at drawn
    /// size would otherwise both stay for as long as the scene lasts.
    void ReleaseIfCopied(std::uint64_t serial);
    /// Whether the command's picture drawn `width` x `height` needs no copy of its own.
    static bool CopyIsEnough(const DrawCommand& command, int width, int height);
    /// The size a UI image's picture is rasterised at: as drawn, or for a nine-sliced one as
    /// large as its corners are drawn, or as another large one of the scene of up to twice
    /// that size (see ShareNineSliceRasters).
    Vec2 UiPictureSize(Runtime& runtime, const SceneObject& object, const Rect& rect) const;
    /// Notes the sizes the scene's large nine-sliced pictures are drawn at, so that panels of
    /// nearly one size share one raster (see UiPictureSize).
    void ShareNineSliceRasters(Runtime& runtime, const ObjectList& objects);
    /// A UI label's pixel size; 0 when it cannot be drawn.
    static int UiPixelSize(Runtime& runtime, const TextLabel& label);
    /// Frees rasters of sizes no longer drawn.
    void DropStaleRasters();
    /// `source` is the part of the picture drawn (all of it when its width is 0).
    void AddPicture(Picture picture, Vec2 centre, Vec2 size, float degrees, Color color, bool flipX,
                    bool flipY, SDL_Rect source = {});
    /// A UI picture with corners that keep their shape (see Image::sliceBorder): nine pieces of
    /// one raster, each a command of its own.
    void AddNineSlice(Runtime& runtime, const SceneObject& object, const Rect& rect, Color color);
    /// A backdrop image (see Image::backdrop), under everything else, cropped, never stretched.
    void AddBackdrop(Runtime& runtime, const SceneObject& object);
    /// Whether a backdrop covers the whole screen with opaque pixels, hiding those before it.
    bool HidesScreen(Runtime& runtime, const SceneObject& object);
    /// A world sprite with its pose, its turn towards the motion and its trail.
    void AddSprite(Runtime& runtime, const SceneObject& object, float pixelsPerUnit);
    void AddLine(Runtime& runtime, const SceneObject& object);
    void AddWorldText(Runtime& runtime, const SceneObject& object);
    void AddUi(Runtime& runtime, const SceneObject& object, const SceneObject* pressed);
    /// The frame that shows which button the menu keys act on.
    void AddFocusFrame(const Rect& rect, float scale);
    /// Writes this frame's draw list and its digest; the textures it names stay alive until
    /// the next call.
    void Prepare(Runtime& runtime, const SceneObject* pressed);
    /// Draws the prepared list: whole, or with `onlyWhatChanged` where possible only where it
    /// differs from the last list drawn.
    void Submit(bool onlyWhatChanged);
    /// How many of the list's first commands are drawn by copying `backdrop_` (made now if it
    /// does not show them yet): 0 when the backdrops are not worth composing.
    std::size_t ComposedBackdrops();
    void Issue(const DrawCommand& command);
    /// The size a command's picture is kept ready at; false when it is not kept ready.
    bool PreparedSize(const DrawCommand& command, int& width, int& height) const;
    static PreparedKey PreparedKeyOf(const DrawCommand& command, int width, int height);
    /// The one alpha every pixel of the command has on screen (an upright opaque or one-colour
    /// picture, tinted), or nullopt when its pixels differ.
    static std::optional<std::uint8_t> EvenAlpha(const DrawCommand& command);
    /// Whether the part of the screen being redrawn cuts the command's picture.
    bool Clipped(const DrawCommand& command) const;
    /// The command's picture made once at `width` x `height` pixels with its tint and flip, for
    /// a renderer that would otherwise redo that on every frame; null when there is nothing to
    /// do, it cannot be made, or the picture is changing size or colour (growing in, a pressed
    /// button): making it ready would cost more than drawing it, again on the next frame.
    PreparedTexture* Prepared(const DrawCommand& command, int width, int height);
    /// Makes the command's picture ready under `key` (see Prepared), whatever it is doing.
    PreparedTexture* MakePrepared(const DrawCommand& command, int width, int height,
                                  const PreparedKey& key);
    /// Lets a prepared picture's texture go, keeping its pixel buffer when there is room.
    void Drop(PreparedTexture& prepared);
    /// Fills `texture` (in `format`) with the one pixel of the current target; false when it
    /// cannot.
    bool FillFromPixel(SDL_Texture* texture, std::uint32_t format);
    /// Blends a prepared picture turned straight into the frame; false when that cannot be
    /// done here (no frame to write to, pixels unreadable) and SDL has to turn it.
    bool DrawTurned(PreparedTexture& prepared, const SDL_Rect& at, float degrees);
    /// The surface this frame is drawn into when turned pictures can be blended into it.
    SDL_Surface* FrameSurface() const;

    /// Picture serials, sorted, in room made once: filled while a scene is made ready, which
    /// must not allocate in frames that only draw.
    class SerialSet {
      public:
        SerialSet() { serials_.reserve(512); }
        void Insert(std::uint64_t serial) {
            const auto at = std::lower_bound(serials_.begin(), serials_.end(), serial);
            if (at == serials_.end() || *at != serial) serials_.insert(at, serial);
        }
        bool Contains(std::uint64_t serial) const {
            return std::binary_search(serials_.begin(), serials_.end(), serial);
        }
        void Clear() { serials_.clear(); }

      private:
        std::vector<std::uint64_t> serials_;
    };

    SDL_Renderer* renderer_;
    TextCache& texts_;
    /// See the constructor.
    SDL_Surface* ownFrame_ = nullptr;
    /// This frame's, while Submit draws (see FrameSurface).
    SDL_Surface* frame_ = nullptr;
    Picture white_;
    std::map<std::string, SpriteTexture> sprites_;
    /// Per vector sprite, the sizes drawn lately.
    std::map<std::string, std::vector<VectorTexture>> vectors_;
    long long frames_ = 0;
    /// The frame on which the screen last changed size: sizes of pictures drawn only before it
    /// were left behind by it.
    long long resizedAt_ = 0;
    /// Frames drawn (Submit calls), for keeping pictures ready.
    long long submitted_ = 0;
    /// Pictures (as PreparedKey) drawn as they are, not made ready, on this frame and the last
    /// one drawn: they were changing (see Prepared).
    std::vector<PreparedKey> drawnAsItIs_;
    std::vector<PreparedKey> drawnAsItIsBefore_;
    /// The part of the screen being redrawn, while Submit draws only what changed.
    const SDL_Rect* clip_ = nullptr;
    std::set<std::string> reportedMissing_;
    /// This frame's focused button (see UiLayer::Focused), or null.
    const SceneObject* focused_ = nullptr;
    /// This frame's list, and the last one drawn.
    std::unique_ptr<DrawList> list_;
    std::unique_ptr<DrawList> drawnList_;
    /// The list a rehearsal writes (see Rehearse), kept with its room.
    std::unique_ptr<DrawList> rehearsal_;
    /// Where the last frame drawn changed, when `partial_` (drawn in part); kept with its room,
    /// as is `changeScratch_`, so a frame allocates nothing to find it.
    std::vector<SDL_Rect> change_;
    std::vector<std::uint16_t> changeScratch_;
    bool partial_ = false;
    /// Whether pictures are kept ready at the size and colour they are drawn (see Prepared).
    bool prepare_ = false;
    /// Dropped when a drawn frame no longer uses them. Entries for the most a screen holds
    /// (about 370 on the menu, its panels made ready ahead) are made at once.
    ReusingMap<PreparedKey, PreparedTexture> prepared_{512, 512};
    /// Pixel buffers of dropped turned pictures, for the next ones (see Drop).
    static constexpr std::size_t kSpareTurnBuffers = 16;
    std::vector<std::vector<std::uint32_t>> spareTurnBuffers_;
    /// The backdrops (an opaque one filling the screen and the shades over it) composed into
    /// one opaque picture of the screen's size, copied rather than blended on every frame; and
    /// what it shows (a digest of their commands).
    SDL_Texture* backdrop_ = nullptr;
    std::uint64_t backdropDigest_ = 0;
    std::uint64_t digest_ = 0;
    /// The digest of the picture in the back buffer, when `drawnValid_`.
    std::uint64_t drawn_ = 0;
    bool drawnValid_ = false;
    /// What Prepare sorts, kept so a frame reuses the room the last one made.
    struct WorldItem {
        int order = 0;
        int kind = 0;
        const SceneObject* object = nullptr;
        int index = 0;
    };
    std::vector<WorldItem> world_;
    std::vector<const SceneObject*> ui_;
    std::vector<const SceneObject*> backdrops_;
    /// Rasterises vector pictures ahead of need; made when first needed.
    std::unique_ptr<RasterWorker> worker_;
    /// Per nine-sliced picture, the scales (raster to natural size) its large ones in the scene
    /// are drawn at, ascending (see ShareNineSliceRasters); empty before the first scene.
    std::map<std::string, std::vector<float>> sharedFits_;
    /// The scene load (Runtime::ScenesLoaded) and screen size the warm pictures are for.
    std::uint64_t warmedLoads_ = 0;
    Screen warmedScreen_;
    /// Frames the last one has stayed on screen over a new scene (see Warm).
    int heldFrames_ = 0;
    int rastersMadeAtOnce_ = 0;
    int picturesReleased_ = 0;
    /// Whether the copies for the shown [0] and the hidden [1] objects are queued.
    bool rehearsed_[2] = {false, false};
    /// Serials of pictures the hidden panels would draw through copies made ahead, and of those
    /// a rehearsed frame draws as they are (shown now, or not copied): only the first kind,
    /// never the second, may be released.
    SerialSet copiedOnly_;
    SerialSet drawnAsIs_;
    /// The runtime being drawn, while Draw or DrawIfChanged runs (see Restored).
    Runtime* runtime_ = nullptr;
    struct WarmCopy;
    /// Copies to make ahead, from `warmNext_` on.
    std::vector<WarmCopy> warmPrepared_;
    std::size_t warmNext_ = 0;
    /// This frame's screen, for culling what lies outside it.
    float screenWidth_ = 0;
    float screenHeight_ = 0;
};

}  // namespace sb
