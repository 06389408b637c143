#pragma once
// PlayerController: drives the player's racer ("Players", children 0..9 the form bodies) down
// the course. Every frame while enabled it
//   1. keeps the vehicle bodies upright (unless Reset),
//   2. faces the racer along world +z, moves it at moveSpeed and clamps its x to [-9, 9],
//   3. lifts it 2 units per second while the runner climbs (climbingTrue),
//   4. probes the ground below the active body: the runner falls over gaps (ground more than
//      2 below the raised origin) and is caught again once road or water is within 2,
//   5. probes the course ahead and applies the forward rules to a tagged object closer than 2:
//      bridge, direction markers, climb start and end, snow, stairs, deep water, drill and
//      glide passages, helicopter walls.
// It never changes form by itself: the form buttons do (GameManager::OnPressChangePlayer),
// and call Ray() afterwards so the probes start from the new body.
//
// Only a racer object named "Players" applies the forward rules; a controller elsewhere moves,
// keeps its bodies upright and applies the downward rules only.
#include "game/CourseController.h"
#include "game/FormTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace vehicle {

class PlayerController : public game::CourseController {
  public:
    // The shared instance, set before the first frame; the form switch calls Ray() through it.
    static platform::Ref<PlayerController> instance;

    // moveSpeed (game::CourseController): forward speed, 5 at creation.

    // Heading vector, always (0, 0, 90); only its direction is used.
    platform::Vec3 Destination{};
    // True while the main racer's runner climbs a wall: the racer rises. It lives for the app
    // run, but every newly built racer starts on the ground (see Awake).
    static bool climbingTrue;
    // Length of the forward probe.
    float Range = 5;
    // Length of the downward probe (scene-set; the fall rules need more than 2).
    float Rangedown = 0;
    // The active form body, as selected by Ray(): origin of both probes.
    platform::Ref<platform::GameObject> PlayerTransform;
    // Kept from the scene; no operation reads it.
    float Val = 2;
    // One-shot latch: set by the climb markers, cleared by a bridge; direction markers act
    // only while it is clear.
    bool once = false;
    // When true the per-frame upright reset of the vehicle bodies is skipped.
    bool Reset = false;
    // True from a "Climb" wall until a "ClimbFalse" marker: the downward rules are skipped.
    bool NotClimb = false;

    // The frame distance below which the forward rules act (strictly), and up to which the
    // downward rules count the racer as landed (inclusive).
    static constexpr float kReach = 2;
    // The lane band the racer's x is kept in.
    // Rise while climbing, units per second.
    static constexpr float kClimbRate = 2;

    // Selects the active body: the last active child in child order; keeps the previous one
    // if none is active.
    void Ray() override;
    // The movement step: face +z, move at moveSpeed, clamp x.
    void RotateAndMove();
    void Into_Bridge();
    void Into_CLimb();
    void Into_ClimbFalse();
    void Into_Reset();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void keepUpright();
    void probeDown();
    void probeAhead();
    // Whether form f is active on this controller's own racer object.
    bool is(game::Form f) const;
};

}  // namespace vehicle
