/*
 * Turns trigger contacts into two flags, and the flags into cash events on a timed loop, so the
 * rate of payment does not depend on the number of physics steps. The stay callback sets the
 * flags, the exit callback clears them, and Tick only reads them.
 */
#include "hub/TriggerManager.h"

#include "hub/BuyObject.h"
#include "hub/JoyStickMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace hub {

platform::Ref<TriggerManager> TriggerManager::instance;
CashEvent TriggerManager::OnCashCollect;
CashEvent TriggerManager::OnCashDrop;
platform::Ref<BuyObject> TriggerManager::ObjectToBuy;

void TriggerManager::Start() {
    instance = this;
    StartCoroutine(Tick());
}

platform::Sequence TriggerManager::Tick() {
    // The wait comes first, so the earliest event is one interval after Start. The loop has no
    // exit of its own.
    for (;;) {
        co_await platform::WaitForSeconds{kTickInterval};
        ++ticks_;
        if (IsCollecting) OnCashCollect.raise();
        if (IsDropping) OnCashDrop.raise();
    }
}

namespace {

bool isZone(const platform::GameObject& o) {
    return o.CompareTag(TriggerManager::kCollectTag) || o.CompareTag(TriggerManager::kDropTag);
}

}  // namespace

void TriggerManager::OnTriggerEnter(platform::Collider& other) {
    if (isZone(other.gameObject()))
        platform::Log::info("hub: the character steps into " + other.gameObject().name);
}

void TriggerManager::OnTriggerStay(platform::Collider& other) {
    platform::GameObject& zone = other.gameObject();
    if (zone.CompareTag(kCollectTag)) {
        IsCollecting = true;
        if (JoyStickMovement* walk = JoyStickMovement::Instance) walk->IsJoyStick = true;
    }
    if (zone.CompareTag(kDropTag)) {
        // Set again on each stay call, so a flag cleared elsewhere returns while the character
        // remains. If two drop areas overlap, leaving one clears the flag and the other's next
        // stay call restores it.
        IsDropping = true;
        ObjectToBuy = zone.GetComponent<BuyObject>();
    }
}

void TriggerManager::OnTriggerExit(platform::Collider& other) {
    platform::GameObject& zone = other.gameObject();
    if (isZone(zone)) platform::Log::info("hub: the character leaves " + zone.name);
    if (zone.CompareTag(kCollectTag)) IsCollecting = false;
    if (zone.CompareTag(kDropTag)) {
        IsDropping = false;
        ObjectToBuy = nullptr;
    }
}

}  // namespace hub
