#pragma once

#include <array>

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "settings/hero_roster.h"

namespace sb {

/// The kill ledger: kills and deaths per hero for one arena scene. Each arena brings its own,
/// which takes over `instance` from the previous scene's.
class KDManagerScript : public Behaviour {
  public:
    // Whole numbers kept as floats; 0 when the ledger is created, and they only grow.
    float IronKill = 0;
    float IronDeath = 0;
    float ThorKill = 0;
    float ThorDeath = 0;
    float HulkKill = 0;
    float HulkDeath = 0;
    float CaptainKill = 0;
    float CaptainDeath = 0;

    /// The ledger in use; absent once its scene is gone.
    static inline Ref<KDManagerScript> instance;

    /// `ThorKill`, `CaptainKill`, ... by hero.
    float& KillOf(Hero hero);
    /// `ThorDeath`, `CaptainDeath`, ... by hero.
    float& DeathOf(Hero hero);

    /// Where each hero's two counters live, in roster order.
    struct Counters {
        float KDManagerScript::*kill;
        float KDManagerScript::*death;
    };
    static constexpr std::array<Counters, 4> kCounters{{
        {&KDManagerScript::ThorKill, &KDManagerScript::ThorDeath},
        {&KDManagerScript::CaptainKill, &KDManagerScript::CaptainDeath},
        {&KDManagerScript::HulkKill, &KDManagerScript::HulkDeath},
        {&KDManagerScript::IronKill, &KDManagerScript::IronDeath},
    }};

  protected:
    void OnCreated() override;
};

}  // namespace sb
