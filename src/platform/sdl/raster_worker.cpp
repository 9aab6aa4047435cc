#include "platform/sdl/raster_worker.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/sdl/svg_rasteriser.h"

namespace sb {

bool AllOpaque(const std::uint8_t* rgba, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

VectorRaster::~VectorRaster() {
    if (pixels) SDL_FreeSurface(pixels);
}

VectorRaster::VectorRaster(VectorRaster&& other) noexcept
    : pixels(std::exchange(other.pixels, nullptr)),
      opaque(other.opaque),
      error(std::move(other.error)) {}

VectorRaster& VectorRaster::operator=(VectorRaster&& other) noexcept {
    std::swap(pixels, other.pixels);
    opaque = other.opaque;
    error = std::move(other.error);
    return *this;
}

VectorRaster VectorRaster::Draw(const std::string& svg, int side, bool windowLayout) {
    VectorRaster raster;
    // SDL2_image parses and rasterises each call with state of its own, and surfaces and pixel
    // conversions share nothing a second thread could disturb.
    SDL_Surface* surface = RasteriseSvgSurface(svg, side, side, raster.error);
    if (!surface) return raster;
    if (SDL_LockSurface(surface) != 0) {
        raster.error = SDL_GetError();
        SDL_FreeSurface(surface);
        return raster;
    }
    // The rasteriser hands over RGBA32, whose fourth byte is the alpha.
    raster.opaque = AllOpaque(static_cast<const std::uint8_t*>(surface->pixels), surface->w,
                              surface->h, surface->pitch);
    SDL_UnlockSurface(surface);
    if (!windowLayout) {
        raster.pixels = surface;
        return raster;
    }
    raster.pixels = SDL_ConvertSurfaceFormat(surface, kWindowTextureFormat, 0);
    SDL_FreeSurface(surface);
    if (!raster.pixels) raster.error = SDL_GetError();
    return raster;
}

RasterWorker::RasterWorker() : thread_([this] { Run(); }) {}

RasterWorker::~RasterWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t RasterWorker::Queue(std::shared_ptr<const std::string> svg, int side) {
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        queue_.push_back({ticket, std::move(svg), side});
    }
    wake_.notify_one();
    return ticket;
}

VectorRaster RasterWorker::Collect(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                     [&](const Job& job) { return job.ticket == ticket; });
    if (queued != queue_.end()) {
        // Not begun: drawn here rather than waiting behind the others.
        const Job job = std::move(*queued);
        queue_.erase(queued);
        lock.unlock();
        return VectorRaster::Draw(*job.svg, job.side, true);
    }
    const auto ready = [&] {
        return std::find_if(done_.begin(), done_.end(),
                            [&](const Finished& f) { return f.ticket == ticket; });
    };
    finished_.wait(lock, [&] { return drawing_ != ticket || ready() != done_.end(); });
    const auto found = ready();
    if (found == done_.end()) return {};
    VectorRaster raster = std::move(found->raster);
    done_.erase(found);
    return raster;
}

bool RasterWorker::TakeFinished(Finished& out) {
    const std::lock_guard lock(mutex_);
    if (done_.empty()) return false;
    out = std::move(done_.front());
    done_.pop_front();
    return true;
}

void RasterWorker::Clear() {
    std::deque<Job> queued;
    std::deque<Finished> finished;
    {
        const std::lock_guard lock(mutex_);
        queued.swap(queue_);
        finished.swap(done_);
        dropDrawing_ = drawing_ != 0;
    }
    // Freed outside the lock: a screen-sized raster takes a moment.
}

bool RasterWorker::Busy() const {
    const std::lock_guard lock(mutex_);
    return !queue_.empty() || drawing_ != 0 || !done_.empty();
}

void RasterWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        drawing_ = job.ticket;
        dropDrawing_ = false;
        lock.unlock();
        VectorRaster raster = VectorRaster::Draw(*job.svg, job.side, true);
        lock.lock();
        const bool wanted = !dropDrawing_;
        if (wanted) done_.push_back({job.ticket, std::move(raster)});
        drawing_ = 0;
        dropDrawing_ = false;
        finished_.notify_all();
        if (!wanted) {
            // Freed outside the lock.
            lock.unlock();
            raster = VectorRaster{};
            lock.lock();
        }
    }
}

}  // namespace sb
