#pragma once
// The course markers the rivals need, per terrain kind: thin trigger walls in the rivals'
// lanes that make a rival arrive at each terrain in a form that crosses it, and change it back
// to a road form afterwards. The course builder calls the function of each segment's kind with
// the segment's geometry (z0/z1 its extent, g the ground height where it starts, h a wall or
// drop height); the terrain's own volumes and lane-wide markers ("WaterNew", "Stair", "Climb",
// "ClimbFalse", "SnowMobile", "AIHelicopter", "Forward", "Glide", "AIDrill", "Rigid") are the
// builder's and are used as they are.
//
// Rival markers span the lane band except the player's lane (x in [kPlayerBandMin,
// kPlayerBandMax], around x = -1.5), so the player's probes and bodies never meet them and
// they can carry tags the player's rules react to. Their objects are named "Rival" + tag.
//
// How a rival gets across, with Car or runner arriving (every kind leaves the rival as one of
// the two; a road turns a runner into a Car where that pays):
//   road      "AICar" at z0+7: runner -> Car, on a road of 8 or more; where the rival is to
//             stay on foot (before stairs, snow, a drill, a bridge or a drop, which turn a Car
//             back into the runner with a halt of 1 to 2 s) only on a road of 30 or more,
//             where the Car's 8 against the runner's 5 gains more than that; before a climb
//             or a glide gap (which have their own "AICar" 4 before them, and a second one
//             nearer the face upsets the climb) on a road of 15 or more.
//   water     "WaterNew" halts it and makes a Boat; the Boat runs aground on the next "Road"
//             (AITrigger) and becomes the runner.
//   stairs    "Stair" halts a Car and makes it the runner (distance Val..Val2); a runner walks.
//   climb     "AICar" at z0-4 makes a runner a Car; "Climb" pauses the Car and makes it the
//             climbing runner; an "AlBike" wall just before the face, above the Car's probe,
//             keeps the latch busy (a change that finds nothing to swap) while the climbing
//             runner passes the face, so the wall does not start a second climb; "ClimbFalse"
//             on top ends the climb.
//   snow      "AICharacter" in the first apron makes a Car the runner; an untagged edge wall
//             just before the snow volume lets the runner see the volume only from 0.1 away, so
//             the SnowMobile shown there is inside the volume a frame later instead of halting
//             again at the face; at the far end "AIDrill" makes a Drill and "Stair" the runner.
//   heli wall "AIHelicopter" pauses it and makes a Helicopter; the sensor lifts it and
//             "Forward" restarts it; "AICar" just beyond "Forward" makes a Car on top.
//   glide gap "AICar" at z0-4 makes a runner a Car; "Glide" pauses the Car and makes a
//             Glider; the sensor lifts it and "Forward" restarts it; beyond the gap "AICar"
//             makes a Car, "AICharacter" the runner over the landing road, and "Rigid" lets
//             the runner fall to the landing road. ("Stop" and "GlideDown" must stay out of the
//             rivals' lanes: a falling runner would be pushed out of solid volumes.)
//   drill     "AICharacter" at z0-2.5 makes a Car the runner; "AIDrill" makes a Drill; a
//             "Stair" at the end makes the runner.
//   bridge    "AICharacter" at z0-2.5 makes a Car the runner, which walks across.
//   drop      "AICharacter" at z0-3 makes a Car the runner; "Rigid" lets it fall.
//   finish    nothing.
// Entry markers at negative offsets stand on the preceding segment: each kind's catalogue
// entry asks for that much road before it (`roadBefore`), and the course check holds courses
// to it.
#include <string>

#include "platform/core/GameObject.h"

namespace rivals {

class RivalMarkers {
  public:
    // The player's lane (at x = -1.5, its bodies 1.2 wide) with room either side, clear of the
    // rivals' lanes at -4.5 and 1.5 (the course builder checks both at compile time).
    static constexpr float kPlayerBandMin = -3.0f;
    static constexpr float kPlayerBandMax = 0.0f;
    static constexpr float kDepth = 0.2f;
    // A road this long or longer gets an "AICar" for runners (at kRoadCarAt); one where the
    // rival is to stay on foot, kRoadForCarBeforeFoot or longer.
    static constexpr float kRoadCarAt = 7;
    static constexpr float kRoadForCar = kRoadCarAt + 1;
    static constexpr float kRoadForCarBeforeFoot = 30;
    static constexpr float kRoadForCarBeforeOwn = 15;

    // What follows a road, for its "AICar": a kind the rivals enter on foot, one with its own
    // "AICar" in front of it, or any other.
    enum class RoadAhead { OnFoot, OwnCarMarker, Other };
    static void road(platform::GameObject& seg, float z0, float z1, float g, RoadAhead ahead);
    static void climb(platform::GameObject& seg, float z0, float g, float h);
    static void snow(platform::GameObject& seg, float z0, float z1, float g, float apron);
    static void heliWall(platform::GameObject& seg, float z0, float g, float h);
    static void glideGap(platform::GameObject& seg, float z0, float zStop, float g, float rise);
    static void drill(platform::GameObject& seg, float z0, float z1, float g);
    static void bridge(platform::GameObject& seg, float z0, float g);
    static void drop(platform::GameObject& seg, float z0, float g);

    // A trigger wall across the rivals' lanes whose near face is at z, from y0 to y1.
    static platform::GameObject& wall(platform::GameObject& parent, const std::string& tag, float z, float y0,
                                      float y1, float depth = kDepth);
};

}  // namespace rivals
