#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/reusing_map.h"
#include "platform/sdl/font_finder.h"
#include "platform/ui_components.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sb {

/// Rendered texts, kept as textures until they change. Text is rendered white, so one texture
/// serves every colour (the renderer tints it).
class TextCache {
  public:
    /// One rendered text.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        /// Tells this picture apart from every other texture (see NextTextureSerial).
        std::uint64_t serial = 0;
        bool usedThisFrame = true;
        /// Rendered ahead (see Warm): kept, shown or not, until ForgetWarm.
        bool kept = false;
        /// Its texture let go (see Release): `texture` is null, `width`, `height` and `serial`
        /// still hold, and Restore renders it again.
        bool released = false;
    };

    /// Fonts are opened lazily, per size, from the files; an empty fixed-width or display file
    /// falls back to the sans-serif file of the same weight.
    TextCache(SDL_Renderer* renderer, FontFiles fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Starts SDL_ttf; false with `error` set when it cannot.
    static bool Start(std::string& error);
    /// Stops SDL_ttf again (once per successful Start).
    static void Stop();

    /// The texture of `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
    /// breaks), in the fixed-width face when `monospace`, else in the display face when
    /// `display`; nullptr for an empty text or one the font cannot render.
    const Entry* Get(std::string_view text, int pixelSize, bool bold, TextAlign align,
                     int wrapWidth, bool monospace = false, bool display = false);
    /// Drops the texts nobody asked for since the last call: a label that changed lets its old
    /// picture go, and a label that stays the same is never rendered again.
    void EndFrame();

    /// Queues a text to be rendered ahead by WarmSome (same arguments as Get) and kept until
    /// ForgetWarm; `soon` when the next frame shows it, so it goes first.
    void Warm(std::string_view text, int pixelSize, bool bold, TextAlign align, int wrapWidth,
              bool monospace, bool display, bool soon);
    /// Renders queued texts, soon ones first, until `deadline` passes (at least one per call).
    void WarmSome(std::chrono::steady_clock::time_point deadline);
    /// Whether queued texts are left (only those wanted soon, with `soonOnly`).
    bool Warming(bool soonOnly) const;
    /// Forgets the queue and drops the texts rendered ahead that no frame used since.
    void ForgetWarm();

    /// Whether the text with this serial is still kept, as `texture` (null for a released one).
    bool Holds(std::uint64_t serial, const SDL_Texture* texture) const;
    /// Lets go of the texture of a text rendered ahead, when the renderer only draws a copy of
    /// it; the entry stays, and Get keeps returning it (released, without texture). False when
    /// no such text is kept with a texture.
    bool Release(std::uint64_t serial);
    /// The texture of the text with this serial, a released one rendered again (same serial and
    /// size); null when there is none or it cannot be rendered.
    SDL_Texture* Restore(std::uint64_t serial);

    /// Textures rendered so far, for tests.
    int RenderCount() const { return renders_; }
    /// Textures kept now.
    std::size_t Size() const { return entries_.size(); }

  private:
    enum class Face { Sans, Monospace, Display };
    using Key = std::tuple<std::string, int, bool, TextAlign, int, Face>;
    /// Finds a text without copying it into a key first: asked for every label every frame.
    struct KeyLess {
        using is_transparent = void;
        using View = std::tuple<std::string_view, int, bool, TextAlign, int, Face>;
        static View Viewed(const Key& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key),
                    std::get<3>(key), std::get<4>(key), std::get<5>(key)};
        }
        static const View& Viewed(const View& view) { return view; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Viewed(a) < Viewed(b);
        }
    };
    using FontKey = std::tuple<int, bool, Face>;
    TTF_Font* Font(int pixelSize, bool bold, Face face);
    /// Renders `key`'s text into `entry`'s texture, sizing it; false when it cannot.
    bool Render(const Key& key, Entry& entry);
    void CloseFonts();

    SDL_Renderer* renderer_;
    FontFiles files_;
    /// A font file mapped into memory, read-only; empty when it cannot be.
    class MappedFile {
      public:
        MappedFile() = default;
        explicit MappedFile(const std::string& path);
        ~MappedFile();
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(MappedFile&& other) noexcept;
        bool Empty() const { return !data_; }
        const void* Data() const { return data_; }
        int Size() const { return size_; }

      private:
        void* data_ = nullptr;
        int size_ = 0;
    };
    /// Each font file, which its open fonts read from: declared first, so it outlives them.
    std::map<std::string, MappedFile> fontFiles_;
    std::map<FontKey, TTF_Font*> fonts_;
    /// A text let go leaves its room (the entry and the text's buffer) to the next new text, so
    /// a label that changes (a score) allocates nothing.
    ReusingMap<Key, Entry, KeyLess> entries_;
    struct Queued {
        Key key;
        bool soon = false;
    };
    /// Texts to render ahead, soon ones first.
    std::deque<Queued> warm_;
    int renders_ = 0;
};

}  // namespace sb
