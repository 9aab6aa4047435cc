#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object_handle.h"
#include "platform/sequence.h"

namespace sb {

class Behaviour;
class SceneObject;

/// Timed sequences and delayed calls, resumed once per frame after the frame hooks, in the order
/// they were started. Entries of a hidden object wait; entries of a removed object die.
class Scheduler {
  public:
    /// Starts with room for a busy screen's entries, so even its first ones allocate nothing.
    Scheduler();
    /// Takes over a sequence that has already run to its first wait (or to its end).
    void Start(Behaviour& owner, std::string name, Sequence sequence, double now,
               std::int64_t frame);
    /// Calls `method` of `owner` by name once game time reaches `now + seconds`.
    void CallLater(Behaviour& owner, const std::string& method, double now, double seconds,
                   std::int64_t frame);
    /// Resumes every entry that is due in this frame.
    void RunDue(double now, std::int64_t frame);
    /// Drops every entry of `object`; called when it is removed.
    void DropOwner(const SceneObject* object);
    /// Entries still waiting (for tests and diagnostics).
    std::size_t Pending() const { return entries_.size(); }
    /// How many waiting entries run under `name` on `object`.
    int CountNamed(const SceneObject& object, const std::string& name) const;

  private:
    struct Entry {
        ObjectHandle owner;
        Behaviour* behaviour = nullptr;
        std::string name;
        Sequence sequence;  // empty for a delayed call
        double due = 0;
        std::int64_t earliestFrame = 0;
        bool finished = false;
    };
    void Reschedule(Entry& entry, double now, std::int64_t frame);
    /// An entry from the spare ones, or a new one when none is left.
    std::unique_ptr<Entry> Take(Behaviour& owner);
    /// Moves finished entries (those `drop` picks, too) to the spare ones, keeping the order of
    /// the rest.
    template <class Drop>
    void Compact(Drop drop);

    // Entries sit behind pointers so a call may schedule another while RunDue holds a
    // reference; finished ones are kept as spares (names keep their room), so a steady game
    // that keeps scheduling allocates nothing.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;
};

}  // namespace sb
