#include "arena/change_base_color.h"

#include "platform/runtime.h"
#include "sounds/sound_manager.h"

namespace sb {

namespace {

// The tags are compared in this order; an object has one tag, so at most one matches.
constexpr std::array<Hero, 4> kCompareOrder{Hero::Iron, Hero::Thor, Hero::Captain, Hero::Hulk};

}  // namespace

Color ChangeBaseColor::PaintOf(Hero hero) {
    // Yellow, blue, green, red, in roster order.
    static constexpr std::array<Color, 4> kPaints{{
        {1, 0.92156863f, 0.015686275f, 1},
        {0, 0, 1, 1},
        {0, 1, 0, 1},
        {1, 0, 0, 1},
    }};
    return kPaints[IndexOf(hero)];
}

void ChangeBaseColor::OnCreated() {
    spriteRenderer_ = Object().sprite.has_value();
}

void ChangeBaseColor::OnTriggerContact(const Contact& contact) {
    const std::string& tag = contact.other->tag;
    for (const Hero hero : kCompareOrder) {
        const HeroInfo& info = Info(hero);
        if (tag != info.heroTag) continue;
        if (spriteRenderer_ && Object().sprite) Object().sprite->color = PaintOf(hero);
        Object().tag = std::string(info.baseTag);
        if (SoundManager* sounds = SoundManager::instance.Get()) sounds->ButtonPlay();
    }
}

std::array<std::int32_t, 4> CountBases(const Runtime& runtime) {
    std::array<std::int32_t, 4> counts{};
    for (const HeroInfo& info : kRoster)
        counts[IndexOf(info.hero)] = static_cast<std::int32_t>(runtime.CountWithTag(info.baseTag));
    return counts;
}

}  // namespace sb
