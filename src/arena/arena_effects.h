#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"

namespace sb {

/// What players see of a hit, and nothing more: a flash and a burst of sparks where a hero (or
/// the enemy) is knocked out, and the hero fading in at the place it will return to. It only
/// reads the knock-out flags and the watched objects' placement; it draws no random numbers,
/// makes no bodies and writes nothing a rule reads, so a match plays the same without it. Its
/// sparks are children of its own object.
class ArenaEffects final : public Behaviour {
  public:
    /// One object whose knock-outs are shown.
    struct Watched {
        ObjectHandle object;
        /// The class-wide flag that a hit sets (`ButtonCrossScript::ThorDied` ...).
        const bool* knockedOut = nullptr;
        Color colour{1, 1, 1, 1};
        /// Whether the object returns after `kReturnSeconds` hidden (the heroes do); it then
        /// fades in at its new place meanwhile.
        bool returns = false;
    };
    std::vector<Watched> Watch;
    /// The glow picture of sparks, flashes and halos; it is tinted.
    std::string Spark;

    /// How long a knocked-out hero stays away, seconds.
    static constexpr float kReturnSeconds = 3;
    /// Sparks of one burst.
    static constexpr int kSparks = 12;

  protected:
    void OnCreated() override;
    void OnAfterFrame() override;

  private:
    struct Seen {
        Vec3 last{};
        bool placed = false;
        bool shown = false;  // this knock-out's burst is out
        float away = 0;      // seconds since the knock-out
        ObjectHandle ghost;
        ObjectHandle halo;
    };
    struct Piece {
        ObjectHandle object;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float startSize = 1;
        float endSize = 1;
        float startAlpha = 1;
    };
    void Burst(Vec3 at, Color colour);
    void Fade(Seen& seen, const Watched& watched, const SceneObject& object);
    SceneObject& MakePiece(const std::string& name, Vec3 at, Color colour, float size, int order);

    std::vector<Seen> seen_;
    std::vector<Piece> pieces_;
};

}  // namespace sb
