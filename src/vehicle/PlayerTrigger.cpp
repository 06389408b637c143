/*
 * Turns trigger contacts into changes to the main racer, the chase camera and the touched volume.
 * Enter and exit are flat lists of independent ifs over two tags, the volume's (o) and the
 * touching body's (own), so one contact can run more than one rule: a PCar entering a Stair zeroes
 * both the camera damping and the speed. A pair that no rule names changes nothing. Exit rules
 * write fixed values instead of restoring what held before entry, so a new entry rule that changes
 * speed may need its own exit value.
 */
#include "vehicle/PlayerTrigger.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "analytics/EventCatalogue.h"
#include "game/CameraSmoothFollow.h"
#include "game/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "vehicle/RacerParts.h"

namespace vehicle {

using game::GameManager;
using platform::GameObject;

std::function<void()> PlayerTrigger::requestLeaderboard;

namespace {

using Tags = std::initializer_list<std::string_view>;

// Compares by content, case included; an empty list matches nothing. The array behind a braced
// list lives until the end of the calling expression, long enough for this scan but not for
// keeping the list.
bool oneOf(std::string_view tag, Tags tags) {
    for (std::string_view t : tags)
        if (tag == t) return true;
    return false;
}

void setSpeed(float s) {
    RacerParts::setMainSpeed(s);
}
void hideWind() {
    RacerParts::show(&GameManager::WindParticle, false);
}

void setCameraDamping(float rotation, float height) {
    GameManager* gm = RacerParts::manager();
    if (!gm || !gm->PlayerCamera) return;
    gm->PlayerCamera->rotationDamping = rotation;
    gm->PlayerCamera->heightDamping = height;
}

// The pointer to member lets a caller name a manager field before it is known whether a manager
// exists; it is followed only after the null checks.
void setCameraTarget(platform::Ref<GameObject> GameManager::*point) {
    GameManager* gm = RacerParts::manager();
    if (!gm || !gm->PlayerCamera) return;
    gm->PlayerCamera->target = gm->*point;
}

// The volume the racer passes through from now on: its box collider turns into a trigger.
void openPassage(platform::Collider& other) {
    if (auto* box = other.gameObject().GetComponent<platform::BoxCollider>()) box->isTrigger = true;
}

// The deep-water rules of "Water2" hold on the fourth course only.
constexpr int kWater2Level = 3;

}  // namespace

void PlayerTrigger::OnTriggerEnter(platform::Collider& other) {
    const std::string& o = other.gameObject().tag;
    const std::string& own = gameObject().tag;

    if (o == "Rigid" && own == "PCharacter") {
        setCameraTarget(&GameManager::FallTrans);
        RacerParts::setRunnerFalling(true);
        RacerParts::enableMain(false);
    }
    if (o == "RigidOff" && own == "PCharacter") {
        RacerParts::setRunnerFalling(false);
        RacerParts::enableMain(true);
        setSpeed(8);
        INVOKE_OWN(CameraBack, 1);
    }
    if (o == "Stair") setCameraDamping(0, 0);
    if (o == "Stair" && oneOf(own, {"PCar", "PDrill", "PQuad"})) setSpeed(0);
    // A boat loses its controller on Road or Bridge, so it neither moves nor probes until its
    // Water rule below enables the controller again. A PSnow body on Road keeps its controller and
    // just gets speed 0.
    if (o == "Road" && own == "PBoat") RacerParts::enableMain(false);
    if (o == "Road" && own == "PSnow") setSpeed(0);
    if (o == "Bridge" && own == "PBoat") RacerParts::enableMain(false);
    if (o == "Water" && own == "PBoat") {
        RacerParts::enableMain(true);
        setSpeed(8);
        hideWind();
    }
    if (o == "Water" && oneOf(own, {"PDrill", "PCar", "PCharacter"})) {
        setSpeed(2);
        hideWind();
    }
    if (o == "AIHelicopter" && own == "PCar") RacerParts::enableMain(false);
    if (o == "AIHelicopter" && oneOf(own, {"PCharacter", "PBike", "PDrill"})) setSpeed(0);
    if (o == "Bridge" && oneOf(own, {"PCar", "PSnow", "PDrill"})) setSpeed(0);
    if (o == "SnowMobile" && own != "PSnow") setSpeed(0);
    if (o == "Glide" && oneOf(own, {"PCharacter", "PCar", "PQuad", "PBike", "PSnow"})) setSpeed(0);
    if (o == "Water2" && oneOf(own, {"PCharacter", "PCar"}) && GameManager::savedLevel() == kWater2Level)
        setSpeed(2);
    if (o == "Water2" && own == "PBoat" && GameManager::savedLevel() == kWater2Level) setSpeed(6);
    if (o == "Stop" && own == "PGlide") setSpeed(1);
    // No body tag is tested here, so whichever form makes the contact opens the volume, and the
    // exit rules do not close it again.
    if (oneOf(o, {"Stop", "GlideDown"})) openPassage(other);
    if (o == "AlBike" && oneOf(own, {"PCar", "PBike"})) openPassage(other);
    if (o == "RaceFinish") finish();
}

void PlayerTrigger::OnTriggerExit(platform::Collider& other) {
    const std::string& o = other.gameObject().tag;
    const std::string& own = gameObject().tag;

    if (o == "Stair") setCameraDamping(5, 3);
    if (oneOf(o, {"Water", "Water2"}) && own == "PBoat") setSpeed(0);
    if (o == "Water" && own == "PDrill") setSpeed(0);
    if (o == "Water" && own == "PCharacter") setSpeed(5);
    if (o == "Water2" && own == "PCharacter") setSpeed(8);
    if (oneOf(o, {"Water", "Water2"}) && own == "PCar") setSpeed(5);
}

void PlayerTrigger::finish() {
    GameManager* gm = RacerParts::manager();
    // The race ends once: the level flow remembers that it completed this scene's race.
    if (gm && gm->levelFinished()) return;
    if (gm) gm->levelCompleted();
    setSpeed(15);  // run on past the line until the result panel stops the racer
    if (gm && gm->PlayerCamera) gm->PlayerCamera->setEnabled(false);  // the camera stays put
    RacerParts::show(&GameManager::SuccessParticle, true);
    // Calling an empty std::function throws, so an uninstalled request has to be skipped here.
    if (requestLeaderboard) requestLeaderboard();
    analytics::sendEvent(analytics::GameEvent::SuccessShapeLevel, GameManager::savedLevel());
}

// The manager and camera are looked up when this runs, not when it was scheduled, so a delayed
// call does nothing if either is absent by then.
void PlayerTrigger::CameraBack() {
    setCameraTarget(&GameManager::CharacterTrans);
}

}  // namespace vehicle
