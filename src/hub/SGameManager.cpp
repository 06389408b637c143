/*
 * Rebuilds the hub from the saved purchase counters and then moves it forward one purchase at a
 * time. Start, UpdateDropable and UpdateSocieties read the counters afresh and use them as indexes
 * into parallel lists, so a counter must be advanced before the matching update is called. Both
 * updates schedule a delayed call that ends the temporary state they begin: the pull, carried out
 * by Update, or the camera's view of a society.
 */
#include "hub/SGameManager.h"

#include <cassert>

#include "game/SavedKeys.h"
#include "hub/BuyObject.h"
#include "hub/HubCounters.h"
#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/VirtualCamera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace hub {

platform::Ref<SGameManager> SGameManager::instance;

namespace {

// The index must lie inside the list, which is checked by the assertion alone. An empty slot comes
// back as null, so callers have to allow for that.
platform::GameObject* at(const SGameManager::ObjectList& list, int index) {
    assert(index >= 0 && index < static_cast<int>(list.size()) && "a hub index outside its list");
    return list[static_cast<size_t>(index)].get();
}

void show(platform::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The tween starts from the scale the building has when it first advances, so the pop is visible
// only if that scale differs from one.
void popUp(platform::GameObject* building) {
    if (!building) return;
    building->SetActive(true);
    platform::Tween::scale(*building, platform::Vec3::one(), SGameManager::kPopDuration)
        .setEase(platform::EaseType::OutElastic);
}

}  // namespace

void SGameManager::Start() {
    instance = this;
    // The four lists are parallel: index k means the same drop area in each of them.
    assert(static_cast<int>(Dropable1.size()) == kDropAreaCount && Building1.size() == Dropable1.size() &&
           Building1Locks.size() == Dropable1.size() && LookAt_1.size() == Dropable1.size() &&
           "the hub needs its fifteen drop areas");
    assert(!Societies.empty() && PlayerPosition.size() == Societies.size() &&
           SocietiesLookAt.size() == Societies.size() && "every society needs a start and a look-at point");
    if (HubCounters::completed()) {
        platform::Log::info("hub: open, every building bought");
        showCompleted();
        // With everything bought no society is current, so the character starts in the last one.
        placePlayer(societyCount() - 1);
    } else {
        const int drop = HubCounters::dropUnlock();
        // Indexes below the counter are bought. With drop at 3, buildings 0, 1 and 2 pop up, area
        // 3 is opened further down, and later areas stay as the scene has them.
        for (int k = 0; k < drop; ++k) {
            popUp(at(Building1, k));
            show(at(Building1Locks, k), false);
            show(at(Dropable1, k), false);
        }
        const int society = HubCounters::societyUnlock(societyCount());
        // Societies after the current one are not touched here.
        for (int s = 0; s < society; ++s) show(at(Societies, s), false);
        show(at(Societies, society), true);
        platform::Log::info("hub: open at drop area " + std::to_string(drop) + " of society " +
                            std::to_string(society));
        placePlayer(society);
        show(at(Building1Locks, drop), false);
        openDropArea(drop);
    }
    if (WorkshopCash)
        WorkshopCash->text = platform::toText(platform::PlayerPrefs::GetFloat(game::keys::kTotalUpgradeCash));
}

// The move comes before the activation, so a character hidden until now first appears at the start
// point. Without a start point it is shown where it stands.
void SGameManager::placePlayer(int society) {
    platform::GameObject* player = Player;
    if (!player) return;
    if (platform::GameObject* start = at(PlayerPosition, society)) {
        player->transform().setPosition(start->transform().position());
        player->transform().setRotation(start->transform().rotation());
    }
    player->SetActive(true);
}

// Enables components only and does not activate the area's object; UpdateDropable does that itself
// before calling.
void SGameManager::openDropArea(int dropArea) {
    platform::GameObject* area = at(Dropable1, dropArea);
    if (!area) return;
    if (auto* box = area->GetComponent<platform::BoxCollider>()) box->setEnabled(true);
    if (auto* buy = area->GetComponent<BuyObject>()) buy->setEnabled(true);
}

void SGameManager::setPlayerController(bool on) {
    if (!Player) return;
    if (auto* controller = Player->GetComponent<platform::CharacterController>()) controller->setEnabled(on);
}

void SGameManager::Update() {
    if (!LookOne || !Player) return;
    platform::GameObject* target = at(LookAt_1, HubCounters::dropUnlock());
    if (!target) return;
    platform::Transform& t = Player->transform();
    // A 0.02 s frame moves the character by at most 0.2 units, and the whole 0.5 s pull covers
    // about 5. MoveTowards stops at the target, so a nearer point is not overshot.
    t.setPosition(platform::Mathf::MoveTowards(t.position(), target->transform().position(),
                                               kPullSpeed * world().time().deltaTime));
}

// The controller goes off before LookOne is set, so that joystick movement does not compete with
// the positions Update writes. LookNormal undoes both.
void SGameManager::UpdateDropable() {
    setPlayerController(false);
    LookOne = true;
    INVOKE_OWN(LookNormal, kPullTime);
    const int drop = HubCounters::dropUnlock();
    show(at(Building1Locks, drop), false);
    show(at(Dropable1, drop), true);
    openDropArea(drop);
}

void SGameManager::LookNormal() {
    setPlayerController(true);
    LookOne = false;
}

void SGameManager::UpdateSocieties() {
    const int society = HubCounters::societyUnlock(societyCount());
    for (int s = 0; s < society; ++s) show(at(Societies, s), false);
    show(at(Societies, society), true);
    // The camera follows the look-at point while the character is already being placed at the new
    // start; CameraTarget hands the camera back afterwards.
    if (PlayerCamera) PlayerCamera->Follow = at(SocietiesLookAt, society);
    placePlayer(society);
    INVOKE_OWN(CameraTarget, kSocietyViewTime);
}

void SGameManager::CameraTarget() {
    if (PlayerCamera) PlayerCamera->Follow = Player;
}

void SGameManager::showCompleted() {
    for (const ObjectRef& s : Societies) show(s.get(), true);
    // The bound is the constant and not a list size; the assertion in Start ties the two together.
    for (int k = 0; k < kDropAreaCount; ++k) {
        platform::GameObject* building = at(Building1, k);
        // Buildings already active are skipped, so a repeated call does not start their pop again.
        if (building && !building->activeSelf()) popUp(building);
        show(at(Building1Locks, k), false);
        show(at(Dropable1, k), false);
    }
}

}  // namespace hub
