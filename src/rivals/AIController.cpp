/*
 * Steers one rival along the course and changes its form when the probe ahead meets a marker.
 * Update moves the racer first, then casts a ray from the shown body and hands the hit to sense,
 * which asks matchRule for a rule and lets apply act on it. Most rules set `once` and schedule an
 * Into_ method, which later swaps the bodies, frees the latch and picks the new probe origin.
 * Until ChangingRay has found an active body, Update moves the racer but senses nothing.
 */
#include "rivals/AIController.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/math/Quat.h"
#include "platform/physics/Physics.h"

namespace rivals {

using game::Form;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

namespace {

// Bodies reset upright every frame, in this order.
constexpr Form kKeptUpright[] = {Form::Drill, Form::QuadBike, Form::Bike, Form::Car};
constexpr const char* kRivalNames[3] = {"Ai-Shapes-1", "Ai-Shapes-2", "Ai-Shapes-3"};
constexpr float kEndOfClimbSpeed = 5;
constexpr float kClimbSpeed = 1;
constexpr float kFastSpeed = 8;

using Op = void (AIController::*)();
struct NamedOp {
    Change change;
    Op op;
};
// Ties each change to the method that runs it; a change left out of here would still set the latch
// but never be scheduled, leaving `once` set.
constexpr NamedOp kOps[] = {
    {Change::Car, &AIController::Into_Car},
    {Change::Character, &AIController::Into_Character},
    {Change::Drill, &AIController::Into_Drill},
    {Change::Boat, &AIController::Into_Boat},
    {Change::Helicopter, &AIController::Into_Helicopter},
    {Change::Climbing, &AIController::Into_Climbing},
    {Change::Running, &AIController::Into_Running},
    {Change::Quad, &AIController::Into_Quad},
    {Change::Glide, &AIController::Into_Glide},
    {Change::Bike, &AIController::Into_Bike},
    {Change::SnowMobile, &AIController::Into_SnowMobile},
};

}  // namespace

int AIController::rivalIndex(std::string_view racerName) {
    for (int i = 0; i < 3; ++i)
        if (racerName == kRivalNames[i]) return i;
    return -1;
}

GameObject* AIController::body(Form f) const {
    const int i = game::childIndex(f);
    const GameObject& racer = gameObject();
    return i < racer.childCount() ? racer.child(i) : nullptr;
}

bool AIController::isActive(Form f) const {
    const GameObject* b = body(f);
    return b && b->activeInHierarchy();
}

ActiveForms AIController::activeForms() const {
    ActiveForms a;
    for (const game::FormInfo& f : game::kForms)
        if (isActive(f.form)) a.bits |= mask(f.form);
    return a;
}

float AIController::ownReach() const {
    switch (rivalIndex(gameObject().name)) {
        case 0:
            return Val;
        case 1:
            return Val1;
        case 2:
            return Val2;
        default:
            return 0;
    }
}

platform::Animator* AIController::runnerAnimator() const {
    GameObject* b = body(Form::Character);
    return b ? b->GetComponent<platform::Animator>() : nullptr;
}

platform::Rigidbody* AIController::runnerBody() const {
    GameObject* b = body(Form::Character);
    return b ? b->GetComponent<platform::Rigidbody>() : nullptr;
}

void AIController::Start() {
    ChangingRay();
    Destination = kHeading;
}

void AIController::ChangingRay() {
    // Only the form bodies count: the racer also carries its trigger object.
    const GameObject& racer = gameObject();
    const int n = std::min(racer.childCount(), game::kFormCount);
    for (int i = 0; i < n; ++i) {
        GameObject* c = racer.child(i);
        if (c->activeInHierarchy()) RayTransform = c;
    }
}

void AIController::Into_DirTrue() {
    once = false;
}

void AIController::Update() {
    Destination = kHeading;
    if (!Dir1) keepUpright();
    RotateAndMove();
    if (Isclimbing) transform().translate(Vec3{0, kClimbRate * platform::Time::deltaTime(), 0});

    GameObject* origin = RayTransform.get();
    if (!origin) return;  // no body was ever active: nothing to probe from
    platform::RaycastHit hit{};
    // The ray leaves from the body's position but along the racer's forward axis, so a body's own
    // tilt doesn't bend it. It is cast after the move, so the distance is measured from where the
    // rival stands now.
    if (!platform::Physics::Raycast(origin->transform().position(), transform().forward(), hit, Range))
        return;
    sense(hit.tag(), hit.distance);
}

// Clears the world rotation of the four bodies, whatever the racer's own turn. A body is skipped
// only while the racer's rotation and its own local rotation both match the last reset; anything
// that tilts the body changes the second and brings the reset back.
void AIController::keepUpright() {
    static_assert(std::size(kKeptUpright) == std::size(decltype(upright_){}));
    const Quat racer = transform().rotation();
    auto same = [](const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; };
    for (size_t i = 0; i < std::size(kKeptUpright); ++i) {
        GameObject* b = body(kKeptUpright[i]);
        if (!b) continue;
        platform::Transform& t = b->transform();
        Upright& u = upright_[i];
        if (u.known && same(u.racer, racer) && same(u.local, t.localRotation())) continue;
        t.setRotation(Quat::identity());
        // The local rotation is read back after the reset, since that is the value the next
        // comparison finds if nothing turns the body.
        u = {.racer = racer, .local = t.localRotation(), .known = true};
    }
}

void AIController::RotateAndMove() {
    moveAlongCourse(Destination);
}

void AIController::sense(std::string_view tag, float distance) {
    const int rival = rivalIndex(gameObject().name);
    // Stops a non-rival here, before apply would use -1 as an index into the delays.
    if (rival < 0) return;
    if (const SensingRule* rule = matchRule(tag, distance, activeForms(), rival, ownReach(), once))
        apply(*rule, rival);
}

// Carries out one matched rule. For example, rule 3b on "Ai-Shapes-2" (rival 1) takes delay 2 from
// {1, 2, 3}, sets the latch, schedules Into_Drill and holds moveSpeed at 0 until the change gives
// it 8.
void AIController::apply(const SensingRule& rule, int rival) {
    const float delay = rule.delay[static_cast<size_t>(rival)];
    switch (rule.effect) {
        case Effect::Schedule:
            once = true;
            schedule(rule.change, delay);
            if (rule.meanwhile == Meanwhile::Halt) moveSpeed = 0;
            // Disabling stops Update, so a paused rival neither moves nor senses; the call already
            // scheduled still runs and may enable it again.
            if (rule.meanwhile == Meanwhile::Pause) setEnabled(false);
            break;
        case Effect::EndClimb:
            Isclimbing = false;
            if (platform::Animator* a = runnerAnimator()) {
                a->SetBool("isClimbing", false);
                a->SetBool("isRunning", true);
            }
            moveSpeed = kEndOfClimbSpeed;
            break;
        case Effect::Fall:
            once = true;
            // The runner rides kinematic with its racer; it falls only once it is handed to
            // gravity as a free body (the player's fall does the same).
            if (platform::Rigidbody* rb = runnerBody()) {
                rb->useGravity = true;
                rb->isKinematic = false;
            }
            if (platform::Animator* a = runnerAnimator()) a->SetBool("IsFall", true);
            schedule(Change::Running, delay);
            break;
        case Effect::DirectionOn:
            once = false;
            Dir1 = true;
            break;
        case Effect::DirectionOff:
            once = false;
            Dir1 = false;
            break;
    }
}

void AIController::schedule(Change change, float delay) {
    for (const NamedOp& o : kOps)
        if (o.change == change) Invoke(o.op, delay, std::string(changeName(change)));
}

// Form changes -------------------------------------------------------------------------------

void AIController::runChange(Change change) {
    const FormChange* row = formChange(change);
    if (!row) return;
    GameObject* target = body(row->target);
    switch (row->pre) {
        case PreStep::None:
            break;
        case PreStep::RacerUpright:
            transform().setRotation(Quat::identity());
            break;
        case PreStep::TargetUpright:
            if (target) target->transform().setRotation(Quat::identity());
            break;
        case PreStep::AllRivalsFast: {
            moveSpeed = kFastSpeed;
            // This rival's speed is already set above, so it gets 8 even when there is no manager
            // to reach the others through.
            if (game::GameManager* gm = game::GameManager::Instance.get())
                for (const game::ObjectRef* r : {&gm->Shape1, &gm->Shape2, &gm->Shape3})
                    if (GameObject* rival = r->get())
                        if (auto* c = rival->GetComponent<AIController>()) c->moveSpeed = kFastSpeed;
            break;
        }
    }
    // Sources are tried in row order and the first active one ends the search: a Car change with
    // Character and Boat both shown hides Character alone. With no active source nothing is
    // swapped, yet finishChange below still frees the latch.
    for (const std::optional<ChangeSource>& s : row->sources) {
        if (!s || !isActive(s->form)) continue;
        GameObject* source = body(s->form);
        if (target && source) {
            // Copied before the swap, so the new form appears where the old one stood.
            target->transform().setPosition(source->transform().position());
            source->SetActive(false);
            target->SetActive(true);
            if (s->restarts) setEnabled(true);
            if (row->speed) moveSpeed = *row->speed;
        }
        break;
    }
    finishChange();
}

void AIController::finishChange() {
    // Freed even when no body was swapped, or the rules that need a free latch would stay blocked.
    once = false;
    // Runs after the swap, so the next probe starts from the body now shown.
    ChangingRay();
}

void AIController::Into_Car() {
    runChange(Change::Car);
}
void AIController::Into_Character() {
    runChange(Change::Character);
}
void AIController::Into_Drill() {
    runChange(Change::Drill);
}
void AIController::Into_Boat() {
    runChange(Change::Boat);
}
void AIController::Into_Helicopter() {
    runChange(Change::Helicopter);
}
void AIController::Into_Quad() {
    runChange(Change::Quad);
}
void AIController::Into_Glide() {
    runChange(Change::Glide);
}
void AIController::Into_Bike() {
    runChange(Change::Bike);
}
void AIController::Into_SnowMobile() {
    runChange(Change::SnowMobile);
}

// Starts a climb from the car or the runner. From the car it swaps the bodies itself, sets speed 1
// and enables the component, which rule 6a had paused; from the runner, as in rule 6b, body and
// speed stay. With neither active no climb begins, but the latch is still freed.
void AIController::Into_Climbing() {
    GameObject* runner = body(Form::Character);
    GameObject* car = body(Form::Car);
    bool climb = false;
    if (isActive(Form::Car) && runner && car) {
        moveSpeed = kClimbSpeed;
        setEnabled(true);
        runner->transform().setLocalPosition(car->transform().localPosition());
        car->SetActive(false);
        runner->SetActive(true);
        climb = true;
    } else if (isActive(Form::Character)) {
        climb = true;  // the speed stays
    }
    if (climb) {
        Isclimbing = true;
        if (platform::Animator* a = runnerAnimator()) a->SetBool("isClimbing", true);
    }
    finishChange();
}

// Ends a fall by making the runner kinematic again and going back to the running animation. No
// body is swapped, so the probe's origin stays as it is and finishChange isn't called.
void AIController::Into_Running() {
    if (platform::Rigidbody* rb = runnerBody()) {
        rb->useGravity = false;
        rb->isKinematic = true;  // rides with its racer again, where it landed
    }
    if (platform::Animator* a = runnerAnimator()) {
        a->SetBool("IsFall", false);
        a->SetBool("isRunning", true);
    }
    // The fall set the latch; the recovery frees it, or no rule could ever fire again.
    once = false;
}

}  // namespace rivals
