/*
 * Finds a hero's counters through kCounters and returns references, so callers can add to them in
 * place.
 */
#include "arena/kill_ledger.h"

#include "platform/single_instance.h"

namespace sb {

float& KDManagerScript::KillOf(Hero hero) {
    return this->*kCounters[IndexOf(hero)].kill;
}

float& KDManagerScript::DeathOf(Hero hero) {
    return this->*kCounters[IndexOf(hero)].death;
}

void KDManagerScript::OnCreated() {
    PublishSceneLocal(instance, *this);
}

}  // namespace sb
