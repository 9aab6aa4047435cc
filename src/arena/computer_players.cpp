#include "arena/computer_players.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "arena/barrier_script.h"
#include "arena/button_cross_script.h"
#include "arena/change_base_color.h"
#include "arena/hero_movement.h"
#include "platform/runtime.h"
#include "settings/computer_seats.h"
#include "settings/match_preferences.h"
#include "settings/object_tags.h"

namespace sb {

namespace {

// Distances in world units, times in seconds.
/// A shot or stone whose path passes this close to a hero's centre is worth stepping aside
/// from: a hero's radius (0.45), a stone's (0.22) and a little room.
constexpr float kDangerRadius = 0.85f;
/// How far ahead it watches what is coming; a shot from across the arena takes about two.
constexpr float kThreatHorizon = 1.1f;
/// Beyond this it walks towards its opponent before firing: a dodger sees far shots coming.
constexpr float kCloseIn = 5.0f;
/// From the enemy: his volleys leave from his body, six ways at once.
constexpr float kKeepAway = 3.0f;
/// Hero shots are this wide; bricks stop them.
constexpr float kShotRadius = 0.15f;
/// Heroes are held this far in from the visible edges.
constexpr float kEdgeMargin = 1;
/// A seen hero moving faster than this has been put somewhere else (a return), not walked.
constexpr float kFastestWalk = 3;
/// Either side of a way out still gets out of the way.
constexpr float kDodgeTolerance = 55;
/// Aim: the window around the exact heading in which a press still fires at the target.
constexpr float kNarrowestAim = 2.6f;
constexpr float kWidestAim = 10;
/// Walks towards something keep within this of their heading.
constexpr float kWalkTolerance = 10;
/// A spin this far round the long way is worth turning round, when the press costs no shot.
constexpr float kReverseBeyond = 190;
/// How much a capture base not yet painted is preferred, and one another computer hero is
/// after avoided.
constexpr float kUntouchedBaseFactor = 0.8f;
constexpr float kTakenBasePenalty = 2.5f;
/// Reach at which a hero walking by touches a base: its radius and half a base, less a margin.
constexpr float kBaseReach = 0.6f;
/// Hysteresis: the present target is kept unless another is this much nearer.
constexpr float kTargetStickiness = 0.75f;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec2 v) {
    return std::sqrt(Dot(v, v));
}
/// The heading, degrees, of an object facing along `direction` (facing is (-sin a, cos a)).
float HeadingOf(Vec2 direction) {
    return std::atan2(-direction.x, direction.y) / kDegToRad;
}
float Wrap180(float degrees) {
    return std::remainder(degrees, 360.0f);
}
float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}
float Degrees(float radians) {
    return radians / kDegToRad;
}

/// The hero whose shot carries `tag`, -2 for a stone, -1 for anything else. Most objects have no
/// tag at all, so the look over the scene stays cheap.
int ThreatOwner(const std::string& tag) {
    if (tag.size() < 5) return -1;
    if (tag == tags::kStone) return -2;
    for (const HeroInfo& info : kRoster)
        if (tag == info.projectileTag) return IndexOf(info.hero);
    return -1;
}

/// Whether the segment from `a` to `b` crosses `box`.
bool SegmentMeetsBox(Vec2 a, Vec2 b, const Rect& box) {
    float enter = 0;
    float leave = 1;
    const float delta[2] = {b.x - a.x, b.y - a.y};
    const float start[2] = {a.x, a.y};
    const float low[2] = {box.min.x, box.min.y};
    const float high[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(delta[axis]) < 1e-6f) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - start[axis]) / delta[axis];
        float t1 = (high[axis] - start[axis]) / delta[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

void ComputerPlayers::OnCreated() {
    const std::array<bool, 4> planned = PlannedComputerSeats(MatchPreferences(Game().Prefs()));
    for (const Hero hero : kHeroes)
        if (planned[static_cast<std::size_t>(IndexOf(hero))]) TakeSeat(hero);
}

bool ComputerPlayers::Drives(Hero hero) const {
    return std::any_of(seats_.begin(), seats_.end(),
                       [hero](const Seat& seat) { return seat.hero == hero; });
}

void ComputerPlayers::TakeSeat(Hero hero) {
    ButtonCrossScript* arena = Arena.Get();
    if (!arena || Drives(hero) || !arena->SeatOf(hero).open) return;
    Seat seat;
    seat.hero = hero;
    seat.random = Game().Rng().Fork(static_cast<std::uint64_t>(IndexOf(hero)) + 1);
    seats_.push_back(seat);
    MarkComputerSeat(Game(), hero, SeatLabels[static_cast<std::size_t>(IndexOf(hero))]);
}

void ComputerPlayers::OnFrame() {
    ButtonCrossScript* arena = Arena.Get();
    if (seats_.empty() || !arena) return;
    if (arena->IsGameOver) {
        for (Seat& seat : seats_)
            if (seat.down) SetButton(seat, false);
        return;
    }
    for (Seat& seat : seats_) {
        if (--seat.thinkIn <= 0) {
            if (lastLook_ != Game().Time().frame) Look();
            Think(seat);
            seat.thinkIn = kThinkFrames;
        }
        Work(seat);
    }
}

void ComputerPlayers::Look() {
    ButtonCrossScript& arena = *Arena.Get();
    Runtime& game = Game();
    const std::int64_t frame = game.Time().frame;
    halfWidth_ = game.VisibleHalfWidth();
    halfHeight_ = game.MainCamera().orthographicHalfHeight;
    if (!gathered_) {
        // The bricks and the bases stay where the scene put them; their colours do not.
        gathered_ = true;
        game.ForEachObject([this](SceneObject& object) {
            if (object.Get<ChangeBaseColor>()) bases_.push_back(object.Handle());
            if (object.tag == tags::kBrick && object.HasBody() && !object.Get<BarrierScript>())
                bricks_.push_back(object.Handle());
        });
    }
    const float since =
        lastLook_ < 0 ? 0 : static_cast<float>(frame - lastLook_) * game.Time().deltaTime;
    const auto see = [since](Sighting& sighting, const SceneObject* object) {
        const bool seen = object && object->ActiveInHierarchy();
        if (!seen) {
            sighting = {};
            return;
        }
        const Vec2 at = XY(object->Position());
        Vec2 velocity{};
        if (sighting.seen && since > 0) {
            velocity = (at - sighting.at) * (1 / since);
            if (Length(velocity) > kFastestWalk) velocity = {};
        }
        sighting = {true, at, velocity};
    };
    for (const Hero hero : kHeroes)
        see(heroes_[static_cast<std::size_t>(IndexOf(hero))], arena.SeatOf(hero).object.Get());
    const SceneObject* enemy = arena.Thanos.Get();
    if (!enemy || !enemy->ActiveInHierarchy()) enemy = arena.SmartThanos.Get();
    see(heroes_[4], enemy);

    threats_.clear();
    game.ForEachObject([this](SceneObject& object) {
        const int owner = ThreatOwner(object.tag);
        if (owner == -1 || !object.ActiveInHierarchy()) return;
        threats_.push_back({XY(object.Position()), object.Velocity(), owner < 0 ? -1 : owner});
    });
    lastLook_ = frame;
}

void ComputerPlayers::Think(Seat& seat) {
    const Sighting& self = heroes_[static_cast<std::size_t>(IndexOf(seat.hero))];
    if (!self.seen) {
        seat.plan = {};
        return;
    }
    if (Dodge(seat, self.at)) return;
    if (Arena->CaptureLevel)
        ThinkCapture(seat, self.at);
    else
        ThinkBattle(seat, self.at);
}

bool ComputerPlayers::Dodge(Seat& seat, Vec2 at) {
    const std::int64_t frame = Game().Time().frame;
    // A way out already chosen is kept until it has been walked.
    if (frame < seat.dodgeUntil && seat.plan.press) return true;
    const int self = IndexOf(seat.hero);
    const Threat* coming = nullptr;
    float soonest = kThreatHorizon;
    Vec2 miss{};
    for (const Threat& threat : threats_) {
        if (threat.owner == self) continue;
        const float speed2 = Dot(threat.velocity, threat.velocity);
        if (speed2 < 0.01f) continue;
        const Vec2 towards = at - threat.at;
        const float when = Dot(towards, threat.velocity) / speed2;
        if (when < 0 || when > soonest) continue;
        const Vec2 offset = towards - threat.velocity * when;
        if (Length(offset) > kDangerRadius) continue;
        soonest = when;
        coming = &threat;
        miss = offset;
    }
    if (!coming) {
        // Too near the enemy is where his next volley is thickest.
        const Sighting& enemy = heroes_[4];
        if (!enemy.seen || Length(at - enemy.at) >= kKeepAway) return false;
        Steer(seat, HeadingOf(at - enemy.at), kDodgeTolerance, 24);
        seat.dodgeUntil = frame + 2 * kThinkFrames;
        return true;
    }
    // Across its path, to the side the hero already stands on; from straight ahead, the side
    // nearer the present facing; away from an edge in any case.
    const float speed = Length(coming->velocity);
    Vec2 across{-coming->velocity.y / speed, coming->velocity.x / speed};
    const float offBy = Length(miss);
    if (offBy < 0.15f) {
        const Vec2 facing = FacingFromDegrees(Arena->SeatOf(seat.hero).object->Rotation());
        if (Dot(across, facing) < 0) across = across * -1;
    } else if (Dot(across, miss) < 0) {
        across = across * -1;
    }
    if (!Inside(at + across, 0)) across = across * -1;
    const float walk = Arena->MoveSpeed * std::cos(kDodgeTolerance * kDegToRad);
    const float seconds = (kDangerRadius + 0.1f - offBy) / std::max(walk, 0.1f);
    const int frames = std::clamp(static_cast<int>(seconds * 60), 8, 45);
    Steer(seat, HeadingOf(across), kDodgeTolerance, frames);
    seat.dodgeUntil = frame + 2 * kThinkFrames;
    return true;
}

void ComputerPlayers::ThinkBattle(Seat& seat, Vec2 at) {
    ButtonCrossScript& arena = *Arena.Get();
    const int self = IndexOf(seat.hero);
    int best = -1;
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(heroes_.size()); ++i) {
        if (i == self || !heroes_[static_cast<std::size_t>(i)].seen) continue;
        float distance = Length(heroes_[static_cast<std::size_t>(i)].at - at);
        if (i == seat.target) distance *= kTargetStickiness;
        if (distance < nearest) {
            nearest = distance;
            best = i;
        }
    }
    seat.target = best;
    if (best < 0) {
        seat.plan = {};
        return;
    }
    const Sighting& foe = heroes_[static_cast<std::size_t>(best)];
    const float distance = Length(foe.at - at);
    // Where the foe will be when the shot gets there.
    const Vec2 aim = foe.at + foe.velocity * (distance / std::max(arena.BulletSpeed, 0.1f));
    const Vec2 line = aim - at;
    const float heading = HeadingOf(line);
    if (distance > kCloseIn || !ClearShot(at, aim)) {
        // Walk in; the release at the end fires along the way walked, at the foe.
        const float seconds = (distance - kCloseIn * 0.6f) / std::max(arena.MoveSpeed, 0.1f);
        Steer(seat, heading, kWalkTolerance, std::clamp(static_cast<int>(seconds * 60), 10, 50));
        return;
    }
    if (!arena.SeatOf(seat.hero).canFire) {
        seat.plan = {};
        return;
    }
    const float window =
        std::clamp(Degrees(std::atan2(0.4f, Length(line))), kNarrowestAim, kWidestAim);
    Steer(seat, heading + seat.random.Range(-1.5f, 1.5f), window, 1);
}

void ComputerPlayers::ThinkCapture(Seat& seat, Vec2 at) {
    const std::string_view mine = Info(seat.hero).baseTag;
    int best = -1;
    float lowest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(bases_.size()); ++i) {
        const SceneObject* base = bases_[static_cast<std::size_t>(i)].Get();
        if (!base || !base->ActiveInHierarchy() || base->tag == mine) continue;
        float score = Length(XY(base->Position()) - at);
        if (base->tag == tags::kNeutralBase) score *= kUntouchedBaseFactor;
        if (i == seat.target) score *= kTargetStickiness;
        for (const Seat& other : seats_)
            if (&other != &seat && other.target == i) score += kTakenBasePenalty;
        if (score < lowest) {
            lowest = score;
            best = i;
        }
    }
    seat.target = best;
    if (best < 0) {
        seat.plan = {};
        return;
    }
    const Vec2 to = XY(bases_[static_cast<std::size_t>(best)]->Position()) - at;
    const float distance = Length(to);
    const float window = std::clamp(Degrees(std::atan2(kBaseReach, distance)), 3.0f, 30.0f);
    const float seconds = (distance + 0.2f) / std::max(Arena->MoveSpeed, 0.1f);
    Steer(seat, HeadingOf(to), window, std::clamp(static_cast<int>(seconds * 60) + 2, 4, 120));
}

void ComputerPlayers::Steer(Seat& seat, float heading, float tolerance, int holdFrames) {
    seat.plan = {true, false, heading, tolerance, holdFrames};
    if (seat.down) {
        // Already walking: the new hold counts from now, if the way walked still serves.
        seat.heldFor = 0;
        return;
    }
    ButtonCrossScript& arena = *Arena.Get();
    const ButtonCrossScript::HeroSeat place = arena.SeatOf(seat.hero);
    const SceneObject* hero = place.object.Get();
    if (!hero) return;
    const float angle = hero->Rotation();
    const bool growing = HeroMovement::RotateRightOf(seat.hero);
    const float ahead = growing ? Wrap360(heading - angle) : Wrap360(angle - heading);
    // A press turns the spin round, and its release fires when loaded: turn round only when
    // that shot costs nothing (none loaded, or a full meter that would waste its refill).
    const bool shotIsFree = !place.canFire || place.current >= place.capacity - 0.02f;
    if (ahead - tolerance > kReverseBeyond && shotIsFree) seat.plan.now = true;
}

void ComputerPlayers::Work(Seat& seat) {
    const SceneObject* hero = Arena->SeatOf(seat.hero).object.Get();
    if (!hero || !hero->ActiveInHierarchy()) {
        // Away until its return: nothing to press.
        if (seat.down) SetButton(seat, false);
        seat.plan = {};
        return;
    }
    const float angle = hero->Rotation();
    if (seat.down) {
        ++seat.heldFor;
        const bool keep = seat.plan.press && !seat.plan.now &&
                          seat.heldFor < seat.plan.holdFrames &&
                          std::abs(Wrap180(seat.plan.heading - angle)) <= seat.plan.tolerance;
        if (!keep) {
            SetButton(seat, false);
            seat.plan = {};
            // What to do next is decided at once, not at the next look.
            seat.thinkIn = std::min(seat.thinkIn, 1);
        }
        return;
    }
    if (!seat.plan.press) return;
    if (seat.plan.now) {
        SetButton(seat, true);
        return;
    }
    // The press lands in the next frame, after one more step of the spin.
    float next = angle;
    if (const HeroMovement* steering = HeroMovement::InstanceOf(seat.hero)) {
        if (steering->CanRotate) {
            const float step = steering->RotateSpeed * Game().Time().deltaTime;
            next += HeroMovement::RotateRightOf(seat.hero) ? step : -step;
        }
    }
    if (std::abs(Wrap180(seat.plan.heading - next)) <= seat.plan.tolerance) SetButton(seat, true);
}

void ComputerPlayers::SetButton(Seat& seat, bool down) {
    seat.down = down;
    seat.heldFor = 0;
    Game().Controls().Drive(std::string(Info(seat.hero).button), down);
}

bool ComputerPlayers::ClearShot(Vec2 from, Vec2 to) const {
    const ButtonCrossScript& arena = *Arena.Get();
    const SceneObject* set = arena.Brick.Get();
    if (!set || !set->ActiveInHierarchy()) return true;
    for (const ObjectHandle& handle : bricks_) {
        const SceneObject* brick = handle.Get();
        if (!brick || !brick->ActiveInHierarchy()) continue;
        Rect box = brick->ColliderBounds();
        box.min = box.min - Vec2{kShotRadius, kShotRadius};
        box.max = box.max + Vec2{kShotRadius, kShotRadius};
        if (SegmentMeetsBox(from, to, box)) return false;
    }
    return true;
}

bool ComputerPlayers::Inside(Vec2 point, float margin) const {
    return std::abs(point.x) <= halfWidth_ - kEdgeMargin - margin &&
           std::abs(point.y) <= halfHeight_ - kEdgeMargin - margin;
}

}  // namespace sb
