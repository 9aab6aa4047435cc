#pragma once

namespace sb::tags {

// Hero, projectile and base tags are in the hero roster; these are the others.
inline constexpr const char* kBrick = "Brick";
/// A capture base no hero has touched yet; it counts for nobody.
inline constexpr const char* kNeutralBase = "Base";
inline constexpr const char* kStone = "Stone";
inline constexpr const char* kPoints = "Points";
inline constexpr const char* kBall = "Ball";
inline constexpr const char* kLeftWall = "LeftWall";
inline constexpr const char* kRightWall = "RightWall";
inline constexpr const char* kPallet = "Pallet";
inline constexpr const char* kGarbageController = "GarbageController";

}  // namespace sb::tags
