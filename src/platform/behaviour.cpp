/*
 * Hands a behaviour's timed work to the runtime's sequences, stamped with the current game time
 * and frame. Delayed calls go by name, checked against the same map that CallMethod runs from.
 */
#include "platform/behaviour.h"

#include "platform/runtime.h"

namespace sb {

Runtime& Behaviour::Game() const {
    return object_->Game();
}

void Behaviour::StartSequence(const std::string& name, Sequence sequence) {
    // The first stretch runs before the scheduler gets the sequence, so its effects exist when
    // this returns.
    sequence.Resume();
    Runtime& game = Game();
    game.Sequences().Start(*this, name, std::move(sequence), game.Time().now, game.Time().frame);
}

void Behaviour::CallLater(const std::string& name, float seconds) {
    Runtime& game = Game();
    if (!methods_.count(name)) {
        game.DebugLog().Warn("no method named " + name + " to call later");
        return;
    }
    game.Sequences().CallLater(*this, name, game.Time().now, seconds, game.Time().frame);
}

bool Behaviour::CallMethod(const std::string& name) {
    const auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    // Copy first: the method may redefine itself.
    auto method = it->second;
    method();
    return true;
}

}  // namespace sb
