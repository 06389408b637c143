#pragma once
// The real "GamePlay" scene with the cash hub built from a hub file, for the hub's tests:
// a fresh world, an in-memory save, silent audio, an online fake device, and a one-level
// course file (the race part is never raced here).
//
//   HubWorld w;                       // the shipped hub; edit w.hub before load() to vary it
//   w.save("TotalBonusCollected", 600.0f);
//   w.enterHub();                     // builds the scene and hands over to the hub, as "Next"
//   w.standIn(w.collectArea());       // puts the character inside a zone
//   w.runSeconds(1.25);
#include <memory>
#include <string>
#include <vector>

#include "content/CourseData.h"
#include "content/HubData.h"
#include "game/GameManager.h"
#include "hub/BuyObject.h"
#include "hub/CashCollecter.h"
#include "hub/CashGenerator.h"
#include "hub/JoyStickMovement.h"
#include "hub/SGameManager.h"
#include "hub/TriggerManager.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"
#include "platform/device/FakeDevice.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Joystick.h"
#include "support/FreshSave.h"

namespace hub_test {

using platform::GameObject;
using platform::Vec3;

class HubWorld {
  public:
    HubWorld();
    ~HubWorld();
    HubWorld(const HubWorld&) = delete;
    HubWorld& operator=(const HubWorld&) = delete;

    content::HubFile hub = content::shippedHub();
    content::CourseFile courses;
    testing_support::FreshSave savedState;  // save() and savedInt() reach it
    platform::NullAudioBackend audio;
    platform::FakeDevice* device = nullptr;
    platform::World world;

    void save(const std::string& key, float v) { platform::PlayerPrefs::SetFloat(key, v); }
    void save(const std::string& key, int v) { platform::PlayerPrefs::SetInt(key, v); }
    float savedFloat(const std::string& key) const { return platform::PlayerPrefs::GetFloat(key); }
    int savedInt(const std::string& key) const { return platform::PlayerPrefs::GetInt(key); }

    // Builds the scene at level index 2 and presses "Next" as the result panel would, which
    // shows the hub; then runs one frame (the hub's start).
    void enterHub();
    // Leaves with the run button (a reload) and enters the hub again after the next race.
    void nextVisit();
    void runSeconds(double s) { world.runFor(s); }
    void runFrames(int n) { world.runFrames(n); }

    game::GameManager& gm() const;
    hub::SGameManager& manager() const;
    hub::CashGenerator& generator() const;
    hub::CashCollecter& hands() const;
    hub::TriggerManager& sensor() const;
    hub::JoyStickMovement& walking() const;
    platform::Joystick& joystick() const;
    GameObject& character() const;
    GameObject& collectArea() const;
    hub::BuyObject& area(int k) const;
    GameObject& building(int k) const;
    GameObject& lock(int k) const;
    GameObject& society(int s) const;

    // Places the character at a zone's centre (its physics contacts start on the next step).
    void standIn(const GameObject& zone);
    void standAt(Vec3 p);
    // Somewhere on the plaza, away from every zone.
    void standAside();

    std::vector<std::string> events() { return platform::AnalyticsSdk::of(world).eventNames(); }
    int eventCount(const std::string& name);
};

}  // namespace hub_test
