#pragma once

#include <SDL_pixels.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace sb {

/// The layout of window surfaces and of rendered text: SDL's software renderer blends it onto
/// the window with its fast blitter, other layouts through a slower general one.
inline constexpr std::uint32_t kWindowTextureFormat = SDL_PIXELFORMAT_ARGB8888;

/// Whether every pixel of RGBA rows (`pitch` bytes apart) is fully opaque.
bool AllOpaque(const std::uint8_t* rgba, int width, int height, int pitch);

/// Pixels of one vector picture drawn at one size, in the window's layout, ready to be copied
/// into a texture. Owns its surface; empty (`pixels` null, `error` set) when it cannot be drawn.
class VectorRaster {
  public:
    VectorRaster() = default;
    ~VectorRaster();
    VectorRaster(VectorRaster&& other) noexcept;
    VectorRaster& operator=(VectorRaster&& other) noexcept;
    VectorRaster(const VectorRaster&) = delete;
    VectorRaster& operator=(const VectorRaster&) = delete;

    /// Draws `svg` to fit `side` x `side` pixels. Touches no renderer or texture, so it may run
    /// on any thread. With `windowLayout` the pixels are converted to the window's layout here
    /// (on a worker, so the thread drawing frames only copies them); otherwise they stay RGBA32.
    static VectorRaster Draw(const std::string& svg, int side, bool windowLayout);

    SDL_Surface* pixels = nullptr;
    /// Every pixel fully opaque.
    bool opaque = false;
    std::string error;

  private:
    /// The surface whose memory `pixels` lies in, when `pixels` only views it (turned into the
    /// window's layout where it lay); null when `pixels` owns its memory.
    SDL_Surface* memory_ = nullptr;
};

/// Draws vector pictures on threads of its own (a few, one picture each at a time), so a frame
/// never waits for a picture that it does not show yet, and a scene's first frame, which needs
/// a dozen at once, gets them side by side. Textures and the renderer stay on the thread that
/// draws frames: it collects the finished pixels with `TakeFinished` and uploads them itself.
class RasterWorker {
  public:
    /// A finished picture and the ticket `Queue` gave for it.
    struct Finished {
        std::uint64_t ticket = 0;
        VectorRaster raster;
    };
    /// Starts `threads` threads; 0 (the default) takes one less than the processor's cores,
    /// at least one and at most three (more made a scene's first frame no faster, and each
    /// holds a raster while it draws).
    explicit RasterWorker(unsigned threads = 0);
    /// Waits for the pictures being drawn, if any; queued ones are dropped.
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    /// Queues `svg` to be drawn at `side` pixels; the ticket (never 0) names the result.
    std::uint64_t Queue(std::shared_ptr<const std::string> svg, int side);
    /// The ticket's picture, at once: drawn on the calling thread when the worker has not begun
    /// it, waited for when it has. Only for tickets not yet taken.
    VectorRaster Collect(std::uint64_t ticket);
    /// Hands over one finished picture, oldest first; false when none is finished.
    bool TakeFinished(Finished& out);
    /// Drops the queued pictures and forgets the finished ones; those being drawn are dropped
    /// when they finish.
    void Clear();
    /// Queued or being drawn, not yet taken.
    bool Busy() const;

  private:
    struct Job {
        std::uint64_t ticket = 0;
        std::shared_ptr<const std::string> svg;
        int side = 0;
    };
    void Run();
    bool Drawing(std::uint64_t ticket) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> queue_;
    std::deque<Finished> done_;
    /// The tickets being drawn now.
    std::vector<std::uint64_t> drawing_;
    /// Counts Clear calls: a picture begun before the last one is not wanted any more.
    std::uint64_t generation_ = 0;
    std::uint64_t nextTicket_ = 1;
    bool stopping_ = false;
    /// Declared last: started once everything they read exists.
    std::vector<std::thread> threads_;
};

}  // namespace sb
