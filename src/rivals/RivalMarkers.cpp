#include "rivals/RivalMarkers.h"

#include <algorithm>
#include <cassert>

#include "game/CourseWidth.h"
#include "platform/physics/BoxCollider.h"
#include "rivals/AISensingRules.h"

namespace rivals {

using platform::GameObject;

namespace {

// Marker height around the ground a rival probes at (0.5 above its base).
constexpr float kBelow = 0.5f;
constexpr float kAbove = 3.0f;

void groundWall(GameObject& seg, const std::string& tag, float z, float g) {
    RivalMarkers::wall(seg, tag, z, g - kBelow, g + kAbove);
}

}  // namespace

GameObject& RivalMarkers::wall(GameObject& parent, const std::string& tag, float z, float y0, float y1,
                               float depth, RivalSet who) {
    assert(who != 0 && (who & ~kAllRivals) == 0);
    GameObject& o = parent.createChild("Rival" + (tag == "Untagged" ? std::string("Edge") : tag));
    o.tag = tag;
    o.transform().setPosition({0, (y0 + y1) / 2, z + depth / 2});
    auto box = [&](float x0, float x1) {
        auto& b = o.AddComponent<platform::BoxCollider>();
        b.center = {(x0 + x1) / 2, 0, 0};
        b.size = {x1 - x0, y1 - y0, depth};
        b.isTrigger = true;
    };
    // Left of the player's band the first rival's lane; right of it the second's, then the
    // third's.
    if (who & 0b001) box(-game::kCourseHalfWidth, kPlayerBandMin);
    const bool second = (who & 0b010) != 0, third = (who & 0b100) != 0;
    if (second || third)
        box(second ? kPlayerBandMax : kRival3From, third ? game::kCourseHalfWidth : kRival3From);
    return o;
}

RivalSet RivalMarkers::carPays(float zCar, float zRunner) {
    const SensingRule* toRunner = nullptr;
    for (const SensingRule& r : sensingRules())
        if (r.tag == "AICharacter") toRunner = &r;
    assert(toRunner && !toRunner->perRival);
    const float car = *formChange(Change::Car)->speed, runner = *formChange(Change::Character)->speed;
    RivalSet out = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The Car halts where the marker is within reach and waits there for its change.
        const float stretch = zRunner - toRunner->reach[i] - zCar;
        if (stretch / runner - stretch / car > toRunner->delay[i]) out |= 1u << i;
    }
    return out;
}

void RivalMarkers::road(GameObject& seg, float z0, float z1, float g, bool settling, RoadAhead ahead) {
    if (z1 - z0 < kRoadForCar || ahead.asDrills) return;
    // After a climb or a fall: past the stretch where the rival is still ending it.
    const float z = z0 + (settling ? kRoadCarAfterSettling : kRoadCarAt);
    const RivalSet who = ahead.runnerAt ? carPays(z, *ahead.runnerAt) : kAllRivals;
    if (who) wall(seg, "AICar", z, g - kBelow, g + kAbove, kDepth, who);
}

namespace {

const SensingRule& rule(std::string_view id) {
    const SensingRule* found = nullptr;
    for (const SensingRule& r : sensingRules())
        if (r.id == id) found = &r;
    assert(found);
    return *found;
}

}  // namespace

RivalSet RivalMarkers::boatCarPays(float stretch, bool runnerAfter) {
    const SensingRule &toCar = rule("1a"), &toRunner = rule("2c"), &runnerAgain = rule("15");
    assert(toCar.tag == "AICar" && toRunner.tag == "Stair" && runnerAgain.tag == "AICharacter");
    const float car = *formChange(Change::Car)->speed, runner = *formChange(Change::Character)->speed;
    RivalSet out = 0;
    for (size_t i = 0; i < 3; ++i) {
        const float byCar = toCar.delay[i] + stretch / car + (runnerAfter ? runnerAgain.delay[i] : 0.0f);
        if (byCar <= toRunner.delay[i] + stretch / runner) out |= 1u << i;
    }
    return out;
}

void RivalMarkers::water(GameObject& seg, float z0, float z1, float g, RivalSet toCar, RivalSet toRunner) {
    assert((toCar & toRunner) == 0);
    // The rival halts on the water, so its Boat is made past every road: one made in front of
    // the edge would run aground on a road that starts there (a short road before the water).
    groundWall(seg, "WaterNew", z0 + kBoatAfterEdge, g);
    // Seen by the Boat within 1: it halts about kBoatOutHalt short of the edge and drives on as
    // a Car.
    if (toCar) wall(seg, "AICar", z1 - 1.2f, g - kBelow, g + kAbove, kDepth, toCar);
    // Seen within 2: the Boat halts at the same place and walks on as the runner.
    if (toRunner) wall(seg, "Stair", z1 - 0.2f, g - kBelow, g + kAbove, kDepth, toRunner);
}

void RivalMarkers::stairs(GameObject& seg, float z0, float g) {
    groundWall(seg, "AICharacter", z0 + kOnFootAt, g);
}

void RivalMarkers::climb(GameObject& seg, float z0, float g, float h) {
    groundWall(seg, "AICar", z0 + kEntryCarAt, g);
    // Above the Car's probe; met by the climbing runner's rising probe 0.6 to 0.75 s into the
    // climb, before it is within 0.5 of the face, and passed once it is inside the wall.
    wall(seg, "AlBike", z0 - 0.3f, g + 2, g + h + 1);
}

void RivalMarkers::snow(GameObject& seg, float z0, float z1, float g, float apron, bool bikesOn) {
    groundWall(seg, "AICharacter", z0 + kSnowOnFootAt, g);
    // Hides the snow volume's face until the runner is 0.1 from it: the SnowMobile shown there
    // moves 0.13 a frame at speed 8 and is inside the volume by its next probe.
    wall(seg, "Untagged", z0 + apron - 0.1f, g - kBelow, g + kAbove, 0.15f);
    // The SnowMobile pauses at "AlBike" and becomes a Bike, which sees the wall again and
    // passes it with a change pending (one that finds nothing to swap): the "Stair" that makes
    // it the runner stands beyond where that change has run.
    // As late as that allows (a long snow keeps the rivals on their SnowMobiles).
    const float stair = z1 - 0.5f;
    groundWall(seg, "AlBike", std::max(z0 + apron + kSnowBikeAfterFace, stair - kSnowBikeToStair), g);
    if (!bikesOn) groundWall(seg, "Stair", stair, g);
}

void RivalMarkers::heliWall(GameObject& seg, float z0, float g, float h) {
    // Just beyond the lane-wide "Forward" marker (z0+0.4..0.6), at the risen body's height.
    wall(seg, "AICar", z0 + 0.7f, g + h - kBelow, g + h + 3.5f);
}

void RivalMarkers::glideGap(GameObject& seg, float z0, float zStop, float g, float rise, bool asBikes) {
    if (!asBikes) groundWall(seg, "AICar", z0 + kEntryCarAt, g);
    const float lo = g + rise - 1, hi = g + rise + 3;  // around the risen glider's probe
    wall(seg, "AICar", zStop - 1, lo, hi);
    wall(seg, "AICharacter", zStop + 2, lo, hi);
    wall(seg, "Rigid", zStop + 2 + kDepth + 0.05f, lo, hi);
}

void RivalMarkers::drill(GameObject& seg, float z0, float z1, float g, bool drillsOn, bool carsThrough) {
    if (carsThrough) return;
    groundWall(seg, "AICharacter", z0 + kOnFootAt, g);
    if (!drillsOn) groundWall(seg, "Stair", z1 - 0.3f, g);
}

void RivalMarkers::bridge(GameObject& seg, float z0, float g, bool asDrills) {
    groundWall(seg, asDrills ? "Stair" : "AICharacter", z0 + kOnFootAt, g);
}

void RivalMarkers::drop(GameObject& seg, float z0, float g, bool asDrills) {
    groundWall(seg, asDrills ? "Stair" : "AICharacter", z0 + kDropOnFootAt, g);
}

}  // namespace rivals
