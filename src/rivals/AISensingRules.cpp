/*
 * Holds the rivals' behaviour as two constant tables and the lookups over them. matchRule turns a
 * probe hit, the active forms and the latch into at most one sensing rule; the controller acts on
 * it and, for a body swap, later asks formChange for the row that says how to do it. A rule and
 * its row are joined by the Change value alone. Nothing here keeps state between calls, so a
 * result depends only on the arguments.
 */
#include "rivals/AISensingRules.h"

namespace rivals {

namespace {

using F = Form;
using M = Meanwhile;
using E = Effect;
using C = Change;

constexpr std::array<float, 3> all(float v) {
    return {v, v, v};
}
constexpr std::array<float, 3> kOwn{0, 0, 0};  // the reach of a perRival rule comes from the rival
constexpr std::array<float, 3> kNoDelay{0, 0, 0};
constexpr std::array<float, 3> kSlow{1, 2, 3};        // R1 / R2 / R3
constexpr std::array<float, 3> kStagger{1, 1.5f, 2};  // R1 / R2 / R3
// An empty mask puts no condition on the forms, whether it stands as anyOf or as noneOf.
constexpr FormMask kAny = 0;
// The second rival ends a climb closer to the marker.
constexpr std::array<float, 3> kClimbEnd{0.5f, 0.4f, 0.5f};
// Unlike rules 5, 9, 10, 11 and 14, the second rival waits longest for rule 15.
constexpr std::array<float, 3> kRunnerAgain{1, 2, 1.5f};

// Tested in this order; the hit object has one tag, so at most one rule applies a frame.
constexpr SensingRule kRules[] = {
    {"1a", "AICar", forms(F::Boat), forms(F::Car), false, all(1), E::Schedule, C::Car, kSlow, M::Halt, true},
    {"1b", "AICar", kAny, forms(F::Car, F::Boat), true, kOwn, E::Schedule, C::Car, kNoDelay, M::Halt, true},
    {"2a", "Stair", forms(F::Drill, F::Bike), forms(F::Character), false, all(2), E::Schedule, C::Character,
     all(2), M::Halt, true},
    {"2b", "Stair", forms(F::Car), forms(F::Character), true, kOwn, E::Schedule, C::Character, all(2),
     M::Halt, true},
    {"2c", "Stair", forms(F::Boat, F::QuadBike), forms(F::Character), false, all(2), E::Schedule,
     C::Character, all(2), M::Pause, true},
    {"3a", "AIDrill", forms(F::Character, F::Helicopter), forms(F::Drill), true, kOwn, E::Schedule, C::Drill,
     kNoDelay, M::Halt, true},
    {"3b", "AIDrill", forms(F::Boat, F::SnowMobile, F::Bike), forms(F::Drill), false, all(1.5f), E::Schedule,
     C::Drill, kSlow, M::Halt, true},
    {"4", "WaterNew", kAny, forms(F::Boat), false, all(2), E::Schedule, C::Boat, all(2), M::Halt, true},
    {"5", "AIHelicopter", kAny, kAny, false, all(2), E::Schedule, C::Helicopter, kStagger, M::Pause, true},
    {"6a", "Climb", kAny, forms(F::Character), false, all(1.5f), E::Schedule, C::Climbing, all(2), M::Pause,
     true},
    {"6b", "Climb", forms(F::Character), kAny, false, all(0.5f), E::Schedule, C::Climbing, all(2),
     M::KeepsMoving, true},
    {"7", "ClimbFalse", forms(F::Character), kAny, false, kClimbEnd, E::EndClimb, C::Climbing, kNoDelay,
     M::KeepsMoving, false},
    {"8", "Rigid", kAny, kAny, false, all(1.5f), E::Fall, C::Running, all(2), M::KeepsMoving, true},
    {"9", "AIQuad", kAny, kAny, true, kOwn, E::Schedule, C::Quad, kStagger, M::KeepsMoving, true},
    {"10a", "Glide", forms(F::Car, F::Bike, F::SnowMobile, F::Drill), kAny, false, all(2), E::Schedule,
     C::Glide, kStagger, M::Pause, true},
    {"10b", "Glide", kAny, forms(F::Car, F::Bike, F::SnowMobile, F::Drill), false, all(1), E::Schedule,
     C::Glide, kStagger, M::KeepsMoving, true},
    {"11a", "AlBike", forms(F::Boat, F::Drill, F::SnowMobile), kAny, false, all(2), E::Schedule, C::Bike,
     kStagger, M::Pause, true},
    {"11b", "AlBike", kAny, forms(F::Boat, F::Drill, F::SnowMobile), false, all(2), E::Schedule, C::Bike,
     kStagger, M::KeepsMoving, true},
    {"12", "Direction", kAny, kAny, false, all(2), E::DirectionOn, C::Car, kNoDelay, M::KeepsMoving, true},
    {"13", "DirectionT", kAny, kAny, false, all(2), E::DirectionOff, C::Car, kNoDelay, M::KeepsMoving, true},
    {"14", "SnowMobile", kAny, kAny, false, all(2), E::Schedule, C::SnowMobile, kStagger, M::Halt, true},
    {"15", "AICharacter", forms(F::Car), kAny, false, all(2), E::Schedule, C::Character, kRunnerAgain,
     M::Halt, true},
};

// A source of a change, and one whose swap restarts a paused rival.
constexpr ChangeSource S(Form f) {
    return {f, false};
}
constexpr ChangeSource R(Form f) {
    return {f, true};
}

// Source order matters, as runChange takes the first active one. R on Boat and QuadBike in the
// Character row wakes a rival that rule 2c paused. The Glide row can go without a speed because
// rules 10a and 10b pause the rival or let it move on, and neither sets moveSpeed to 0.
constexpr FormChange kChanges[] = {
    {C::Car,
     F::Car,
     PreStep::RacerUpright,
     {S(F::Character), S(F::Helicopter), S(F::Boat), S(F::Glider)},
     8.0f},
    {C::Character,
     F::Character,
     PreStep::None,
     {S(F::Car), R(F::Drill), R(F::Boat), R(F::QuadBike), R(F::Bike)},
     5.0f},
    {C::Drill,
     F::Drill,
     PreStep::TargetUpright,
     {S(F::Character), S(F::Boat), S(F::Helicopter), S(F::SnowMobile), S(F::Bike)},
     8.0f},
    {C::Boat, F::Boat, PreStep::None, {S(F::Drill), S(F::Car), S(F::Character)}, 8.0f},
    {C::Helicopter,
     F::Helicopter,
     PreStep::None,
     {S(F::Car), S(F::Drill), S(F::Character), S(F::Bike)},
     std::nullopt},
    {C::Quad, F::QuadBike, PreStep::None, {S(F::Character), S(F::Glider), S(F::Car)}, 8.0f},
    {C::Glide,
     F::Glider,
     PreStep::None,
     {S(F::Character), R(F::Car), R(F::Bike), R(F::SnowMobile), R(F::Drill)},
     std::nullopt},
    {C::Bike,
     F::Bike,
     PreStep::None,
     {S(F::Helicopter), R(F::Boat), R(F::SnowMobile), S(F::Glider), R(F::Drill)},
     8.0f},
    // The pre-step has already set speed 8 for every rival.
    {C::SnowMobile,
     F::SnowMobile,
     PreStep::AllRivalsFast,
     {S(F::Character), S(F::Bike), S(F::Glider), S(F::Drill)},
     std::nullopt},
};

// With only Boat active, rule 1a passes: Boat is in anyOf, and Car, its noneOf, is off. The test
// for 0 lets kAny through, which shares no bit with the active forms and would otherwise always
// fail.
bool formsHold(const SensingRule& r, ActiveForms active) {
    if (r.anyOf != 0 && (active.bits & r.anyOf) == 0) return false;
    return (active.bits & r.noneOf) == 0;
}

}  // namespace

// The name schedule gives to the delayed call, spelled like the method it runs.
std::string_view changeName(Change c) {
    switch (c) {
        case C::Car:
            return "Into_Car";
        case C::Character:
            return "Into_Character";
        case C::Drill:
            return "Into_Drill";
        case C::Boat:
            return "Into_Boat";
        case C::Helicopter:
            return "Into_Helicopter";
        case C::Climbing:
            return "Into_Climbing";
        case C::Running:
            return "Into_Running";
        case C::Quad:
            return "Into_Quad";
        case C::Glide:
            return "Into_Glide";
        case C::Bike:
            return "Into_Bike";
        case C::SnowMobile:
            return "Into_SnowMobile";
    }
    return "";
}

// The span views a constant table that lives as long as the program, so a caller may keep it.
std::span<const SensingRule> sensingRules() {
    return kRules;
}

const SensingRule* matchRule(std::string_view tag, float distance, ActiveForms active, int rival,
                             float ownReach, bool latchSet) {
    // The rival picks one of three reaches below, so an index outside 0..2 is turned away first.
    if (rival < 0 || rival > 2) return nullptr;
    const size_t r = static_cast<size_t>(rival);
    for (const SensingRule& rule : kRules) {
        // The whole tag must match, so "ClimbFalse" doesn't set off the "Climb" rules.
        if (rule.tag != tag || !formsHold(rule, active)) continue;
        // Rule 7 alone passes with the latch set, so a climb can end while a change is pending.
        if (rule.needsFreeLatch && latchSet) continue;
        const float reach = rule.perRival ? ownReach : rule.reach[r];
        // Strictly less: a hit at exactly the reach doesn't fire, and an own reach of 0 switches
        // the perRival rules off.
        if (!(distance < reach)) continue;
        return &rule;
    }
    return nullptr;
}

std::span<const FormChange> formChanges() {
    return kChanges;
}

// Null for Climbing and Running, which have no row because their methods do the work themselves.
const FormChange* formChange(Change c) {
    for (const FormChange& f : kChanges)
        if (f.change == c) return &f;
    return nullptr;
}

}  // namespace rivals
