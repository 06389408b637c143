/*
 * Drives the cash hub for tests through the real scene builder, with silent audio and a fake
 * device in place of the platform's own. The constructor registers the scene, enterHub loads it
 * and presses through to the hub, and the accessors then look up live objects in the world on each
 * call. Saved values and edits to the hub data belong before enterHub, since the scene is built
 * from them there.
 */
#include "hub/HubWorld.h"

#include <algorithm>
#include <cassert>

#include "platform/device/Device.h"
#include "scenes/GamePlayScene.h"

namespace hub_test {

HubWorld::HubWorld() {
    world.makeCurrent();
    platform::setAudioBackend(&audio);
    device = &platform::Device::installNew<platform::FakeDevice>();
    platform::Device::setProbeUrl("http://127.0.0.1:1/");
    // A static flag outlives the world, so it is cleared here and again in the destructor to keep
    // one test's run press out of the next.
    game::GameManager::RunClick = false;
    courses.levels.push_back({2, {{content::Terrain::Road, 30, 0}, {content::Terrain::Finish, 0, 0}}});
    scenes::GamePlayScene::registerWith(world, courses, hub);
}

HubWorld::~HubWorld() {
    platform::setAudioBackend(nullptr);
    platform::Device::reset();
    game::GameManager::RunClick = false;
}

// Overwrites any saved CLevel with 2. The frame before the press lets the loaded scene set itself
// up.
void HubWorld::enterHub() {
    save("CLevel", 2);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(1);
    gm().OnPressNext();
    world.runFrames(1);
}

void HubWorld::nextVisit() {
    gm().OnPressRun();
    world.runFrames(1);  // the reload takes effect at the end of this frame
    enterHub();
}

game::GameManager& HubWorld::gm() const {
    auto* g = world.findObjectOfType<game::GameManager>(true);
    assert(g && "the scene is not loaded");
    return *g;
}

hub::SGameManager& HubWorld::manager() const {
    auto* m = world.findObjectOfType<hub::SGameManager>(true);
    assert(m);
    return *m;
}

hub::CashGenerator& HubWorld::generator() const {
    auto* g = world.findObjectOfType<hub::CashGenerator>(true);
    assert(g);
    return *g;
}

hub::CashCollecter& HubWorld::hands() const {
    auto* c = world.findObjectOfType<hub::CashCollecter>(true);
    assert(c);
    return *c;
}

hub::TriggerManager& HubWorld::sensor() const {
    auto* t = world.findObjectOfType<hub::TriggerManager>(true);
    assert(t);
    return *t;
}

hub::JoyStickMovement& HubWorld::walking() const {
    auto* j = world.findObjectOfType<hub::JoyStickMovement>(true);
    assert(j);
    return *j;
}

platform::Joystick& HubWorld::joystick() const {
    auto* j = world.findObjectOfType<platform::Joystick>(true);
    assert(j);
    return *j;
}

GameObject& HubWorld::character() const {
    return *manager().Player;
}

GameObject& HubWorld::collectArea() const {
    GameObject* c = gm().CashGP->findDescendant("CollectArea");
    assert(c);
    return *c;
}

// k counts through all societies in a row: with five buildings in the first, 5 is the second
// society's first area. An index out of range, negative ones included, throws from at().
hub::BuyObject& HubWorld::area(int k) const {
    auto* b = manager().Dropable1.at(static_cast<size_t>(k))->GetComponent<hub::BuyObject>();
    assert(b);
    return *b;
}

GameObject& HubWorld::building(int k) const {
    return *manager().Building1.at(static_cast<size_t>(k));
}

GameObject& HubWorld::lock(int k) const {
    return *manager().Building1Locks.at(static_cast<size_t>(k));
}

GameObject& HubWorld::society(int s) const {
    return *manager().Societies.at(static_cast<size_t>(s));
}

void HubWorld::standAt(Vec3 p) {
    character().transform().setPosition(p);
}

// Takes only x and z from the zone, so one at (3, 1, 7) puts the character at (3, 0, 7). The
// sensor notices only once frames run.
void HubWorld::standIn(const GameObject& zone) {
    Vec3 p = zone.transform().position();
    standAt({p.x, 0, p.z});
}

void HubWorld::standAside() {
    standAt({0, 0, -4});
}

// Compares whole names, so Success_Cash_Level_1 does not count Success_Cash_Level_14.
int HubWorld::eventCount(const std::string& name) {
    auto all = events();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
}

}  // namespace hub_test
