#pragma once
// Whether a course can be played with the forms its level offers: every segment crossed by
// one of them (by the terrain x form sheet), every glide gap taking off from ground a glider
// can use, and every length and height within what its terrain kind's rules handle. One
// fault line per problem: "<origin>: level N: segment K: what is wrong".
#include <string>
#include <vector>

#include "content/CourseData.h"
#include "game/FormTable.h"

namespace content {

// The forms a player of the level can use: the ones its form buttons offer, in card order.
std::vector<game::Form> offeredForms(int level);

// The faults of one level's course (the level's index picks the forms on offer).
std::vector<std::string> courseFaults(const LevelCourse& course, const std::string& origin);

}  // namespace content
