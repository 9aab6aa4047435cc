#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/sdl/rasteriser.h"

namespace sb {

/// Draws pictures into pixels on one thread of its own, so a frame never waits for a picture it
/// does not show yet. Textures stay on the drawing thread, which takes the finished pixels
/// (`TakeFinished`) and uploads them itself. Without a thread (none asked for, or none can be
/// started, as in a browser) the pictures are drawn by `DrawOne` or `Collect` on the caller's.
class RasterWorker {
  public:
    struct Finished {
        std::uint64_t ticket = 0;
        Raster raster;
    };
    /// A picture to draw; it must touch nothing the drawing thread uses meanwhile.
    using Drawing = std::function<Raster()>;
    explicit RasterWorker(bool thread);
    /// Waits for the picture being drawn, if any; queued ones are dropped.
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    /// Whether pictures are drawn on a thread of their own.
    bool Threaded() const { return thread_.joinable(); }
    /// Queues a picture, `small` when it takes the caller's thread only a moment; the ticket
    /// (never 0) names the result.
    std::uint64_t Queue(Drawing draw, bool small);
    /// The ticket's picture, at once: drawn here when not begun, waited for when being drawn.
    /// Only for tickets not yet taken; an empty raster otherwise.
    Raster Collect(std::uint64_t ticket);
    /// Moves the ticket's picture, when not begun, before every other queued one: a frame is
    /// waiting for it.
    void Hurry(std::uint64_t ticket);
    /// Hands over one finished picture, oldest first; false when none is finished.
    bool TakeFinished(Finished& out);
    /// Draws the oldest queued picture here, with a thread of its own only a small one (the
    /// caller helps it while a frame waits); false when there is none.
    bool DrawOne();
    /// Drops the queued pictures and the finished ones not taken; the one being drawn is
    /// dropped when done.
    void Clear();

  private:
    struct Job {
        std::uint64_t ticket = 0;
        Drawing draw;
        bool small = false;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> queue_;
    std::deque<Finished> done_;
    /// The ticket being drawn now, 0 when none.
    std::uint64_t drawing_ = 0;
    /// Counts Clear calls: a picture begun before the last one is not wanted any more.
    std::uint64_t generation_ = 0;
    std::uint64_t nextTicket_ = 1;
    bool stopping_ = false;
    /// Declared last: started once everything it reads exists.
    std::thread thread_;
};

}  // namespace sb
