#pragma once
// How wide the course is across world x, for what moves along it and what is built on it.
namespace game {

// Every frame each racer's world x is clamped to [-kRacerXLimit, kRacerXLimit] (the player's
// course controller, the rivals' and the forward movers alike).
inline constexpr float kRacerXLimit = 9;
// The course's surfaces, trigger volumes and marker walls span x in [-kCourseHalfWidth,
// kCourseHalfWidth]: a little wider than the racers' band, so no racer passes beside them.
inline constexpr float kCourseHalfWidth = 10;
static_assert(kCourseHalfWidth > kRacerXLimit);

}  // namespace game
