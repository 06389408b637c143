#include "vehicle/PlayerController.h"

#include <string>

#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/math/Quat.h"
#include "platform/physics/Physics.h"
#include "vehicle/RacerParts.h"

namespace vehicle {

using game::Form;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

platform::Ref<PlayerController> PlayerController::instance;
bool PlayerController::climbingTrue = false;

namespace {

// The player's racer object is recognised by this name; only it applies the forward rules.
constexpr const char* kPlayersName = "Players";
// Bodies reset upright every frame, in this order.
constexpr Form kKeptUpright[] = {Form::Drill, Form::QuadBike, Form::Bike,
                                 Form::Car,   Form::Boat,     Form::SnowMobile};
constexpr Vec3 kHeading{0, 0, 90};

}  // namespace

void PlayerController::Awake() {
    // A climb belongs to the race in which it started. The flag outlives scene loads, so a
    // restart pressed mid-climb would otherwise lift the freshly built racer from its first
    // frame; a racer that is being built starts on the ground.
    climbingTrue = false;
}

void PlayerController::Start() {
    instance = this;
    Ray();
    Destination = kHeading;
}

void PlayerController::Ray() {
    GameObject& racer = gameObject();
    for (int i = 0; i < racer.childCount(); ++i) {
        GameObject* c = racer.child(i);
        if (c->activeInHierarchy()) PlayerTransform = c;
    }
}

bool PlayerController::is(Form f) const {
    return RacerParts::active(&gameObject(), f);
}

void PlayerController::Update() {
    if (!Reset) keepUpright();
    RotateAndMove();
    if (climbingTrue) transform().translate(Vec3{0, kClimbRate * platform::Time::deltaTime(), 0});
    if (!PlayerTransform) return;  // no body was ever active: nothing to probe from
    probeDown();
    probeAhead();
}

void PlayerController::keepUpright() {
    for (Form f : kKeptUpright)
        if (GameObject* b = RacerParts::body(&gameObject(), f)) b->transform().setRotation(Quat::identity());
}

void PlayerController::RotateAndMove() {
    Destination = kHeading;
    moveAlongCourse(Destination);
}

void PlayerController::probeDown() {
    if (NotClimb) return;
    GameObject* origin = PlayerTransform->childCount() > 0 ? PlayerTransform->child(0) : nullptr;
    if (!origin) return;
    const Vec3 from = origin->transform().position() + Vec3{0, 1, 0};
    platform::RaycastHit hit{};
    if (!platform::Physics::Raycast(from, -transform().up(), hit, Rangedown)) return;
    const std::string& tag = hit.tag();
    const bool road = tag == "Road";
    const bool water = tag == "Water";
    if (!road && !water) return;
    if (hit.distance <= kReach) {
        // Landed: the runner is carried by the racer again and the controller runs.
        RacerParts::enableMain(true);
        RacerParts::setRunnerFalling(false);
    } else if (is(Form::Character)) {
        // Ground too far below the runner: it falls under gravity.
        RacerParts::setRunnerFalling(true);
        if (water) RacerParts::show(&game::GameManager::WindParticle, false);
    }
}

void PlayerController::probeAhead() {
    platform::RaycastHit hit{};
    if (!platform::Physics::Raycast(PlayerTransform->transform().position(), transform().forward(), hit,
                                    Range))
        return;
    if (!(hit.distance < kReach) || gameObject().name != kPlayersName) return;
    const std::string& tag = hit.tag();
    auto hideWind = [] { RacerParts::show(&game::GameManager::WindParticle, false); };

    if (tag == "Bridge") {
        Into_Bridge();
    } else if (tag == "Direction") {
        if (!once) {
            once = false;
            Reset = true;
        }
    } else if (tag == "DirectionT") {
        if (!once) {
            once = false;
            Reset = false;
        }
    } else if (tag == "Climb") {
        NotClimb = true;
        once = true;
        Into_CLimb();
        hideWind();
    } else if (tag == "ClimbFalse") {
        NotClimb = false;
        once = true;
        Into_ClimbFalse();
    } else if (tag == "SnowMobile") {
        if (is(Form::Character) || is(Form::Bike) || is(Form::Glider)) moveSpeed = 1;
        hideWind();
    } else if (tag == "Stair") {
        if (!is(Form::Character)) moveSpeed = 0;
    } else if (tag == "WaterNew") {
        if (!is(Form::Boat)) {
            moveSpeed = 2;
            hideWind();
        }
    } else if (tag == "AIDrill") {
        if (is(Form::SnowMobile)) {
            moveSpeed = 0;
            hideWind();
        }
    } else if (tag == "Glide") {
        if (is(Form::Drill)) {
            moveSpeed = 0;
            hideWind();
        }
    } else if (tag == "AIHelicopter") {
        if (!is(Form::Helicopter)) moveSpeed = 0;
    }
}

void PlayerController::Into_Bridge() {
    if (is(Form::Character))
        moveSpeed = 5;
    else if (is(Form::Bike))
        moveSpeed = 8;
    else
        moveSpeed = 0;
    once = false;
}

void PlayerController::Into_CLimb() {
    if (!once || !is(Form::Character)) {
        // Only the runner climbs: any other form halts in front of the wall until a form
        // switch enables the controller again.
        RacerParts::enableMain(false);
        return;
    }
    RacerParts::setMainSpeed(1);
    climbingTrue = true;
    RacerParts::setRunnerFlag("isClimbing", true);
    RacerParts::show(&game::GameManager::WorkingButtons, false);  // no form buttons on the wall
}

void PlayerController::Into_ClimbFalse() {
    if (is(Form::Character)) {
        RacerParts::setMainSpeed(7);
        climbingTrue = false;
        RacerParts::setRunnerFlag("isClimbing", false);
    } else {
        RacerParts::enableMain(true);
    }
    RacerParts::show(&game::GameManager::WorkingButtons, true);
}

void PlayerController::Into_Reset() {
    once = false;
}

}  // namespace vehicle
