#pragma once
// Builds a racer object: the ten form bodies in child order, each with its box collider, its
// downward probe origin (child 0, at the body's base) and its model; the player's bodies also
// carry their tags, terrain triggers and camera points; the flying bodies carry their sensors.
#include <array>
#include <string>

#include "game/FormTable.h"
#include "platform/core/GameObject.h"

namespace scenes {

struct Racer {
    platform::GameObject* root = nullptr;
    std::array<platform::GameObject*, game::kFormCount> bodies{};
    std::array<platform::GameObject*, game::kFormCount> cameraPoints{};  // player only
    platform::GameObject* fallPoint = nullptr;                           // player only
    platform::GameObject* follower = nullptr;  // player only: keeps pace with the racer
};

struct RacerAssembly {
    // Body box: the forward probe starts at a body's origin, 0.5 above its base; the box reaches
    // 0.1 below the base so it touches the surface it rides on.
    static constexpr platform::Vec3 kBodyBox{1.2f, 1.2f, 1.6f};
    static constexpr float kSensorSpeed = 4.0f;  // helicopter and glider lift, units per second
    static constexpr float kDownProbe = 10.0f;   // the player's downward probe length
    // Where every camera point sits on its body: behind and above it (and a little towards
    // the lanes right of the player, where two of the three rivals start), tipped forward. The
    // chase view (25 behind the point, `height` above it) then frames the body a little below
    // the middle of the portrait screen with the road ahead above it; the close view, which
    // rides 1.5 up the point's tipped up axis and looks along its forward axis, looks down on
    // the body from just behind; the high view looks down at the point from far behind. The
    // views read only the point's heading (0), so the tip changes nothing else.
    static constexpr platform::Vec3 kCameraPoint{0.25f, 2.5f, -4.0f};
    static constexpr float kCameraPointTip = 30.0f;  // degrees, about the body's x axis
    // The forms the flight control moves (helicopter, glider) have theirs higher and tipped
    // further, so the chase view looks down over the wall being flown up and into the gap
    // being glided across; a switch to them moves the camera up at its height damping, with no
    // jump along the course.
    static constexpr platform::Vec3 kFlyingCameraPoint{0.25f, 5.5f, -4.0f};
    static constexpr float kFlyingCameraPointTip = 45.0f;

    // index 0 is the player ("Players", sensors "H1"/"Glider1"); 1..3 the rivals
    // ("Ai-Shapes-N", sensors "H(N+1)"/"Glider(N+1)").
    static Racer build(platform::GameObject& parent, int index, platform::Color color);
};

}  // namespace scenes
