/*
 * Steers the racers' flying forms from forward-looking ray sensors: the name of the component's
 * own object selects a racer and form through kSensors, and the tag of the object hit selects the
 * action. Actions raise or lower the body, switch the racer's course controller on or off, or set
 * its speed. Helicopter and glider sensors answer different sets of tags, and some answers are
 * limited to racer 0, which Update treats as the player.
 */
#include "vehicle/HelicopterControl.h"

#include <array>
#include <string>

#include "game/CourseController.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "vehicle/RacerParts.h"

namespace vehicle {

using game::Form;
using platform::GameObject;
using platform::Vec3;

platform::Ref<HelicopterControl> HelicopterControl::Instance;

namespace {

struct SensorName {
    std::string_view name;
    HelicopterControl::Role role;
};

constexpr std::array<SensorName, 8> kSensors{{
    {"H1", {0, Form::Helicopter}},
    {"H2", {1, Form::Helicopter}},
    {"H3", {2, Form::Helicopter}},
    {"H4", {3, Form::Helicopter}},
    {"Glider1", {0, Form::Glider}},
    {"Glider2", {1, Form::Glider}},
    {"Glider3", {2, Form::Glider}},
    {"Glider4", {3, Form::Glider}},
}};

}  // namespace

// "Glider3" gives racer 2 in the glider form; a name outside the table gives no value, and Update
// then does nothing.
std::optional<HelicopterControl::Role> HelicopterControl::roleOf(std::string_view sensorName) {
    for (const SensorName& s : kSensors)
        if (s.name == sensorName) return s.role;
    return std::nullopt;
}

GameObject* HelicopterControl::racerFor(int racer) {
    game::GameManager* gm = RacerParts::manager();
    return gm ? gm->racer(racer) : nullptr;
}

void HelicopterControl::Awake() {
    Instance = this;
}

void HelicopterControl::Update() {
    platform::RaycastHit hit{};
    if (!platform::Physics::Raycast(transform().position(), transform().forward(), hit, Range)) return;
    const std::optional<Role> role = roleOf(gameObject().name);
    if (!role) return;

    const std::string& tag = hit.tag();
    GameObject* racer = racerFor(role->racer);
    GameObject* flyer = RacerParts::body(racer, role->form);
    game::CourseController* controller = RacerParts::controller(racer);
    // Scaling by frame time keeps the climb rate independent of the frame rate: at speed 5, a 0.02
    // s frame moves the body by 0.1.
    const float step = speed * platform::Time::deltaTime();
    const bool player = role->racer == 0;

    if (role->form == Form::Helicopter) {
        if (tag == "AIHelicopter") {
            if (flyer) flyer->transform().translate(Vec3{0, step, 0});
        } else if (tag == "Forward") {
            if (controller) controller->setEnabled(true);
        } else if (tag == "Stop" && player) {
            if (controller) controller->moveSpeed = 2;
        }
        return;
    }

    if (tag == "Glide") {
        if (flyer) flyer->transform().translate(Vec3{0, step, 0});
        // The controller is not switched back on when the ray leaves this object; in this class
        // that takes a later "Forward" hit.
        if (controller) controller->setEnabled(false);
    } else if (tag == "Forward") {
        if (controller) controller->setEnabled(true);
    } else if (tag == "Stop") {
        if (controller) controller->moveSpeed = 1;
    } else if (tag == "GlideDown" && player) {
        // The height is tested before the step, so the descent ends with the first frame that
        // starts below kGlideDownFloor.
        if (flyer && flyer->transform().position().y >= kGlideDownFloor)
            flyer->transform().translate(Vec3{0, -step, 0});
    }
}

}  // namespace vehicle
