/*
 * Renders texts to textures and keeps them by text, size, weight, alignment, wrap width and face.
 * A lookup that misses renders at once, opening the font if needed, and marks the entry as used;
 * the end of the frame then drops entries neither used nor kept. Texts can also be queued and
 * rendered ahead within a time budget, which marks them as kept. Such a text may give up its
 * texture and have it rendered again under the same serial. SDL_ttf has to be started before any
 * text is rendered.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/sdl/texture_serial.h"

namespace sb {

namespace {

// Font sizes a label may ask for; beyond this a texture would exceed what renderers accept.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
// Fonts of sizes no longer in use are closed once this many are open (a window being resized
// walks through many sizes).
constexpr std::size_t kMaxOpenFonts = 24;
// Entries kept for reuse: more than the texts that change on one frame of any screen. Enough
// are made at once, with room for a line of text, for every text the busiest screen (the menu
// with its panels made ready ahead) shows, so that making them ready takes no new entries.
constexpr std::size_t kSpareEntries = 192;
constexpr std::size_t kReadyEntries = 160;
constexpr std::size_t kReadyTextRoom = 32;

int WrapAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // An empty file cannot be mapped, and the upper limit keeps the size within the int that
    // SDL_RWFromConstMem takes. The mapping stays valid after the descriptor is closed.
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT32_MAX) {
        void* at =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            data_ = at;
            size_ = static_cast<int>(info.st_size);
        }
    }
    ::close(fd);
}

TextCache::MappedFile::~MappedFile() {
    if (data_) ::munmap(data_, static_cast<std::size_t>(size_));
}

// Swapping hands this object's former mapping to `other`, whose destructor unmaps it, so each
// mapping is released once.
TextCache::MappedFile& TextCache::MappedFile::operator=(MappedFile&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts)
    : renderer_(renderer),
      files_(std::move(fonts)),
      entries_(kSpareEntries, kReadyEntries,
               [](Key& key) { std::get<0>(key).reserve(kReadyTextRoom); }) {
    if (files_.monospace.empty()) files_.monospace = files_.regular;
    if (files_.monospaceBold.empty()) files_.monospaceBold = files_.bold;
    if (files_.display.empty()) files_.display = files_.regular;
    if (files_.displayBold.empty()) files_.displayBold = files_.bold;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    // Fonts are closed here in the body, while the mapped files they read from still exist;
    // members are destroyed only afterwards.
    CloseFonts();
}

bool TextCache::Start(std::string& error) {
    if (TTF_Init() == 0) return true;
    error = TTF_GetError();
    return false;
}

void TextCache::Stop() {
    TTF_Quit();
}

void TextCache::CloseFonts() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, Face face) {
    const FontKey key{pixelSize, bold, face};
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // All open fonts go at once, so a pointer returned earlier may be dead after this call: with
    // 24 open, asking for a new size leaves just that one. Render therefore fetches its font right
    // before using it.
    if (fonts_.size() >= kMaxOpenFonts) CloseFonts();
    const std::string& file = face == Face::Monospace
                                  ? (bold ? files_.monospaceBold : files_.monospace)
                              : face == Face::Display ? (bold ? files_.displayBold : files_.display)
                                                      : (bold ? files_.bold : files_.regular);
    // Each size is a font of its own; opened from the mapped file, opening one costs no file
    // reads, and only the pages its glyphs use are ever loaded.
    auto [mapped, unmapped] = fontFiles_.try_emplace(file);
    // Mapping is tried only the first time a path is seen. If it fails, the empty entry stays and
    // every size of that file is opened by path instead.
    if (unmapped) mapped->second = MappedFile(file);
    const MappedFile& bytes = mapped->second;
    TTF_Font* font = bytes.Empty() ? TTF_OpenFont(file.c_str(), pixelSize)
                                   : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.Data(), bytes.Size()),
                                                    1, pixelSize);
    // A font that fails to open is not stored, so the next text needing it tries again.
    if (font) fonts_[key] = font;
    return font;
}

const TextCache::Entry* TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                       TextAlign align, int wrapWidth, bool monospace,
                                       bool display) {
    if (text.empty()) return nullptr;
    // Clamping comes before the lookup, so sizes 600 and 512 share one entry. Warm has to
    // normalise its arguments the same way, or its texts would not be found here.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    const Face face = monospace ? Face::Monospace : display ? Face::Display : Face::Sans;
    const KeyLess::View view{text, pixelSize, bold, align, wrapWidth, face};
    if (const auto it = entries_.find(view); it != entries_.end()) {
        it->second.usedThisFrame = true;
        // No texture means either a remembered failure, answered with null, or a released text,
        // whose size and serial the caller can still use.
        return it->second.texture || it->second.released ? &it->second : nullptr;
    }
    // A failure is remembered too (as an entry without texture), so a text the font cannot
    // render is not retried every frame.
    const auto made = entries_.Insert(entries_.lower_bound(view), [&](Key& key) {
        // The key is filled in place, so a reused entry's string buffer serves again and a text
        // that fits it allocates nothing.
        auto& [room, size, weight, alignment, wrap, madeFace] = key;
        room.assign(text);
        size = pixelSize;
        weight = bold;
        alignment = align;
        wrap = wrapWidth;
        madeFace = face;
    });
    Entry& entry = made->second;
    if (!Render(made->first, entry)) return nullptr;
    entry.serial = NextTextureSerial();
    return &entry;
}

bool TextCache::Render(const Key& key, Entry& entry) {
    const auto& [text, pixelSize, bold, align, wrapWidth, face] = key;
    TTF_Font* font = Font(pixelSize, bold, face);
    if (!font) return false;
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
    if (!surface) return false;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (!entry.texture) return false;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    return true;
}

// Only kept entries qualify, because the others may be dropped at the end of a frame. Releasing a
// second time returns false, as the texture is already null.
bool TextCache::Release(std::uint64_t serial) {
    for (auto& [key, entry] : entries_) {
        if (entry.serial != serial) continue;
        if (!entry.kept || !entry.texture) return false;
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
        entry.released = true;
        return true;
    }
    return false;
}

SDL_Texture* TextCache::Restore(std::uint64_t serial) {
    for (auto& [key, entry] : entries_) {
        if (entry.serial != serial) continue;
        if (!entry.released) return entry.texture;
        // Cleared before rendering, so if that fails Get treats the entry as a text that cannot be
        // rendered.
        entry.released = false;
        // The same text at the same size renders the same pixels: its copies still fit.
        return Render(key, entry) ? entry.texture : nullptr;
    }
    return nullptr;
}

void TextCache::Warm(std::string_view text, int pixelSize, bool bold, TextAlign align,
                     int wrapWidth, bool monospace, bool display, bool soon) {
    if (text.empty()) return;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    const Face face = monospace ? Face::Monospace : display ? Face::Display : Face::Sans;
    if (const auto it = entries_.find(KeyLess::View{text, pixelSize, bold, align, wrapWidth, face});
        it != entries_.end()) {
        it->second.kept = true;
        return;
    }
    Queued queued{Key{std::string(text), pixelSize, bold, align, wrapWidth, face}, soon};
    // A soon text goes behind the other soon ones and ahead of the rest: adding s3 to s1, s2, n1
    // gives s1, s2, s3, n1.
    if (soon)
        warm_.insert(
            std::find_if(warm_.begin(), warm_.end(), [](const Queued& q) { return !q.soon; }),
            std::move(queued));
    else
        warm_.push_back(std::move(queued));
}

void TextCache::WarmSome(std::chrono::steady_clock::time_point deadline) {
    while (!warm_.empty()) {
        const Queued queued = std::move(warm_.front());
        warm_.pop_front();
        const auto& [text, pixelSize, bold, align, wrapWidth, face] = queued.key;
        // Checked before Get, which marks the entry as used either way. An entry that was already
        // there may have been shown this frame, so its mark must stay.
        const bool existed = entries_.find(KeyLess::Viewed(queued.key)) != entries_.end();
        Get(text, pixelSize, bold, align, wrapWidth, face == Face::Monospace,
            face == Face::Display);
        const auto it = entries_.find(KeyLess::Viewed(queued.key));
        if (it == entries_.end()) continue;
        it->second.kept = true;
        // Rendered ahead, not shown: the frame's EndFrame must not count it as used.
        if (!existed) it->second.usedThisFrame = false;
        if (std::chrono::steady_clock::now() >= deadline) return;
    }
}

bool TextCache::Warming(bool soonOnly) const {
    // Looking at the front is enough, since Warm keeps soon texts ahead of all others.
    return !warm_.empty() && (!soonOnly || warm_.front().soon);
}

bool TextCache::Holds(std::uint64_t serial, const SDL_Texture* texture) const {
    for (const auto& [key, entry] : entries_)
        if (entry.serial == serial) return entry.texture == texture;
    return false;
}

void TextCache::ForgetWarm() {
    warm_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A text used this frame only loses its kept mark and from then on lives by EndFrame's
        // rule; the caller may still be drawing its texture.
        if (!it->second.kept || it->second.usedThisFrame) {
            it->second.kept = false;
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = entries_.erase(it);
    }
}

// Belongs after the frame's last Get, as entries dropped here leave earlier pointers to them
// dangling. A text shown on frame 1 but not on frame 2 has its mark cleared at the end of the
// first and is destroyed at the end of the second.
void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.usedThisFrame || it->second.kept) {
            it->second.usedThisFrame = false;
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = entries_.erase(it);
    }
}

}  // namespace sb
