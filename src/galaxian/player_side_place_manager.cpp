#include "galaxian/player_side_place_manager.h"

#include <array>

#include "platform/runtime.h"

namespace sb {

namespace {

using Seats = PlayerSidePlaceManager;

/// One team's seating: its members, its side and, by the draw, each member's distance from the
/// edge.
struct TeamSeating {
    bool Seats::*seats;
    ObjectHandle Seats::*first;
    ObjectHandle Seats::*second;
    /// +1: the right-hand side of the screen; -1: the left.
    float side;
    /// By the draw r: {first's, second's} distance from the team's edge.
    std::array<std::array<float, 2>, 2> insets;
};

constexpr float kOuter = Seats::kOuterInset;
constexpr float kInner = Seats::kInnerInset;

// In the order of seating.
const std::array<TeamSeating, 2> kTeams{{
    {&Seats::IsIronCaptain,
     &Seats::Iron,
     &Seats::Captain,
     1,
     {{{kOuter, kInner}, {kInner, kOuter}}}},
    {&Seats::IsThorHulk, &Seats::Thor, &Seats::Hulk, -1, {{{kInner, kOuter}, {kOuter, kInner}}}},
}};

void SeatAt(const ObjectHandle& handle, float x) {
    if (SceneObject* paddle = handle.Get()) paddle->SetPosition({x, paddle->Position().y, 0});
}

}  // namespace

void PlayerSidePlaceManager::OnBeforeFirstFrame() {
    const float halfWidth = Game().VisibleHalfWidth();
    for (const TeamSeating& team : kTeams) {
        if (!(this->*team.seats)) continue;
        const auto& insets = team.insets[Game().Rng().Range(0, 2)];
        SeatAt(this->*team.first, team.side * (halfWidth - insets[0]));
        SeatAt(this->*team.second, team.side * (halfWidth - insets[1]));
    }
}

}  // namespace sb
