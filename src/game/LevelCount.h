#pragma once
// How many levels there are: level indexes run 0..19, and the level after 19 is 0. The one
// count every table per level (the form buttons, the courses) is held to.
namespace game {

inline constexpr int kLevelCount = 20;

}  // namespace game
