/*
 * Turns an assembled racer into a rival by adding its disabled controller, a tagged contact
 * trigger on a child object and a solid foot box on the runner's body.
 */
#include "rivals/RivalSetup.h"

#include <cassert>
#include <string>

#include "game/FormTable.h"
#include "platform/physics/BoxCollider.h"
#include "rivals/AIController.h"
#include "rivals/AITrigger.h"

namespace rivals {

using platform::GameObject;

AIController& equipRival(GameObject& racer, int index) {
    assert(index >= 1 && index <= 3 && "rivals are numbered 1..3");
    assert(racer.name == "Ai-Shapes-" + std::to_string(index) && "equip the racer of the same number");
    assert(racer.childCount() >= game::kFormCount && "a rival has its ten form bodies");

    auto& ai = racer.AddComponent<AIController>();
    ai.Val = RivalSetup::kVal;
    ai.Val1 = RivalSetup::kVal1;
    ai.Val2 = RivalSetup::kVal2;
    ai.setEnabled(false);  // the start sequence's StartRun enables it

    GameObject& holder = racer.createChild("AITrigger");
    // AITrigger::ownRow() finds its rival by this tag: index 2 gives "AIShape2", hence row 2. With
    // an unknown tag both contact handlers return early.
    holder.tag = "AIShape" + std::to_string(index);
    auto& box = holder.AddComponent<platform::BoxCollider>();
    box.center = RivalSetup::kTriggerCentre;
    box.size = RivalSetup::kTriggerSize;
    box.isTrigger = true;
    holder.AddComponent<AITrigger>().Parent = &racer;

    GameObject* runner = racer.child(game::childIndex(game::Form::Character));
    auto& foot = runner->AddComponent<platform::BoxCollider>();
    // Centre -0.3 and height 0.4 make the box span -0.5 to -0.1 in the runner's space.
    foot.center = RivalSetup::kFootCentre;
    foot.size = RivalSetup::kFootSize;
    foot.isTrigger = false;
    return ai;
}

}  // namespace rivals
