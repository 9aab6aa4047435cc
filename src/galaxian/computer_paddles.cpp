#include "galaxian/computer_paddles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "galaxian/galaxian_manager.h"
#include "galaxian/height_band.h"
#include "platform/runtime.h"
#include "settings/computer_seats.h"
#include "settings/match_preferences.h"
#include "settings/object_tags.h"

namespace sb {

namespace {

/// Frames from a press to the paddle moving the new way: the press is seen in the next frame,
/// and the paddle's velocity is set at the physics step of the frame after.
constexpr int kTurnFrames = 3;
/// How far off the meeting point the paddle may drift before it is turned round, world units:
/// well inside half a paddle, so the ball still meets it.
constexpr float kSlack = 0.12f;
/// The share of half a paddle by which it may aim off-centre, to send the ball back at an
/// angle.
constexpr float kAimOffCentre = 0.35f;

/// `y` folded into `low`..`high` as a ball bouncing between two edges would be.
float Fold(float y, float low, float high) {
    const float span = high - low;
    if (span <= 0) return low;
    float u = std::fmod(y - low, 2 * span);
    if (u < 0) u += 2 * span;
    return low + (u > span ? 2 * span - u : u);
}

}  // namespace

void ComputerPaddles::OnBeforeFirstFrame() {
    const std::array<bool, 4> planned = PlannedComputerSeats(MatchPreferences(Game().Prefs()));
    for (const Hero hero : kHeroes)
        if (planned[static_cast<std::size_t>(IndexOf(hero))]) TakeSeat(hero);
}

bool ComputerPaddles::Drives(Hero hero) const {
    return std::any_of(seats_.begin(), seats_.end(),
                       [hero](const Seat& seat) { return seat.hero == hero; });
}

void ComputerPaddles::TakeSeat(Hero hero) {
    const GalaxianManager* manager = GalaxianManager::instance.Get();
    if (!manager || Drives(hero) || !manager->IsOpen(hero)) return;
    Seat seat;
    seat.hero = hero;
    seat.random = Game().Rng().Fork(static_cast<std::uint64_t>(IndexOf(hero)) + 11);
    seats_.push_back(seat);
    MarkComputerSeat(Game(), hero, SeatLabels[static_cast<std::size_t>(IndexOf(hero))]);
}

float ComputerPaddles::MeetingPoint(const SceneObject& ball, float x, bool& coming) const {
    const Vec3 at = ball.Position();
    const Vec2 velocity = ball.Velocity();
    coming = false;
    if (std::abs(velocity.x) < 0.01f) return at.y;
    const float seconds = (x - at.x) / velocity.x;
    if (seconds < 0) return at.y;
    coming = true;
    const Rect bounds = ball.ColliderBounds();
    const float radius = bounds.Height() * 0.5f;
    const SceneObject* top = TopEdge.Get();
    const SceneObject* bottom = BottomEdge.Get();
    const float high = (top ? top->ColliderBounds().min.y : 1e6f) - radius;
    const float low = (bottom ? bottom->ColliderBounds().max.y : -1e6f) + radius;
    return Fold(at.y + velocity.y * seconds, low, high);
}

void ComputerPaddles::OnFrame() {
    const GalaxianManager* manager = GalaxianManager::instance.Get();
    if (seats_.empty()) return;
    if (!manager || manager->IsGameOver) {
        for (Seat& seat : seats_)
            if (seat.down) Press(seat, false);
        return;
    }
    const SceneObject* ball = Game().FindWithTag(tags::kBall);
    const float step = Game().Time().deltaTime;
    for (Seat& seat : seats_) {
        // A press is one frame down.
        if (seat.down) {
            Press(seat, false);
            continue;
        }
        if (seat.settling > 0) {
            --seat.settling;
            continue;
        }
        const SceneObject* paddle = Paddles[static_cast<std::size_t>(IndexOf(seat.hero))].Get();
        if (!paddle || !paddle->ActiveInHierarchy()) continue;
        const Vec3 at = paddle->Position();
        bool coming = false;
        float goal = ball ? MeetingPoint(*ball, at.x, coming) : 0;
        if (coming && !seat.wasComing) {
            // A new ball on its way: pick the spot of the paddle that meets it.
            const float half = paddle->ColliderBounds().Height() * 0.5f;
            seat.contact = seat.random.Range(-kAimOffCentre, kAimOffCentre) * half;
        }
        seat.wasComing = coming;
        if (coming) goal -= seat.contact;
        goal = std::clamp(goal, -kPalletBand, kPalletBand);
        const float speed = paddle->Velocity().y;
        // Where the paddle will be when a press made now takes effect.
        const float ahead = at.y + speed * step * kTurnFrames;
        const bool turn =
            (speed > 0 && ahead > goal + kSlack) || (speed < 0 && ahead < goal - kSlack);
        // At a limit of the band the paddle stands still but keeps pushing: turn it only when
        // the goal lies the other way.
        if (turn) Press(seat, true);
    }
}

void ComputerPaddles::Press(Seat& seat, bool down) {
    seat.down = down;
    if (down) seat.settling = kTurnFrames;
    Game().Controls().Drive(std::string(Info(seat.hero).button), down);
}

}  // namespace sb
