#pragma once
// The moment `--after-terrain KIND` takes its screenshot, on the level's first segment of that
// kind: the player's racer has been on it (from kLeadIn before its start, where the form that
// crosses it has been switched in, to its end) for kOnFor of game time and, on a kind with a
// length, is a third of the way along it (at most kInto); or it has just left it. A wall is
// caught on the way up, a drop in the fall, a glide gap over the chasm. So a screenshot of each
// terrain kind, with the form the autopilot crosses it in, needs no race times, and shows the
// same moment when a course is retimed.
//
// It reads the scene once a frame, as the renderer does: GameManager's shared instance, the
// player's racer and the saved level's course.
#include <memory>

#include "content/CourseData.h"
#include "platform/core/World.h"

namespace app::window {

class TerrainMoment {
  public:
    static constexpr float kLeadIn = 3.5f;  // before the segment's start
    static constexpr double kOnFor = 0.7;   // game seconds on the segment, at least
    static constexpr float kInto = 4.0f;    // along a segment with a length, at most

    TerrainMoment(const content::CourseFile& courses, content::Terrain kind)
        : courses_(courses), kind_(kind) {}
    // True in the frame the moment has come (and in every frame after, until a new race).
    bool operator()(const platform::World& world);

  private:
    const content::CourseFile& courses_;
    content::Terrain kind_;
    const void* scene_ = nullptr;  // the GameManager of the race being watched
    double since_ = -1;            // game time the racer came onto the segment
    bool come_ = false;
};

}  // namespace app::window
