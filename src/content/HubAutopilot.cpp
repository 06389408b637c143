/*
 * Plays a hub visit frame by frame as a small state machine: collect, pay, leave. Update notices
 * when the hub appears, opens a record with startVisit and runs the current phase, which steers
 * through walkTo and moves on when labels, bill counts or the drop area say the work is done. A
 * shared headway clock lets giveUp end a walk that no longer gets closer. finishVisit closes the
 * record, either just before the run button is pressed or when the hub goes away.
 */
#include "content/HubAutopilot.h"

#include <cmath>
#include <cstdlib>

#include "game/GameManager.h"
#include "hub/BuyObject.h"
#include "hub/CashCollecter.h"
#include "hub/CashGenerator.h"
#include "hub/HubCounters.h"
#include "hub/SGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace content {

using platform::GameObject;
using platform::Vec3;

namespace {

bool shown(const platform::Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// What a cash label shows, as a number.
float shownAmount(const platform::Ref<platform::Text>& label) {
    // strtof stops at the first character that is not part of a number and gives 0 for text with
    // none. The callers only ask whether the amount is above zero.
    return label ? std::strtof(label->displayed().c_str(), nullptr) : 0.0f;
}

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

platform::Joystick* HubAutopilot::joystick() const {
    GameObject* cash = game::GameManager::Instance ? game::GameManager::Instance->CashGP.get() : nullptr;
    if (!cash) return nullptr;
    // Searches again when the canvas is another object or the stick is gone, so a rebuilt hub does
    // not leave the autopilot holding the old joystick.
    if (stickCanvas_.get() != cash || !stick_) {
        GameObject* stick = cash->findDescendant("Joystick");
        stickCanvas_ = cash;
        stick_ = stick ? stick->GetComponent<platform::Joystick>() : nullptr;
    }
    return stick_.get();
}

void HubAutopilot::release() {
    if (platform::Joystick* j = joystick()) j->release();
}

void HubAutopilot::startVisit(hub::SGameManager& manager) {
    visiting_ = &manager;
    record_ = HubVisitRecord{};
    record_->afterLevel = game::GameManager::savedLevel() - 1;
    phase_ = Phase::Collect;
    phaseSince_ = headwayAt_ = world().time().time;
    // Larger than any real distance, so the first measurement in walkTo counts as headway.
    bestDistance_ = 1e9f;
    doneAt_ = -1;
    targetArea_ = -1;
}

void HubAutopilot::finishVisit() {
    // A second call for the same visit does nothing, because the record is emptied below. Leave
    // and the hub's disappearance can therefore both close it.
    if (!record_) return;
    if (hub::CashCollecter* hands = hub::CashCollecter::instance) {
        record_->billsCollected = hands->billsCollected();
        record_->billsPaid = hands->billsPaid();
    }
    if (hub::SGameManager* manager = visiting_) record_->bought = manager->boughtThisVisit();
    visits_.push_back(*record_);
    record_.reset();
}

void HubAutopilot::giveUp(const char* what) {
    platform::Log::info(std::string("hub autopilot: gave up ") + what + " (no headway)");
    release();
    // Giving up on collecting still tries to pay with what is in hand; giving up on paying goes on
    // to the run button. Leave fills in doneAt_ itself in that case.
    phase_ = phase_ == Phase::Collect ? Phase::Pay : Phase::Leave;
    phaseSince_ = headwayAt_ = world().time().time;
    bestDistance_ = 1e9f;
}

// Also returns false when there is no manager, player or joystick, so the caller's headway clock
// runs out rather than waiting for ever.
bool HubAutopilot::walkTo(Vec3 target, float within) {
    hub::SGameManager* manager = visiting_;
    platform::Joystick* stick = joystick();
    if (!manager || !manager->Player || !stick) return false;
    const Vec3 at = manager->Player->transform().position();
    const float distance = flatDistance(at, target);
    const double now = world().time().time;
    // Gains under 0.05 do not count, so jitter against an obstacle cannot pass for progress.
    if (distance < bestDistance_ - 0.05f) {
        bestDistance_ = distance;
        headwayAt_ = now;
    }
    if (distance <= within) {
        stick->release();
        return true;
    }
    // Along the main street between the plaza and the plots: first onto the street, then up
    // or down it, then across to the target.
    Vec3 waypoint = target;
    const float street = hub && !hub->roads.empty() ? hub->roads.front().center.x : 0.0f;
    constexpr float kOnStreet = 0.4f;
    // With the street at x = 0, a walk from (5, 0) to (6, 20) in x and z goes to (0, 0), then up
    // to z near 20, then across. Once z is within 1 of the target it heads straight there.
    if (std::fabs(target.z - at.z) > 1.0f)
        waypoint = std::fabs(at.x - street) > kOnStreet ? Vec3{street, 0, at.z} : Vec3{street, 0, target.z};
    const float dx = waypoint.x - at.x, dz = waypoint.z - at.z;
    const float len = std::hypot(dx, dz);
    // Avoids dividing by a zero length when already on the waypoint.
    if (len < 1e-4f) return false;
    // Full speed until close, then slower so the character stops inside the zone.
    const float speed = std::fmin(1.0f, std::fmax(0.35f, distance / 1.5f));
    stick->setDirection({dx / len * speed, dz / len * speed});
    return false;
}

// A person picks up and pays in a pile of bills, not the millions a damaged save may hold:
// a visit takes at most as many bills as the hub draws in one stack.
bool HubAutopilot::handsFull() const {
    hub::CashCollecter* hands = hub::CashCollecter::instance;
    return hands && hands->billsCollected() >= hub::kMaxBillsDrawn;
}
bool HubAutopilot::paidEnough() const {
    hub::CashCollecter* hands = hub::CashCollecter::instance;
    return hands && hands->billsPaid() >= hub::kMaxBillsDrawn;
}

void HubAutopilot::Update() {
    game::GameManager* gm = game::GameManager::Instance;
    hub::SGameManager* manager = hub::SGameManager::instance;
    const bool hubShown = gm && shown(gm->CashGP) && !shown(gm->ShapeGP) && manager;
    if (!hubShown) {
        if (visiting_) finishVisit();
        visiting_ = nullptr;
        return;
    }
    // Also catches one hub replacing another with no frame between them; the old visit is closed
    // before the new one starts.
    if (visiting_.get() != manager) {
        finishVisit();
        startVisit(*manager);
        platform::Log::info("hub autopilot: in the hub at " +
                            platform::toText(static_cast<float>(world().time().time)) + " s of game time");
    }
    const double now = world().time().time;
    hub::CashGenerator* generator = hub::CashGenerator::instance;
    switch (phase_) {
        case Phase::Collect: {
            GameObject* area = world().findWithTag("CollectArea");
            if (!area || !generator || shownAmount(generator->LevelCash) <= 0 || handsFull()) {
                release();
                phase_ = Phase::Pay;
                phaseSince_ = headwayAt_ = now;
                bestDistance_ = 1e9f;
                return;
            }
            // Standing in the zone while cash moves is not being stuck, so arrival keeps
            // restarting the headway clock. Without this the phase would be given up after
            // stuckAfter seconds.
            if (walkTo(area->transform().position(), 0.8f)) headwayAt_ = now;
            if (now - headwayAt_ > stuckAfter) giveUp("collecting");
            return;
        }
        case Phase::Pay: {
            // Chosen once per visit and then kept, so a change of dropUnlock() after a purchase
            // does not send the character to a second area. With everything completed it stays -1,
            // which finds no area and leads to Leave.
            if (targetArea_ < 0 && !hub::HubCounters::completed())
                targetArea_ = hub::HubCounters::dropUnlock();
            GameObject* area = targetArea_ >= 0 && targetArea_ < static_cast<int>(manager->Dropable1.size())
                                   ? manager->Dropable1[static_cast<size_t>(targetArea_)].get()
                                   : nullptr;
            hub::BuyObject* buy = area ? area->GetComponent<hub::BuyObject>() : nullptr;
            const bool open = area && area->activeInHierarchy() && buy && buy->enabled();
            const bool handEmpty = !generator || shownAmount(generator->CollectedCash) <= 0 || paidEnough();
            if (!open || handEmpty) {
                release();
                phase_ = Phase::Leave;
                doneAt_ = now;
                return;
            }
            if (walkTo(area->transform().position(), 0.6f)) headwayAt_ = now;
            if (now - headwayAt_ > stuckAfter) giveUp("paying");
            return;
        }
        case Phase::Leave: {
            release();
            if (doneAt_ < 0) doneAt_ = now;
            if (now - doneAt_ < reactionTime) return;
            GameObject* run = gm->CashGP->findDescendant("RunButton");
            platform::Button* button = run ? run->GetComponent<platform::Button>() : nullptr;
            if (button && button->canPress()) {
                // The record is closed before the press, while the manager and the collecter can
                // still be read.
                finishVisit();
                world().system<platform::UiSystem>().queuePress(*button);
                // Puts doneAt_ far ahead, so now - doneAt_ stays negative and the wait above
                // returns early until the next visit resets it.
                doneAt_ = now + 1e9;  // once
            }
            return;
        }
    }
}

}  // namespace content
