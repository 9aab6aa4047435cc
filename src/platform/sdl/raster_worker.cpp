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
    // The view first: it points into the memory.
    if (pixels) SDL_FreeSurface(pixels);
    if (memory_) SDL_FreeSurface(memory_);
}

VectorRaster::VectorRaster(VectorRaster&& other) noexcept
    : pixels(std::exchange(other.pixels, nullptr)),
      opaque(other.opaque),
      error(std::move(other.error)),
      memory_(std::exchange(other.memory_, nullptr)) {}

VectorRaster& VectorRaster::operator=(VectorRaster&& other) noexcept {
    std::swap(pixels, other.pixels);
    std::swap(memory_, other.memory_);
    opaque = other.opaque;
    error = std::move(other.error);
    return *this;
}

namespace {

/// Turns RGBA32 rows into the window's layout where they lie. On a little-endian machine the
/// two differ only in where red and blue sit: a loop the compiler runs on many pixels at once,
/// several times as fast as SDL's general conversion into a new surface (a backdrop took
/// about 3 ms that way, on the path of a scene's first frame).
void SwapRedAndBlue(SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        }
    }
}

}  // namespace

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
    if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        static_assert(kWindowTextureFormat == SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* view = nullptr;
        if (SDL_LockSurface(surface) == 0) {
            SwapRedAndBlue(*surface);
            view = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                                      surface->pitch, kWindowTextureFormat);
            SDL_UnlockSurface(surface);
        }
        if (!view) {
            raster.error = SDL_GetError();
            SDL_FreeSurface(surface);
            return raster;
        }
        raster.pixels = view;
        raster.memory_ = surface;
        return raster;
    }
    raster.pixels = SDL_ConvertSurfaceFormat(surface, kWindowTextureFormat, 0);
    SDL_FreeSurface(surface);
    if (!raster.pixels) raster.error = SDL_GetError();
    return raster;
}

RasterWorker::RasterWorker(unsigned threads) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1;
    drawing_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

RasterWorker::~RasterWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool RasterWorker::Drawing(std::uint64_t ticket) const {
    return std::find(drawing_.begin(), drawing_.end(), ticket) != drawing_.end();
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
    finished_.wait(lock, [&] { return !Drawing(ticket) || ready() != done_.end(); });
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
        ++generation_;
    }
    // Freed outside the lock: a screen-sized raster takes a moment.
}

bool RasterWorker::Busy() const {
    const std::lock_guard lock(mutex_);
    return !queue_.empty() || !drawing_.empty() || !done_.empty();
}

void RasterWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        drawing_.push_back(job.ticket);
        const std::uint64_t generation = generation_;
        lock.unlock();
        VectorRaster raster = VectorRaster::Draw(*job.svg, job.side, true);
        lock.lock();
        const bool wanted = generation == generation_;
        if (wanted) done_.push_back({job.ticket, std::move(raster)});
        std::erase(drawing_, job.ticket);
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
