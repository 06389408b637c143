#pragma once
// AIController: drives one rival ("Ai-Shapes-1".."3", children 0..9 the ten form bodies) down
// the course. Every frame while enabled it
//   1. points its heading along world +z (Destination),
//   2. keeps the Drill, QuadBike, Bike and Car bodies upright (unless Dir1),
//   3. faces the racer along +z, moves it at moveSpeed and clamps its x to [-9, 9],
//   4. lifts it 2 units per second while the runner climbs (Isclimbing),
//   5. probes ahead from the active body (RayTransform) along the racer's forward axis, Range
//      long, and applies the sensing rules (AISensingRules) to the hit tag and distance.
// A rule that fires mostly sets the change latch (`once`) and schedules one of the form
// changes below as a delayed call by name, halting the rival (speed 0) or pausing it (this
// component disabled) meanwhile; the change swaps the shown body, sets the new speed, restarts
// a paused rival where it belongs, frees the latch and re-selects RayTransform. A pending
// change runs whatever the rival does meanwhile, also while this component is disabled.
//
// Which rival it is comes from the racer object's own name; a controller on any other object
// moves and keeps its bodies upright but never senses.
//
// The race flow enables it when the run starts and disables it on the result panel; flight
// sensors (HelicopterControl "H2".."H4", "Glider2".."Glider4") and trigger zones (AITrigger)
// enable and disable it and write moveSpeed.
#include <string_view>

#include "game/CourseController.h"
#include "game/FormTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "rivals/AISensingRules.h"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

namespace rivals {

class AIController : public game::CourseController {
  public:
    // moveSpeed (game::CourseController): forward speed, 5 at creation.

    // Heading vector, (0, 0, 90) at the start of every frame step; only its direction counts.
    platform::Vec3 Destination{};
    // While true the rival rises 2 units per second (set by Into_Climbing, cleared by
    // "ClimbFalse").
    bool Isclimbing = false;
    // Length of the forward probe.
    float Range = 50;
    // Trigger distances of the rules that use the rival's own reach: Val for "Ai-Shapes-1",
    // Val1 for "Ai-Shapes-2", Val2 for "Ai-Shapes-3". Left at 0, those rules never fire.
    float Val = 0;
    float Val1 = 0;
    float Val2 = 0;
    // The change latch: set when a change is scheduled, freed by the change.
    bool once = false;
    // When true the per-frame upright reset is skipped (a "Direction" marker sets it).
    bool Dir1 = false;
    // The active form body: origin of the probe.
    platform::Ref<platform::GameObject> RayTransform;

    static constexpr float kClimbRate = 2;
    static constexpr platform::Vec3 kHeading{0, 0, 90};

    // "Ai-Shapes-1".."3" -> 0..2; anything else -> -1.
    static int rivalIndex(std::string_view racerName);

    // Selects the active form body: the last active one among the ten form bodies (children
    // 0..9); keeps the previous one if none is active.
    void ChangingRay();
    void Ray() override { ChangingRay(); }
    // Faces +z, moves at moveSpeed, clamps x.
    void RotateAndMove();
    // Frees the latch. Nothing in the game calls it.
    void Into_DirTrue();

    // The form changes. They run as delayed calls by name, scheduled by the sensing rules
    // (public so tests and tools can run one directly).
    void Into_Car();
    void Into_Character();
    void Into_Drill();
    void Into_Boat();
    void Into_Helicopter();
    void Into_Climbing();
    void Into_Running();
    void Into_Quad();
    void Into_Glide();
    void Into_Bike();
    void Into_SnowMobile();

    // Schedules a change by its operation's name, as the sensing rules do.
    void schedule(Change change, float delay);
    // The rival's own reach for the rules that use it (Val, Val1 or Val2), 0 for a non-rival.
    float ownReach() const;
    ActiveForms activeForms() const;
    bool isActive(game::Form f) const;
    platform::GameObject* body(game::Form f) const;

    // Applies the sensing rules to one probe hit (the frame step's last part).
    void sense(std::string_view tag, float distance);

    void Start() override;
    void Update() override;

  private:
    // What the last upright reset of each kept-upright body worked from (the racer's world
    // rotation) and gave (the body's local rotation): while both read the same, bit for bit,
    // the reset would give the same again and is passed over.
    struct Upright {
        platform::Quat racer{};
        platform::Quat local{};
        bool known = false;
    };
    Upright upright_[4];
    void keepUpright();
    void apply(const SensingRule& rule, int rival);
    // The shared steps of a body swap (see AISensingRules: FormChange).
    void runChange(Change change);
    void finishChange();
    platform::Animator* runnerAnimator() const;
    platform::Rigidbody* runnerBody() const;
};

}  // namespace rivals
