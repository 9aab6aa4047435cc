#include "arena/kill_ledger.h"

#include "platform/single_instance.h"

namespace sb {

float& KDManagerScript::KillOf(Hero hero) {
    switch (hero) {
        case Hero::Thor:
            return ThorKill;
        case Hero::Captain:
            return CaptainKill;
        case Hero::Hulk:
            return HulkKill;
        case Hero::Iron:
            break;
    }
    return IronKill;
}

float& KDManagerScript::DeathOf(Hero hero) {
    switch (hero) {
        case Hero::Thor:
            return ThorDeath;
        case Hero::Captain:
            return CaptainDeath;
        case Hero::Hulk:
            return HulkDeath;
        case Hero::Iron:
            break;
    }
    return IronDeath;
}

void KDManagerScript::OnCreated() {
    PublishSceneLocal(instance, *this);
}

}  // namespace sb
