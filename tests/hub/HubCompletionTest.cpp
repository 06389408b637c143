// All fifteen buildings bought in a row on a fresh save, then three more visits: the last
// building is bought once, "SocietyUnlock" stops at the last society, and afterwards the hub
// shows every building and offers nothing more, while the run button still leads on.
#include <gtest/gtest.h>

#include "hub/HubWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/VirtualCamera.h"
#include "platform/ui/Button.h"

namespace hub_test {
namespace {

float totalPrice(const content::HubFile& hub) {
    float sum = 0;
    for (int k = 0; k < hub.dropCount(); ++k) sum += hub.drop(k).price;
    return sum;
}

void runUntil(HubWorld& w, const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds && !done(); t += w.world.fixedFrameTime) w.runFrames(1);
}

void expectCompleteHub(HubWorld& w, const std::string& when) {
    for (int k = 0; k < 15; ++k) {
        EXPECT_TRUE(w.building(k).activeInHierarchy()) << when << ": building " << k;
        EXPECT_FALSE(w.lock(k).activeInHierarchy()) << when << ": lock " << k;
        EXPECT_FALSE(w.area(k).gameObject().activeInHierarchy()) << when << ": drop area " << k;
    }
    for (int s = 0; s < w.manager().societyCount(); ++s) EXPECT_TRUE(w.society(s).activeSelf()) << when << s;
}

TEST(HubCompletion, AllFifteenBoughtInARowThenThreeMoreVisits) {
    platform::LogCapture log;
    HubWorld w;
    const float total = totalPrice(w.hub);
    w.save("TotalBonusCollected", total + 500);
    w.enterHub();
    w.standIn(w.collectArea());
    runUntil(
        w, [&] { return w.savedFloat("TotalBonusCollected") <= 0; }, 60);
    ASSERT_FLOAT_EQ(w.savedFloat("CollectedCash"), total + 500);

    for (int k = 0; k < 15; ++k) {
        ASSERT_EQ(w.savedInt("DropUnlock"), k);
        w.standIn(w.area(k).gameObject());
        runUntil(
            w, [&] { return w.building(k).activeSelf(); }, 30);
        ASSERT_TRUE(w.building(k).activeSelf()) << "building " << k << " was not bought";
        w.runSeconds(0.7);  // the pull towards the next area ends
    }
    EXPECT_EQ(w.savedInt("DropUnlock"), 14);
    EXPECT_EQ(w.savedInt("SocietyUnlock"), w.manager().societyCount() - 1);
    EXPECT_EQ(w.savedInt("HubCompleted"), 1);
    EXPECT_FLOAT_EQ(w.savedFloat("TotalUpgradeCash"), 1500);
    EXPECT_FLOAT_EQ(w.savedFloat("CollectedCash"), 500);

    // Standing on in the last area buys nothing more.
    w.standIn(w.area(14).gameObject());
    w.runSeconds(3);
    EXPECT_FLOAT_EQ(w.savedFloat("TotalUpgradeCash"), 1500);
    EXPECT_FLOAT_EQ(w.savedFloat("CollectedCash"), 500);
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(w.eventCount("Success_Cash_Level_" + std::to_string(k)), 1) << k;
        EXPECT_EQ(w.eventCount("Start_Cash_Level_" + std::to_string(k)), 1) << k;
    }
    EXPECT_EQ(w.eventCount("Start_Cash_Level_15"), 0);
    expectCompleteHub(w, "after the last purchase");

    for (int visit = 1; visit <= 3; ++visit) {
        const int level = w.savedInt("CLevel");
        w.gm().OnPressRun();
        w.runFrames(1);
        EXPECT_EQ(w.gm().CashGP->activeSelf(), false) << "the run button leads on";
        EXPECT_EQ(w.savedInt("CLevel"), level);
        w.enterHub();
        w.runSeconds(1);
        const std::string when = "visit " + std::to_string(visit);
        expectCompleteHub(w, when);
        w.standIn(w.area(14).gameObject());
        w.runSeconds(2);
        EXPECT_FLOAT_EQ(w.savedFloat("TotalUpgradeCash"), 1500) << when;
        EXPECT_FALSE(w.manager().LookOne) << when;
        GameObject* run = w.gm().CashGP->findDescendant("RunButton");
        ASSERT_TRUE(run);
        EXPECT_TRUE(run->GetComponent<platform::Button>()->canPress()) << when;
    }
    EXPECT_EQ(w.eventCount("Success_Cash_Level_14"), 1);
    for (const std::string& e : log.errors())
        if (e.find("web GET") == std::string::npos) ADD_FAILURE() << e;  // the probe has no server here
}

// A society's last building opens the next society: the character goes to its start while
// it is pulled towards the new area, and the camera looks at the society for 2 s.
TEST(HubCompletion, ASocietysLastBuildingOpensTheNext) {
    HubWorld w;
    w.save("DropUnlock", 4);
    w.save("CollectedCash", 450.0f);
    w.enterHub();
    ASSERT_TRUE(w.area(4).IsLast);
    w.standIn(w.area(4).gameObject());
    runUntil(
        w, [&] { return w.building(4).activeSelf(); }, 10);
    ASSERT_TRUE(w.building(4).activeSelf());
    EXPECT_EQ(w.savedInt("SocietyUnlock"), 1);
    EXPECT_FALSE(w.society(0).activeSelf());
    EXPECT_TRUE(w.society(1).activeSelf());
    EXPECT_TRUE(w.building(4).activeInHierarchy()) << "bought buildings stay when their society goes";
    EXPECT_EQ(w.manager().PlayerCamera->Follow.get(), w.manager().SocietiesLookAt[1].get());
    EXPECT_TRUE(w.manager().LookOne);
    // The joystick has no effect during the pull.
    w.joystick().setDirection({-1, 0});
    const Vec3 start = w.character().transform().position();
    const Vec3 lookAt = w.manager().LookAt_1[5]->transform().position();
    w.runSeconds(0.3);
    const Vec3 mid = w.character().transform().position();
    EXPECT_LT(Vec3::distance(mid, lookAt), Vec3::distance(start, lookAt));
    w.runSeconds(0.4);
    EXPECT_FALSE(w.manager().LookOne);
    w.joystick().release();
    w.runSeconds(1.5);
    EXPECT_EQ(w.manager().PlayerCamera->Follow.get(), &w.character());
}

}  // namespace
}  // namespace hub_test
