/*
 * Resolves the main racer and its parts from the GameManager instance on each call and caches
 * nothing, so a replaced manager or racer is picked up by the next rule. The lookups feed each
 * other, manager to racer to controller or runner, and a null at one stage passes through to the
 * setters, which then do nothing.
 */
#include "vehicle/RacerParts.h"

#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"

namespace vehicle {

using platform::GameObject;

// The bound check covers racers with fewer bodies than forms: asking for child 8 of a racer with
// five children gives nullptr.
GameObject* RacerParts::body(const GameObject* racer, game::Form f) {
    const int index = game::childIndex(f);
    if (!racer || index >= racer->childCount()) return nullptr;
    return racer->child(index);
}

bool RacerParts::active(const GameObject* racer, game::Form f) {
    const GameObject* b = body(racer, f);
    return b && b->activeInHierarchy();
}

game::CourseController* RacerParts::controller(const GameObject* racer) {
    return racer ? racer->GetComponent<game::CourseController>() : nullptr;
}

game::GameManager* RacerParts::manager() {
    return game::GameManager::Instance.get();
}

GameObject* RacerParts::mainRacer() {
    game::GameManager* gm = manager();
    return gm ? gm->MainPlayer.get() : nullptr;
}

game::CourseController* RacerParts::mainController() {
    return controller(mainRacer());
}

GameObject* RacerParts::mainCharacter() {
    return body(mainRacer(), game::Form::Character);
}

// Both switches must change together, since a kinematic body ignores gravity. The animation flag
// is set even when the runner has no rigid body.
void RacerParts::setRunnerFalling(bool falling) {
    GameObject* runner = mainCharacter();
    if (!runner) return;
    if (auto* rb = runner->GetComponent<platform::Rigidbody>()) {
        rb->useGravity = falling;
        rb->isKinematic = !falling;
    }
    setRunnerFlag("IsFall", falling);
}

void RacerParts::setRunnerFlag(const char* flag, bool value) {
    GameObject* runner = mainCharacter();
    if (!runner) return;
    if (auto* anim = runner->GetComponent<platform::Animator>()) anim->SetBool(flag, value);
}

void RacerParts::enableMain(bool on) {
    if (game::CourseController* c = mainController()) c->setEnabled(on);
}

void RacerParts::setMainSpeed(float speed) {
    if (game::CourseController* c = mainController()) c->moveSpeed = speed;
}

void RacerParts::show(platform::Ref<GameObject> game::GameManager::*field, bool on) {
    game::GameManager* gm = manager();
    if (!gm) return;
    if (GameObject* o = (gm->*field).get()) o->SetActive(on);
}

}  // namespace vehicle
