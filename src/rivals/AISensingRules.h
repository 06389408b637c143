#pragma once
// The rivals' sensing rules and form changes, as data.
//
// A rival's forward probe meets a tagged object at distance d; the first rule (in table order)
// whose tag, form condition, latch condition and distance all hold applies, and at most one
// rule applies per frame. Most rules schedule one of the rival's form changes as a delayed
// call by name and meanwhile halt the rival (speed 0) or pause it (controller disabled).
// Distances are strict ("d < reach"). Reach and delays differ per rival: index 0, 1, 2 are the
// rivals "Ai-Shapes-1", "Ai-Shapes-2" and "Ai-Shapes-3". A reach marked perRival is the
// rival's own trigger distance (AIController::Val, Val1, Val2).
//
// The form changes name their target body, the bodies they can come from (in test order, each
// with whether swapping from it restarts a paused rival) and the speed they set.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/FormTable.h"

namespace rivals {

using game::Form;

// A set of forms, one bit per child index.
using FormMask = uint16_t;
constexpr FormMask mask(Form f) {
    return static_cast<FormMask>(1u << game::childIndex(f));
}
template <class... F>
constexpr FormMask forms(F... f) {
    return static_cast<FormMask>((FormMask{0} | ... | mask(f)));
}

// The eleven form changes of a rival, each an operation of AIController run by name.
enum class Change {
    Car,
    Character,
    Drill,
    Boat,
    Helicopter,
    Climbing,
    Running,
    Quad,
    Glide,
    Bike,
    SnowMobile
};
std::string_view changeName(Change c);  // "Into_Car", ...

enum class Effect {
    Schedule,      // latch set, the change scheduled, then the meanwhile action
    EndClimb,      // rule 7: stop rising, running pose, speed 5
    Fall,          // rule 8: the runner is handed to gravity; "Into_Running" after 2 s
    DirectionOn,   // rule 12: latch freed, upright reset off
    DirectionOff,  // rule 13: latch freed, upright reset on
};

enum class Meanwhile { KeepsMoving, Halt, Pause };

struct SensingRule {
    std::string_view id;   // "1a", "1b", ... as the design sheet numbers them
    std::string_view tag;  // the hit object's tag
    FormMask anyOf;        // at least one of these is active (0: no such condition)
    FormMask noneOf;       // none of these is active
    bool perRival;         // reach is the rival's own trigger distance
    std::array<float, 3> reach;
    Effect effect;
    Change change;  // for Schedule and Fall
    std::array<float, 3> delay;
    Meanwhile meanwhile;
    bool needsFreeLatch;  // every rule but the end of a climb waits for the latch
};

std::span<const SensingRule> sensingRules();

// Which forms are active, as a mask.
struct ActiveForms {
    FormMask bits = 0;
    bool has(Form f) const { return (bits & mask(f)) != 0; }
};

// The rule that applies to a probe hit, if any. `rival` is 0..2; `ownReach` the rival's own
// trigger distance; `latchSet` the change latch (AIController::once).
const SensingRule* matchRule(std::string_view tag, float distance, ActiveForms active, int rival,
                             float ownReach, bool latchSet);

struct ChangeSource {
    Form form;
    bool restarts;  // swapping from this form re-enables a paused rival
};

enum class PreStep {
    None,
    RacerUpright,   // the racer object's world rotation := Euler (0, 0, 0)
    TargetUpright,  // the target body's world rotation := Euler (0, 0, 0)
    AllRivalsFast,  // every rival's moveSpeed := 8, before the source is looked for
};

struct FormChange {
    Change change;
    Form target;
    PreStep pre;
    std::array<std::optional<ChangeSource>, 5> sources;
    std::optional<float> speed;  // after a swap; none: the speed stays
};

// The nine body swaps (every change but Into_Climbing and Into_Running).
std::span<const FormChange> formChanges();
const FormChange* formChange(Change c);

}  // namespace rivals
