#pragma once

#include <array>
#include <vector>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"
#include "platform/scene_template.h"

namespace sb {

/// What the plain and the smart enemy share: eight turn markers laid out when he starts, a
/// volley of six stones every 1 to 3 seconds (plus one frame), two points and two kills for a
/// hero projectile that hits him, and his return at a random place after the hit. Each enemy
/// class keeps its own class-wide `CanFire` and `ThanosDied`; the base reaches them through
/// the pointers its class hands in.
///
/// His object needs a body whose contacts are reported with hero projectiles and with the
/// static markers: a dynamic trigger, moved by setting its position.
class ThanosEnemy : public Behaviour {
  public:
    /// The points the stones leave from; a volley uses the first six (children of the enemy,
    /// so they turn with him).
    std::vector<ObjectHandle> ShootPoints;
    /// One stone template per shoot point (tag "Stone", `StoneScript`).
    std::vector<Template> FirePrefabs;
    /// Seconds of the next countdown, drawn from 1, 2, 3 every frame. 0 at creation.
    float StartShootTime = 0;
    /// Seconds left until the next volley is due; starts at 0, so the first volley comes on
    /// the second frame.
    float CurrentShootTime = 0;
    /// The two labels that show the enemy's points.
    ObjectHandle ThanosPointText;
    ObjectHandle ThanosPointText2;
    /// The turn marker (tag "Points"); eight copies stay until the scene ends.
    Template PointsPrefab;

    /// Stones per volley.
    static constexpr int kVolley = 6;
    /// A stone flies at this many times its shoot point's distance from the enemy, per second.
    static constexpr float kStoneSpeedFactor = 5;
    /// The movement bounds are the visible area less this at each edge, world units.
    static constexpr float kMovementInset = 1;
    /// The return area after a hit is the visible area less this at each edge, world units.
    static constexpr float kReturnInset = 2;

    /// Fires one volley if `CanFire` is set: the blast sound, one stone from each shoot point
    /// flying away from the enemy, then the countdown restarts from `StartShootTime`.
    void Fire();
    /// Starts `ThanosActivity` when a hit is pending and no return is under way.
    void Deadchecker();
    /// Places the enemy at random inside the return area at once and clears the hit one frame
    /// later; his facing stays.
    Sequence ThanosActivity();

    /// Half width XB and half height YB of the movement bounds on the current screen.
    Vec2 MovementBounds() const;
    /// Half width XR and half height YR of the return area on the current screen.
    Vec2 ReturnBounds() const;
    /// Where the eight markers stand for movement bounds (XB, YB), in the order they are made:
    /// the corners, then the edge midpoints, of a rectangle half the size of the bounds.
    static std::array<Vec2, 8> MarkerPositions(Vec2 movementBounds);

  protected:
    /// The class-wide flags of one enemy class.
    struct ClassWide {
        bool* canFire;
        bool* died;
    };
    explicit ThanosEnemy(ClassWide state) : state_(state) {}

    void OnBeforeFirstFrame() override;
    /// Hero projectiles: the hit. Every other tag is left to the enemy class.
    void OnTriggerContact(const Contact& contact) override;

    /// The frame's shared part, in order: labels, `Deadchecker`, (stop while hit), the draw of
    /// the next countdown, `Fire`, the countdown. False when the enemy is away this frame.
    bool VolleyStep();
    /// Called when the countdown runs out, just before `CanFire` is set.
    virtual void OnCountdownOver() {}

  private:
    ClassWide state_;
    /// A return is under way: one placement per hit, however long the flag stays set.
    bool returning_ = false;
};

}  // namespace sb
