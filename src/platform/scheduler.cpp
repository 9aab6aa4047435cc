/*
 * Runs timed sequences and delayed calls by name, both held as entries of one list. Start() and
 * CallLater() take an entry from the spares, set its due time and earliest frame, and append it;
 * RunDue() resumes or calls what is due, then compacts the list. Finished entries return to the
 * spares for reuse.
 */
#include "platform/scheduler.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/scene_object.h"

namespace sb {

namespace {
// Game time is summed frame by frame; the slack keeps "3 s at 1/60 s a frame" at 180 frames.
constexpr double kTimeSlack = 1e-6;
// Entries made ready at once, and room for more in the lists: the menu keeps about a dozen.
constexpr std::size_t kReadyEntries = 16;
constexpr std::size_t kListRoom = 64;
}  // namespace

Scheduler::Scheduler() {
    entries_.reserve(kListRoom);
    spare_.reserve(kListRoom);
    for (std::size_t i = 0; i < kReadyEntries; ++i) spare_.push_back(std::make_unique<Entry>());
}

void Scheduler::Reschedule(Entry& entry, double now, std::int64_t frame) {
    if (entry.sequence.Done()) {
        entry.finished = true;
        return;
    }
    // A wait for a frame is due at once and held back by earliestFrame alone; a wait in seconds
    // has to pass both tests.
    const auto& promise = entry.sequence.Promise();
    entry.due = promise.waitFrame ? now : now + promise.waitSeconds;
    entry.earliestFrame = frame + 1;
}

std::unique_ptr<Scheduler::Entry> Scheduler::Take(Behaviour& owner) {
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    entry->owner = owner.Object().Handle();
    // A plain pointer, used only after the owner's handle has been found alive.
    entry->behaviour = &owner;
    entry->due = 0;
    entry->earliestFrame = 0;
    entry->finished = false;
    return entry;
}

template <class Drop>
void Scheduler::Compact(Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::unique_ptr<Entry>& entry = entries_[i];
        if (!entry->finished && !drop(*entry)) {
            // With A, finished B and C, B goes to the spares and C moves to slot 1; the final
            // resize cuts off the emptied slot.
            if (kept != i) entries_[kept] = std::move(entry);
            ++kept;
            continue;
        }
        // A finished sequence's coroutine goes now, as it would with its entry.
        entry->sequence = Sequence();
        entry->owner = ObjectHandle();
        entry->behaviour = nullptr;
        spare_.push_back(std::move(entry));
    }
    entries_.resize(kept);
}

void Scheduler::Start(Behaviour& owner, std::string name, Sequence sequence, double now,
                      std::int64_t frame) {
    std::unique_ptr<Entry> entry = Take(owner);
    entry->name = std::move(name);
    entry->sequence = std::move(sequence);
    Reschedule(*entry, now, frame);
    // A sequence that ended in its first run never enters the list.
    if (entry->finished) {
        entry->sequence = Sequence();
        spare_.push_back(std::move(entry));
        return;
    }
    entries_.push_back(std::move(entry));
}

void Scheduler::CallLater(Behaviour& owner, const std::string& method, double now, double seconds,
                          std::int64_t frame) {
    std::unique_ptr<Entry> entry = Take(owner);
    entry->name = method;  // into the room a spare entry's name already has
    entry->due = now + seconds;
    entry->earliestFrame = frame + 1;
    entries_.push_back(std::move(entry));
}

void Scheduler::RunDue(double now, std::int64_t frame) {
    // Entries started while this runs are appended and wait at least until the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        SceneObject* owner = entry.owner.Get();
        if (entry.finished || !owner || owner->IsDestroyed()) {
            entry.finished = true;
            continue;
        }
        // The due time is not moved, so an entry that falls due while hidden runs in the first
        // pass after its object shows again.
        if (!owner->ActiveInHierarchy()) continue;
        if (frame < entry.earliestFrame || now + kTimeSlack < entry.due) continue;
        // Sequences that end are marked finished by Reschedule(), so a done one here means a
        // delayed call. It is marked before the call, so CountNamed() no longer counts it inside
        // the method.
        if (entry.sequence.Done()) {
            entry.finished = true;
            entry.behaviour->CallMethod(entry.name);
            continue;
        }
        entry.sequence.Resume();
        Reschedule(entry, now, frame);
    }
    // Left until after the loop, because compacting shifts the entries the loop reaches by index.
    Compact([](const Entry&) { return false; });
}

void Scheduler::DropOwner(const SceneObject* object) {
    Compact([object](const Entry& entry) {
        // Entries whose owner is already gone are dropped along with those of `object`.
        const SceneObject* owner = entry.owner.Get();
        return !owner || owner == object;
    });
}

int Scheduler::CountNamed(const SceneObject& object, const std::string& name) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return !entry->finished && entry->owner.Get() == &object && entry->name == name;
    }));
}

}  // namespace sb
