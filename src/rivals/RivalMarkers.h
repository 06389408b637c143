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
// the two, or as a Drill after a drill passage; a road of 15 or more turns a runner into a Car):
//   road      "AICar" at z0+1: runner -> Car; at z0+7 after a climb or a fall (a drop, a glide
//             gap), which the runner is still ending before that. Before a kind the rivals
//             enter on foot, only in the lanes of the rivals whose Car gains more on the road
//             than its change back to the runner halts them (carPays); none where the rivals
//             come as Drills (a Drill drives at the Car's 8, and "AICar" would halt it for good:
//             the change finds no body to swap).
//   water     "WaterNew" just past the edge (the water's own stands in the player's lane) halts
//             it on the water and makes a Boat; the Boat runs aground on the next "Road"
//             (AITrigger), drags on at 0.5 and becomes the runner. Before a road of 15 or more
//             an "AICar" on the water just before its far edge halts the Boat and makes it a
//             Car, which drives on. Before a shorter road each rival has the change that costs
//             it least (boatCarPays): that "AICar", or a "Stair" there that pauses the Boat and
//             makes it the runner (its change is quicker for the slowest rival, and the runner
//             walks only the short road before it is a Car again or meets what follows).
//   stairs    "AICharacter" at z0-2.5 makes a Car the runner, which walks up ("Stair" would
//             halt the Car longer); the stair volume itself halts a Drill and makes it the runner.
//   climb     "AICar" at z0-4 makes a runner a Car; "Climb" pauses the Car and makes it the
//             climbing runner; an "AlBike" wall just before the face, above the Car's probe,
//             keeps the latch busy (a change that finds nothing to swap) while the climbing
//             runner passes the face, so the wall does not start a second climb; "ClimbFalse"
//             on top ends the climb.
//   snow      "AICharacter" in the first apron makes a Car the runner; an untagged edge wall
//             just before the snow volume lets the runner see the volume only from 0.1 away, so
//             the SnowMobile shown there is inside the volume a frame later instead of halting
//             again at the face; "AlBike" further on makes a Bike and the far end's "Stair"
//             the runner. Another rival's SnowMobile sets every rival's speed to 8, which
//             sends a halted rival on with its change pending, so neither change may hang on
//             a halt: a runner sent on from the face becomes the SnowMobile within 16 (2 s at
//             8), before "AlBike"; "AlBike" pauses the SnowMobile instead of halting it; the
//             Bike passes "AlBike" again with a change pending (one that finds nothing to
//             swap) for up to 2 s, before the "Stair". Hence the snow's least length. No
//             "Stair" where the Bike rides on at 8 to what takes it as it is: the finish, or a
//             glide gap or a helicopter wall after a road too short for an "AICar" (the runner
//             would halt for its change and walk that road).
//   heli wall "AIHelicopter" pauses it and makes a Helicopter; the sensor lifts it and
//             "Forward" restarts it; "AICar" just beyond "Forward" makes a Car on top.
//   glide gap "AICar" at z0-4 makes a runner a Car (none where the rivals come as Bikes);
//             "Glide" pauses the Car or the Bike and makes a Glider; the sensor lifts it and
//             "Forward" restarts it; beyond the gap "AICar" makes a Car, "AICharacter" the
//             runner over the landing road, and "Rigid" lets the runner fall to the landing
//             road. ("Stop" and "GlideDown" must stay out of the rivals' lanes: a falling runner
//             would be pushed out of solid volumes.)
//   drill     "AICharacter" at z0-2.5 makes a Car the runner; "AIDrill" makes a Drill; a
//             "Stair" at the end makes the runner, unless what follows takes the Drill as it
//             is (water, a helicopter wall, another drill, the finish, or stairs, a bridge or a
//             drop after a road): then the Drill drives on and is changed only where it must.
//             None where the rivals come as Cars (after a road of 15 or more) on a level
//             without the Drill: they drive through as Cars, as the player must.
//   bridge    "AICharacter" at z0-2.5 makes a Car the runner, which walks across; a "Stair"
//             there makes a Drill the runner.
//   drop      "AICharacter" at z0-3 makes a Car the runner ("Stair" a Drill); "Rigid" lets it
//             fall. None where the rivals ride over it as the player's vehicles do (a level
//             without the runner, only road after it to the finish): a Car or a Drill keeps its
//             height to the line.
//   finish    nothing.
// Entry markers at negative offsets stand on the preceding segment: each kind's catalogue
// entry asks for that much road before it (`roadBefore`), and the course check holds courses
// to it.
#include <optional>
#include <string>

#include "platform/core/GameObject.h"

namespace rivals {

// Which rivals a marker wall is for: bit i stands for the rival "Ai-Shapes-<i+1>".
using RivalSet = unsigned;
inline constexpr RivalSet kAllRivals = 0b111;

// What a road leads the rivals into.
struct RoadAhead {
    bool asDrills = false;  // they come onto it as Drills and stay ones
    // Where what follows makes a Car the runner again ("AICharacter"); none: it takes the Car.
    std::optional<float> runnerAt;
};

class RivalMarkers {
  public:
    // The player's lane (at x = -1.5, its bodies 1.2 wide) with room either side, clear of the
    // rivals' lanes at -4.5 and 1.5 (the course builder checks both at compile time).
    static constexpr float kPlayerBandMin = -3.0f;
    static constexpr float kPlayerBandMax = 0.0f;
    static constexpr float kDepth = 0.2f;
    // A road this long or longer gets an "AICar" for runners.
    static constexpr float kRoadForCar = 15;
    static constexpr float kRoadCarAt = 1;

    static constexpr float kRoadCarAfterSettling = 7;
    // Where the kinds the rivals enter on foot make a Car the runner, from their start.
    static constexpr float kOnFootAt = -2.5f;      // stairs, drill, bridge
    static constexpr float kDropOnFootAt = -3.0f;  // drop
    static constexpr float kSnowOnFootAt = 0.3f;   // snow (in its first apron)
    // The lanes' boundary between the second and the third rival (lanes 1.5 and 4.5; the
    // course builder checks them at compile time).
    static constexpr float kRival3From = 3.0f;
    // The snow's "AlBike" stands at least this far past the snow volume's face, and
    // kSnowBikeToStair before its far end's "Stair" (see snow above).
    static constexpr float kSnowBikeAfterFace = 18;
    static constexpr float kSnowBikeToStair = 18.5f;
    // `settling`: the segment before leaves the rival still climbing or falling.
    static void road(platform::GameObject& seg, float z0, float z1, float g, bool settling, RoadAhead ahead);
    // The rivals whose Car, made at zCar, saves more time before an "AICharacter" at zRunner
    // makes it the runner again than that change halts them (their own delays and reaches).
    static RivalSet carPays(float zCar, float zRunner);
    // `toCar`: the rivals that leave it as a Car, `toRunner` those that leave it as the runner
    // (the others' Boat runs aground).
    static void water(platform::GameObject& seg, float z0, float z1, float g, RivalSet toCar,
                      RivalSet toRunner = 0);
    // Where a Boat leaving the water halts for its change, before the far edge.
    static constexpr float kBoatOutHalt = 2.2f;
    // The rivals whose Boat, leaving the water onto a short road, is better made a Car than the
    // runner: the Car's change halts them longer (their own delays), and the runner walks at 5
    // the `stretch` from where they halt to where they are a Car again (or meet what follows).
    // `runnerAfter`: what follows makes the Car the runner again ("AICharacter"), halting it too.
    static RivalSet boatCarPays(float stretch, bool runnerAfter);
    // A climb's and a glide gap's "AICar" stands this far from its start (on the road before).
    static constexpr float kEntryCarAt = -4;
    // The rivals' "WaterNew" stands this far past the water's edge: a rival halts within 2 of
    // it, on the water.
    static constexpr float kBoatAfterEdge = 2.1f;
    static void stairs(platform::GameObject& seg, float z0, float g);
    static void climb(platform::GameObject& seg, float z0, float g, float h);
    // `bikesOn`: the rivals leave it as Bikes (no "Stair" at its end).
    static void snow(platform::GameObject& seg, float z0, float z1, float g, float apron,
                     bool bikesOn = false);
    static void heliWall(platform::GameObject& seg, float z0, float g, float h);
    // `asBikes`: the rivals come to it as Bikes (no "AICar" in front: it would halt a Bike for
    // good, its change finding no body to swap).
    static void glideGap(platform::GameObject& seg, float z0, float zStop, float g, float rise,
                         bool asBikes = false);
    // `drillsOn`: the rivals leave it as Drills (no "Stair" at its end); `carsThrough`: they come
    // as Cars and drive through it as they are (no markers).
    static void drill(platform::GameObject& seg, float z0, float z1, float g, bool drillsOn,
                      bool carsThrough = false);
    // `asDrills`: the rivals come to it as Drills.
    static void bridge(platform::GameObject& seg, float z0, float g, bool asDrills);
    static void drop(platform::GameObject& seg, float z0, float g, bool asDrills);

    // A trigger wall across the rivals' lanes whose near face is at z, from y0 to y1.
    // Only in the lanes of the rivals `who`.
    static platform::GameObject& wall(platform::GameObject& parent, const std::string& tag, float z, float y0,
                                      float y1, float depth = kDepth, RivalSet who = kAllRivals);
};

}  // namespace rivals
