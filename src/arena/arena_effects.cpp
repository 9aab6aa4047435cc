#include "arena/arena_effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/runtime.h"

namespace sb {

namespace {

// Above everything else in the world (the enemy is 3, his stones 4).
constexpr int kEffectOrder = 6;
constexpr int kGhostOrder = 0;
constexpr float kFlashSeconds = 0.18f;
constexpr float kSparkSeconds = 0.45f;
// World units per second, and the spread that keeps a burst from looking like a clock face:
// a fixed pattern, so no random number is ever drawn for looks.
constexpr float kSparkSpeed = 3.2f;
constexpr std::array<float, 5> kSpeedPattern{1.0f, 0.7f, 1.25f, 0.85f, 1.1f};
constexpr std::array<float, 3> kTurnPattern{0.0f, 9.0f, -7.0f};
constexpr float kPi = 3.14159265358979f;
// The returning hero: unseen at first, then clearer until it is back.
constexpr float kGhostAlpha = 0.55f;

}  // namespace

void ArenaEffects::OnCreated() {
    seen_.assign(Watch.size(), Seen{});
}

SceneObject& ArenaEffects::MakePiece(const std::string& name, Vec3 at, Color colour, float size,
                                     int order) {
    SceneObject& piece = Game().CreateObject(name, &Object());
    piece.SetPosition(at);
    piece.sprite = SpriteDrawing{Spark, colour, {size, size}, order};
    return piece;
}

void ArenaEffects::Burst(Vec3 at, Color colour) {
    const Color white{1, 1, 1, 1};
    pieces_.push_back({MakePiece("HitFlash", at, white, 0.5f, kEffectOrder).Handle(),
                       {},
                       0,
                       kFlashSeconds,
                       0.5f,
                       2.4f,
                       1});
    for (int i = 0; i < kSparks; ++i) {
        const float degrees = 360.0f * static_cast<float>(i) / kSparks +
                              kTurnPattern[static_cast<std::size_t>(i) % kTurnPattern.size()];
        const float speed =
            kSparkSpeed * kSpeedPattern[static_cast<std::size_t>(i) % kSpeedPattern.size()];
        const float radians = degrees * kPi / 180;
        const Vec2 velocity{std::cos(radians) * speed, std::sin(radians) * speed};
        pieces_.push_back({MakePiece("HitSpark", at, colour, 0.3f, kEffectOrder).Handle(), velocity,
                           0, kSparkSeconds, 0.3f, 0.08f, 1});
    }
}

void ArenaEffects::Fade(Seen& seen, const Watched& watched, const SceneObject& object) {
    // Shown while the hero is away, where the return has already put it.
    const bool away = *watched.knockedOut && !object.ActiveSelf();
    if (!away) {
        for (ObjectHandle* handle : {&seen.ghost, &seen.halo})
            if (SceneObject* piece = handle->Get()) piece->SetActive(false);
        return;
    }
    if (!seen.ghost.Get() && object.sprite) {
        SceneObject& ghost = Game().CreateObject(object.name + "Return", &Object());
        ghost.sprite = *object.sprite;
        // Standing, not walking: the drawing's pose flag reads the ghost's own flags.
        ghost.sprite->order = kGhostOrder;
        seen.ghost = ghost.Handle();
        seen.halo =
            MakePiece(object.name + "ReturnHalo", object.Position(), watched.colour, 1, kGhostOrder)
                .Handle();
    }
    const float progress = std::clamp(seen.away / kReturnSeconds, 0.0f, 1.0f);
    if (SceneObject* ghost = seen.ghost.Get()) {
        ghost->SetActive(true);
        ghost->SetPosition(object.Position());
        ghost->SetRotation(object.Rotation());
        ghost->sprite->color.a = kGhostAlpha * progress * progress;
    }
    if (SceneObject* halo = seen.halo.Get()) {
        halo->SetActive(true);
        halo->SetPosition(object.Position());
        // A ring of light closing in on the spot as the moment comes.
        const float size = 2.4f - 1.0f * progress;
        halo->sprite->size = {size, size};
        halo->sprite->color.a = 0.15f + 0.35f * progress;
    }
}

void ArenaEffects::OnAfterFrame() {
    const float dt = Game().Time().deltaTime;
    for (std::size_t i = 0; i < Watch.size() && i < seen_.size(); ++i) {
        const Watched& watched = Watch[i];
        Seen& seen = seen_[i];
        const SceneObject* object = watched.object.Get();
        if (!object || !watched.knockedOut) continue;
        const bool out = *watched.knockedOut;
        if (object->ActiveInHierarchy() && !out) {
            seen.last = object->Position();
            seen.placed = true;
        }
        if (out && !seen.shown) {
            seen.shown = true;
            seen.away = 0;
            // A knock-out carried over from the previous match has no place here to burst at.
            if (seen.placed) Burst(seen.last, watched.colour);
        } else if (out) {
            seen.away += dt;
        }
        if (!out) seen.shown = false;
        if (watched.returns) Fade(seen, watched, *object);
    }

    for (Piece& piece : pieces_) {
        SceneObject* object = piece.object.Get();
        if (!object) continue;
        piece.age += dt;
        const float t = std::clamp(piece.age / piece.life, 0.0f, 1.0f);
        const Vec3 at = object->Position();
        object->SetPosition({at.x + piece.velocity.x * dt, at.y + piece.velocity.y * dt, at.z});
        // Slowing down as they fade.
        piece.velocity = piece.velocity * std::max(0.0f, 1 - 3 * dt);
        const float size = piece.startSize + (piece.endSize - piece.startSize) * t;
        object->sprite->size = {size, size};
        object->sprite->color.a = piece.startAlpha * (1 - t);
        if (t >= 1) object->Destroy();
    }
    std::erase_if(pieces_, [](const Piece& piece) {
        const SceneObject* object = piece.object.Get();
        return !object || object->IsDestroyed();
    });
}

}  // namespace sb
