// The small pieces: the class-wide cash events, the self-hiding effect and low-cash message,
// and the shared instances, which read none once their objects are gone.
#include <gtest/gtest.h>

#include "hub/CashEvent.h"
#include "hub/HubWorld.h"
#include "hub/OffMe.h"
#include "hub/OffText.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "standings/UpgradeCharacter.h"

namespace hub_test {
namespace {

// Has no behaviour of its own; it gives each subscription an owner that can be unsubscribed or
// destroyed separately.
class Listener : public platform::Component {};

TEST(CashEvents, SubscribersRunInOrderAndGoneOnesAreSkipped) {
    platform::World world;
    world.makeCurrent();
    GameObject& o = world.createObject("Listeners");
    auto& a = o.AddComponent<Listener>();
    auto& b = o.AddComponent<Listener>();
    auto& c = o.AddComponent<Listener>();
    hub::CashEvent event;
    std::vector<char> calls;
    event.subscribe(a, [&] { calls.push_back('a'); });
    event.subscribe(b, [&] {
        calls.push_back('b');
        // Removing a subscriber in the middle of a raise must not disturb the walk over the rest:
        // c comes after b and still has to be called in this same raise.
        event.unsubscribe(b);  // while the event is being raised
    });
    event.subscribe(c, [&] { calls.push_back('c'); });
    event.raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'c'}));
    calls.clear();
    // c never unsubscribes. The next raise has to notice that its owner is gone and skip the
    // callback, and afterwards only a is counted.
    world.destroy(c);
    event.raise();
    EXPECT_EQ(calls, (std::vector<char>{'a'})) << "b unsubscribed, c destroyed";
    EXPECT_EQ(event.subscribers(), 1u);
}

TEST(CashEvents, TheHandsSubscribeWhileEnabled) {
    HubWorld w;
    w.enterHub();
    // The events belong to the class and outlive a single world, so exactly one subscriber also
    // means that no hands from an earlier test are still counted.
    EXPECT_EQ(hub::TriggerManager::OnCashCollect.subscribers(), 1u);
    EXPECT_EQ(hub::TriggerManager::OnCashDrop.subscribers(), 1u);
    w.hands().setEnabled(false);
    EXPECT_EQ(hub::TriggerManager::OnCashCollect.subscribers(), 0u);
    EXPECT_EQ(hub::TriggerManager::OnCashDrop.subscribers(), 0u);
}

TEST(SelfHiding, AnEffectHidesTwoSecondsAfterEachShowing) {
    platform::World world;
    world.makeCurrent();
    GameObject& effect = world.createObject("Effect");
    effect.AddComponent<hub::OffMe>();
    // 1.9 s and then 0.2 s more bracket the two-second delay from both sides.
    world.runFor(1.9);
    EXPECT_TRUE(effect.activeSelf());
    world.runFor(0.2);
    EXPECT_FALSE(effect.activeSelf());
    // The second showing must start a fresh delay, so the hide has to be scheduled on every
    // activation and not just when the component is first added.
    effect.SetActive(true);
    world.runFor(2.1);
    EXPECT_FALSE(effect.activeSelf()) << "each showing schedules one hide";
}

TEST(SelfHiding, TheLowCashMessageHidesTheUpgradeLabel) {
    platform::World world;
    world.makeCurrent();
    // This switch is not tied to the world, so the last line of the test turns it back on. An
    // ASSERT placed between the two could return early and leave it off for later tests.
    platform::Log::setStderr(false);
    GameObject& panel = world.createObject("UpgradePanel");
    auto& upgrade = panel.AddComponent<standings::UpgradeCharacter>();
    GameObject& label = world.createObject("LowCash", &panel);
    upgrade.LowCash = &label.AddComponent<platform::Text>();
    // The label is hidden before the hiding component is added, so the two seconds run from the
    // showing below and not from the moment the component is attached.
    label.SetActive(false);
    world.runFrames(1);  // the upgrade publishes itself
    label.AddComponent<hub::OffText>();
    label.SetActive(true);
    world.runFor(1.9);
    EXPECT_TRUE(label.activeSelf());
    world.runFor(0.2);
    EXPECT_FALSE(label.activeSelf());
    // The label is a child of the panel and goes with it. The component on the other object then
    // finds no upgrade to reach, and that object staying visible shows that the component hides
    // the upgrade's label, not its own object.
    world.destroy(panel);
    world.runFrames(1);
    GameObject& other = world.createObject("Other");
    other.AddComponent<hub::OffText>();
    world.runFor(2.1);
    EXPECT_TRUE(other.activeSelf()) << "without an upgrade panel nothing is hidden";
    platform::Log::setStderr(true);
}

TEST(SharedInstances, ReadNoneOnceTheHubIsGone) {
    HubWorld w;
    w.enterHub();
    w.runFrames(1);
    EXPECT_EQ(hub::SGameManager::instance.get(), &w.manager());
    EXPECT_EQ(hub::CashGenerator::instance.get(), &w.generator());
    EXPECT_EQ(hub::CashCollecter::instance.get(), &w.hands());
    EXPECT_EQ(hub::TriggerManager::instance.get(), &w.sensor());
    EXPECT_EQ(hub::JoyStickMovement::Instance.get(), &w.walking());
    w.gm().OnPressRun();
    // Nobody clears these pointers in the test; they must read none by themselves after the
    // reload, including the drop area last recorded as the one to buy.
    w.runFrames(2);  // the reload: the race part is back, the hub not yet shown
    EXPECT_FALSE(hub::SGameManager::instance);
    EXPECT_FALSE(hub::CashGenerator::instance);
    EXPECT_FALSE(hub::TriggerManager::instance);
    EXPECT_FALSE(hub::JoyStickMovement::Instance);
    EXPECT_FALSE(hub::TriggerManager::ObjectToBuy);
}

}  // namespace
}  // namespace hub_test
