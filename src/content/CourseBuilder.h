#pragma once
// Turns a level's course data into scene objects: the road before the start, each segment as
// its terrain catalogue entry builds it (TerrainCatalogue.h: the surfaces the racers ride on,
// the tagged trigger volumes and the thin marker walls the terrain rules react to, what is only
// seen, the rivals' markers), the "StartPoint" object and the four start marks.
//
// Conventions (see CourseGeometry): racers run along +z in lanes across x in [-9, 9], over a
// course whose pieces span x in [-10, 10]; a body's
// base stands on the ground and its origin is 0.5 above it, so a forward probe from the origin
// never grazes a surface and a downward probe from base + 1 sees the ground at distance 1.
#include <string>

#include "content/CourseLayout.h"
#include "platform/core/World.h"

namespace content {

struct StartMarks {
    platform::GameObject* player = nullptr;
    platform::GameObject* rivals[3] = {nullptr, nullptr, nullptr};
};

struct BuiltCourse {
    platform::GameObject* root = nullptr;
    StartMarks marks;
    CourseLayout layout;
};

class CourseBuilder {
  public:
    // Lane centres, 3 apart: rival 1 left of the player, rivals 2 and 3 right of it. The chase
    // camera sits behind the player, and its portrait view holds about 6 either side of the
    // player at the start line, less the race meter on the left edge: so the player is second
    // from the left and every racer is on screen when the race starts.
    static constexpr float kPlayerLane = -1.5f;
    static constexpr float kRivalLanes[3] = {-4.5f, 1.5f, 4.5f};

    static BuiltCourse build(platform::World& world, const LevelCourse& course, platform::GameObject* parent);

    // Building blocks, also used by tests that need a one-off course piece.
    static platform::GameObject& volume(platform::GameObject& parent, const std::string& name,
                                        const std::string& tag, platform::Vec3 min, platform::Vec3 max,
                                        bool trigger);
    static platform::GameObject& marker(platform::GameObject& parent, const std::string& tag, float z,
                                        float yFrom, float yTo);
    // A solid slab across the course from z0 to z1 whose top is at `top`, drawn in the colour
    // of its tag.
    static platform::GameObject& surface(platform::GameObject& parent, const std::string& tag, float z0,
                                         float z1, float top);
    static constexpr float kSlab = 1.0f;  // thickness of a surface under its top

    // Each segment's CullVolume holds every piece it shows with this much to spare.
    static constexpr float kCullMargin = 0.5f;
};

}  // namespace content
