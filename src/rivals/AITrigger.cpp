#include "rivals/AITrigger.h"

#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/physics/Collider.h"
#include "rivals/AIController.h"

namespace rivals {

using game::Form;
using platform::GameObject;

namespace {

constexpr const char* kRowTags[3] = {"AIShape1", "AIShape2", "AIShape3"};

GameObject* child(GameObject* racer, Form f) {
    const int i = game::childIndex(f);
    return racer && i < racer->childCount() ? racer->child(i) : nullptr;
}

bool shown(GameObject* racer, Form f) {
    GameObject* b = child(racer, f);
    return b && b->activeInHierarchy();
}

}  // namespace

GameObject* AITrigger::rival(int row) {
    game::GameManager* gm = game::GameManager::Instance.get();
    return gm && row >= 1 ? gm->racer(row) : nullptr;
}

AIController* AITrigger::controllerOf(int row) {
    GameObject* r = rival(row);
    return r ? r->GetComponent<AIController>() : nullptr;
}

int AITrigger::ownRow() const {
    for (int i = 0; i < 3; ++i)
        if (gameObject().CompareTag(kRowTags[i])) return i + 1;
    return 0;
}

void AITrigger::OnTriggerEnter(platform::Collider& other) {
    const int row = ownRow();
    if (row == 0 || !other.gameObject().CompareTag("Road")) return;
    if (!shown(rival(row), Form::Boat)) return;
    if (AIController* c = controllerOf(row)) c->moveSpeed = kAgroundSpeed;
    switch (row) {
        case 1:
            INVOKE_OWN(IntoChShape1, kAgroundTime);
            break;
        case 2:
            INVOKE_OWN(IntoChShape2, kAgroundTime);
            break;
        case 3:
            INVOKE_OWN(IntoChShape3, kAgroundTime);
            break;
    }
}

void AITrigger::OnTriggerExit(platform::Collider& other) {
    const int row = ownRow();
    if (row == 0 || !other.gameObject().CompareTag("AIHelicopter")) return;
    if (AIController* c = controllerOf(row)) c->setEnabled(true);
}

void AITrigger::IntoChShape1() {
    intoCharacter(1);
}
void AITrigger::IntoChShape2() {
    intoCharacter(2);
}
void AITrigger::IntoChShape3() {
    intoCharacter(3);
}

void AITrigger::intoCharacter(int row) {
    GameObject* racer = rival(row);
    if (AIController* c = controllerOf(row)) c->moveSpeed = kRunnerSpeed;
    GameObject* runner = child(racer, Form::Character);
    if (!runner) return;
    // The runner takes the place of the vehicle that is shown: the Car, the QuadBike or the
    // Boat that ran aground. (Left where it was hidden, the runner could stand below the road:
    // a body lifted over a wall carries the height, not the runner.) The hidden vehicle stays
    // where the runner now is and, as the probe's body until the next form change, keeps
    // probing from there.
    for (Form f : {Form::Car, Form::QuadBike, Form::Boat}) {
        if (!shown(racer, f)) continue;
        GameObject* vehicle = child(racer, f);
        runner->transform().setPosition(vehicle->transform().position());
        vehicle->SetActive(false);
        runner->SetActive(true);
        return;
    }
}

}  // namespace rivals
