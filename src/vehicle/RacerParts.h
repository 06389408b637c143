#pragma once
// How the player's rules reach the parts of a racer: its form bodies (children 0..9 in the
// order of game::Form), its course controller, and the main racer's runner body with its rigid
// body and animation flags. Every lookup tolerates missing pieces and returns nullptr, so a
// rule whose target is absent skips its effect instead of failing.
#include "game/CourseController.h"
#include "game/FormTable.h"
#include "platform/core/GameObject.h"

namespace vehicle {

struct RacerParts {
    // The body of form f on a racer object; nullptr if the racer is none or lacks that child.
    static platform::GameObject* body(const platform::GameObject* racer, game::Form f);
    // A form is active exactly when its body is active in the hierarchy.
    static bool active(const platform::GameObject* racer, game::Form f);
    // The course controller on a racer object (PlayerController or a rival's), or nullptr.
    static game::CourseController* controller(const platform::GameObject* racer);

    // The race's GameManager and its player racer, or nullptr.
    static game::GameManager* manager();
    static platform::GameObject* mainRacer();
    static game::CourseController* mainController();
    // Child 0 of the main racer: the runner, which carries a rigid body and an animator.
    static platform::GameObject* mainCharacter();

    // Hands the main racer's runner to gravity (falling) or takes it back, kinematic and
    // carried by its racer (landed), and sets its "IsFall" flag to match.
    static void setRunnerFalling(bool falling);
    // Sets a boolean flag on the runner's animation controller.
    static void setRunnerFlag(const char* flag, bool value);
    // Enables or disables the main racer's controller; writes its speed.
    static void enableMain(bool on);
    static void setMainSpeed(float speed);
    // Shows or hides one of GameManager's objects by field (WindParticle, WorkingButtons, ...).
    static void show(platform::Ref<platform::GameObject> game::GameManager::*field, bool on);
};

}  // namespace vehicle
