#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/changed_area.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/raster_worker.h"
#include "platform/sdl/rasteriser.h"

namespace sb {

class Log;
class SpriteLibrary;

/// A picture ready to draw: the store's one texture record.
struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// Tells this texture apart from every other the store made, unlike its address: a freed
    /// texture's memory comes back for the next picture. Never 0.
    std::uint64_t serial = 0;
    /// Every pixel fully opaque: drawn upright with an untinted alpha it is copied, not blended.
    bool opaque = false;
    /// All its pixels alike, this colour (0xRRGGBBAA): drawn upright it is a filled rectangle.
    std::optional<std::uint32_t> flat;
    /// A nine-sliced picture kept compact: its corners' width and height (see
    /// Raster::KeepNineSlice); 0 for any other.
    int sliceX = 0;
    int sliceY = 0;
    /// Kept compact: what stretches across, or down, is alike all along (see Raster::EvenAcross).
    bool sliceEvenAcross = false;
    bool sliceEvenDown = false;
    /// Kept compact: the pieces wholly opaque (see Raster::OpaquePieces).
    std::uint16_t opaquePieces = 0;
};

/// A draw command with its picture found and its place worked out in pixels: what a
/// submitter draws.
struct ResolvedCommand {
    /// Null for a polygon (see `vertexCount`).
    const Picture* picture = nullptr;
    /// The part of the picture drawn, in its pixels.
    SDL_Rect source{};
    SDL_FRect target{};
    float degrees = 0;
    SDL_Color tint{};
    int flip = 0;
    int firstVertex = 0;
    int vertexCount = 0;
};

/// One frame resolved. Its pictures stay alive until the store's next Evict.
struct ResolvedFrame {
    SDL_Color background{};
    Screen screen;
    std::vector<ResolvedCommand> commands;
    /// What each command draws and every pixel it may touch, in the same order.
    std::vector<DrawnItem> items;
    /// The first `backdrops` commands draw the backdrops that show, lowest first.
    std::size_t backdrops = 0;
    const std::vector<SDL_Vertex>* vertices = nullptr;
    /// The draw list's (see DrawList::digest).
    std::uint64_t digest = 0;

    ResolvedFrame();
    void Clear();
};

/// Makes and keeps the pictures draw lists name: resolves keys to textures, rasterises what is
/// missing (vector pictures on one worker thread, or on the drawing thread without one), and
/// evicts what no frame needs any more. Textures and the renderer stay on the drawing thread.
class PictureStore {
  public:
    /// `thread`: rasterise vector pictures ahead on a thread of their own; without one (or when
    /// none can be started) they are drawn on the caller's thread, one per Work call. Without a
    /// renderer only Preload may be called until Target gives one.
    PictureStore(SDL_Renderer* renderer, Rasteriser& rasteriser, bool thread = true);
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    /// The renderer textures are made for, once: a store made before its window had none.
    void Target(SDL_Renderer* renderer);
    /// Resolves every command of `list` into `frame`: pictures found, parts and texts placed in
    /// pixels, what lies wholly off screen or under a backdrop that hides it left out. With
    /// `complete`, whatever is missing is made now (waiting for the worker where it draws it).
    /// Otherwise only small pictures nobody is making yet are made now; a large one is queued,
    /// and false says the frame must wait for it or for what is being preloaded.
    bool Resolve(const DrawList& list, const SpriteLibrary& sprites, Log& log, bool complete,
                 ResolvedFrame& frame);
    /// Starts making every picture `list` names that is not kept, in its order: vector pictures
    /// on the worker, texts and bitmaps within Work's time. They stay until the next Preload;
    /// every picture it does not name goes now, so a scene's pictures never sit beside the
    /// last one's.
    void Preload(const DrawList& list, const SpriteLibrary& sprites);
    /// Without a thread, before there is a renderer: draws the vector pictures the last
    /// Preload queued for what shows first, now, for Work to upload once Target gives one. A
    /// browser starts WebGL meanwhile; natively it is work the first frame does anyway.
    void DrawAhead();
    /// Preloading work until `deadline` (at least one step): uploads what the worker finished,
    /// makes queued texts and bitmaps, and draws queued vector pictures when there is no
    /// thread, or with `help` the small ones (a frame waits for them).
    void Work(std::chrono::steady_clock::time_point deadline, const SpriteLibrary& sprites,
              Log& log, bool help = false);
    /// After a frame is drawn: lets go of pictures the last Preload did not name that no frame
    /// drew lately (a text at once, a large picture after half a second, others after ten).
    void Evict();

  private:
    /// A key with its name kept.
    struct StoredKey {
        PictureKey key;
        std::string name;
    };
    struct KeyLess {
        using is_transparent = void;
        static const PictureKey& Of(const PictureKey& key) { return key; }
        static const PictureKey& Of(const StoredKey& stored) { return stored.key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Of(a) < Of(b);
        }
    };
    struct Entry {
        /// No texture yet while it is being made; none at all when it cannot be.
        Picture picture;
        /// Evict count of the last frame that drew it.
        long long used = 0;
        /// Named by the last Preload; `soon` when what shows now draws it.
        bool wanted = false;
        bool soon = false;
        /// Being drawn by the worker under this ticket.
        std::uint64_t ticket = 0;
        /// A text or bitmap waiting for Work.
        bool queued = false;
        /// It cannot be made: drawn as the plain rectangle, a text not at all.
        bool failed = false;
        bool Ready() const { return picture.texture || failed; }
    };
    using Entries = std::map<StoredKey, Entry, KeyLess>;

    /// The entry of `key`, made (empty) when missing.
    Entries::iterator Find(const PictureKey& key);
    /// The picture to draw for an entry that is ready: its own, the white one for a sprite
    /// that cannot be drawn, null for a text that cannot.
    const Picture* Drawable(const Entries::value_type& entry) const;
    /// Makes an entry's picture now (taking it from the worker when it draws it).
    void MakeNow(Entries::value_type& entry, const SpriteLibrary& sprites, Log& log);
    /// Puts an entry a frame waits for before the preloading of what no frame shows yet (a
    /// hidden panel's picture would otherwise come first).
    void Hurry(Entries::iterator entry);
    /// Starts making an entry's picture: a vector on the worker, anything else by Work.
    void Queue(Entries::value_type& entry, const SpriteLibrary& sprites);
    /// Puts pixels into the entry's texture; a failure makes it the plain rectangle (one log
    /// line per name).
    void Upload(Entries::value_type& entry, Raster raster, Log& log);
    void Forget(Entries::iterator entry);
    /// Rasterises a vector key's picture, on any thread.
    RasterWorker::Drawing VectorDrawing(const std::string& svg, const PictureKey& key);
    /// Whether the picture, once made, is large enough to rasterise off the drawing thread.
    static bool Large(const PictureKey& key);

    SDL_Renderer* renderer_ = nullptr;
    Rasteriser& rasteriser_;
    Entries entries_;
    Picture white_;
    /// Texts and bitmaps for Work, in the order preloaded.
    std::deque<Entries::iterator> queue_;
    std::uint64_t nextSerial_ = 1;
    long long frames_ = 0;
    std::set<std::string> reported_;
    /// Declared last, so destroyed first: its thread stops before what it hands pictures to goes.
    RasterWorker worker_;
};

}  // namespace sb
