/*
 * Hands drawing jobs from callers to one background thread and their rasters back, through a queue
 * of waiting jobs and a list of finished ones. Run takes jobs from the front of the queue, while
 * Collect and DrawOne can take one out and draw it on the caller's thread. One mutex guards all of
 * this shared state and is released while a picture is drawn, so queueing never waits for a
 * drawing.
 */
#include "platform/sdl/raster_worker.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace sb {

RasterWorker::RasterWorker(bool thread) {
    if (!thread) return;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No threads here: the caller draws them.
    }
}

RasterWorker::~RasterWorker() {
    {
        // Set under the lock so that Run cannot check its condition, miss the change and then
        // sleep through the wake-up, which would hang the join.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t RasterWorker::Queue(Drawing draw, bool small) {
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        queue_.push_back({ticket, std::move(draw), small});
    }
    wake_.notify_one();
    return ticket;
}

Raster RasterWorker::Collect(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                     [&](const Job& job) { return job.ticket == ticket; });
    if (queued != queue_.end()) {
        // Not begun: drawn here rather than waiting behind the others.
        const Job job = std::move(*queued);
        queue_.erase(queued);
        lock.unlock();
        return job.draw();
    }
    const auto ready = [&] {
        return std::find_if(done_.begin(), done_.end(),
                            [&](const Finished& f) { return f.ticket == ticket; });
    };
    // A ticket that is unknown or already taken is not being drawn, so the wait ends at once and
    // the result is empty.
    finished_.wait(lock, [&] { return drawing_ != ticket || ready() != done_.end(); });
    const auto found = ready();
    if (found == done_.end()) return {};
    Raster raster = std::move(found->raster);
    done_.erase(found);
    return raster;
}

void RasterWorker::Hurry(std::uint64_t ticket) {
    const std::lock_guard lock(mutex_);
    const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                     [&](const Job& job) { return job.ticket == ticket; });
    // The others keep their order: with 5, 6, 7 queued, hurrying 7 gives 7, 5, 6.
    if (queued != queue_.end()) std::rotate(queue_.begin(), queued, std::next(queued));
}

bool RasterWorker::TakeFinished(Finished& out) {
    const std::lock_guard lock(mutex_);
    if (done_.empty()) return false;
    out = std::move(done_.front());
    done_.pop_front();
    return true;
}

bool RasterWorker::DrawOne() {
    std::unique_lock lock(mutex_);
    // With jobs 1 (large) and 2 (small) queued, this picks 2 when there is a thread and 1 when
    // there is none.
    const auto next = std::find_if(queue_.begin(), queue_.end(),
                                   [&](const Job& job) { return job.small || !Threaded(); });
    if (next == queue_.end()) return false;
    const Job job = std::move(*next);
    queue_.erase(next);
    lock.unlock();
    Raster raster = job.draw();
    lock.lock();
    done_.push_back({job.ticket, std::move(raster)});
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

void RasterWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const Job job = std::move(queue_.front());
        queue_.pop_front();
        drawing_ = job.ticket;
        // Read before unlocking: a Clear during the drawing raises the count, and the mismatch
        // afterwards discards the raster.
        const std::uint64_t generation = generation_;
        lock.unlock();
        Raster raster = job.draw();
        lock.lock();
        drawing_ = 0;
        const bool wanted = generation == generation_;
        if (wanted) done_.push_back({job.ticket, std::move(raster)});
        // Notified even for a discarded raster, or a Collect waiting on this ticket would never
        // wake.
        finished_.notify_all();
        if (!wanted) {
            // Freed outside the lock.
            lock.unlock();
            raster = Raster{};
            lock.lock();
        }
    }
}

}  // namespace sb
