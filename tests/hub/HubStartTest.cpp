// The hub's start from the saved counters: which buildings pop up, which society shows, where
// the character stands, which drop area opens; and damaged counters.
#include <gtest/gtest.h>

#include "hub/HubWorld.h"
#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

namespace hub_test {
namespace {

// An area is open only if it is shown in an active society, its component is enabled and its
// collider is enabled. Closed areas of the current society stay shown, so visibility alone would
// not tell them apart.
bool isOpen(HubWorld& w, int k) {
    GameObject& area = w.area(k).gameObject();
    return area.activeInHierarchy() && w.area(k).enabled() &&
           area.GetComponent<platform::BoxCollider>()->enabled();
}

TEST(HubStart, AFreshSaveOpensTheFirstDropAreaOfTheFirstSociety) {
    HubWorld w;
    w.enterHub();
    EXPECT_TRUE(w.gm().CashGP->activeSelf());
    for (int k = 0; k < 15; ++k) EXPECT_FALSE(w.building(k).activeSelf()) << k;
    EXPECT_TRUE(w.society(0).activeSelf());
    EXPECT_FALSE(w.society(1).activeSelf());
    EXPECT_FALSE(w.society(2).activeSelf());
    EXPECT_TRUE(w.character().activeSelf());
    // Start positions are indexed by society. Only x and z are compared, so the character's height
    // is left open.
    Vec3 start = w.manager().PlayerPosition[0]->transform().position();
    EXPECT_NEAR(w.character().transform().position().x, start.x, 0.01f);
    EXPECT_NEAR(w.character().transform().position().z, start.z, 0.01f);
    EXPECT_TRUE(isOpen(w, 0));
    EXPECT_FALSE(w.lock(0).activeSelf());
    // Only areas 1 to 4 are looked at because the first society ends with building 4; later areas
    // sit in societies that are hidden here.
    for (int k = 1; k < 5; ++k) {
        EXPECT_FALSE(isOpen(w, k)) << k;
        EXPECT_TRUE(w.lock(k).activeSelf()) << k;
        EXPECT_TRUE(w.area(k).gameObject().activeSelf()) << "drop areas stay shown, closed";
    }
    EXPECT_EQ(w.manager().WorkshopCash->text, "0");
    w.runFrames(1);
    EXPECT_EQ(w.eventCount("Start_Cash_Level_0"), 1);
}

TEST(HubStart, ThreeBoughtBuildingsPopUpAndTheFourthAreaOpens) {
    HubWorld w;
    // The counter is both the number of bought buildings and the index of the next area: 3 means
    // buildings 0, 1 and 2 are bought and area 3 opens.
    w.save("DropUnlock", 3);
    w.save("TotalUpgradeCash", 300.0f);
    w.enterHub();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(w.building(k).activeSelf()) << k;
        EXPECT_TRUE(platform::Tween::isTweening(w.building(k))) << "pops up with a tween";
        // Entering the hub leaves the tween under way, so the scale is still below 1 here. It must
        // be checked before more time runs, since 0.3 s later it is exactly 1.
        EXPECT_LT(w.building(k).transform().localScale().x, 1.0f);
        EXPECT_FALSE(w.lock(k).activeSelf());
        EXPECT_FALSE(w.area(k).gameObject().activeSelf());
    }
    EXPECT_FALSE(w.building(3).activeSelf());
    EXPECT_FALSE(w.lock(3).activeSelf());
    EXPECT_TRUE(isOpen(w, 3));
    EXPECT_FALSE(isOpen(w, 4));
    EXPECT_EQ(w.manager().WorkshopCash->text, "300");
    w.runSeconds(0.3);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(w.building(k).transform().localScale().x, 1.0f) << k;
    EXPECT_EQ(w.eventCount("Start_Cash_Level_3"), 1);
}

TEST(HubStart, ALaterSocietyShowsAloneWithTheCharacterAtItsStart) {
    HubWorld w;
    // With 6 bought, buildings 0 to 4 come from society 0, which is hidden once society 1 shows.
    // Checking them through the hierarchy proves that they do not disappear along with their
    // society.
    w.save("DropUnlock", 6);
    w.save("SocietyUnlock", 1);
    w.enterHub();
    EXPECT_FALSE(w.society(0).activeSelf());
    EXPECT_TRUE(w.society(1).activeSelf());
    EXPECT_FALSE(w.society(2).activeSelf());
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(w.building(k).activeInHierarchy()) << "bought buildings stay in town";
    Vec3 start = w.manager().PlayerPosition[1]->transform().position();
    EXPECT_NEAR(w.character().transform().position().z, start.z, 0.01f);
    EXPECT_TRUE(isOpen(w, 6));
}

// A counter outside its range is damage to that key: one line, the nearest valid index, and
// the hub works.
TEST(HubStart, DamagedCountersAreKeptInsideTheHub) {
    struct Case {
        int dropUnlock, societyUnlock, openArea, shownSociety;
        const char* line;
    };
    // Each counter is brought to the nearest end of its range: 99 becomes 14, the last of fifteen
    // buildings, -4 becomes 0, and society 7 becomes 2, the last of three. In the first case area
    // 14 lies in a hidden society while society 0 is shown, so the loop checks only that the area
    // is enabled and does not use isOpen.
    const Case cases[] = {
        {.dropUnlock = 99,
         .societyUnlock = 0,
         .openArea = 14,
         .shownSociety = 0,
         .line = "\"DropUnlock\" 99"},
        {.dropUnlock = -4, .societyUnlock = 0, .openArea = 0, .shownSociety = 0, .line = "\"DropUnlock\" -4"},
        {.dropUnlock = 2,
         .societyUnlock = 7,
         .openArea = 2,
         .shownSociety = 2,
         .line = "\"SocietyUnlock\" 7"},
    };
    for (const Case& c : cases) {
        // Created before the world so that it also catches what is logged while the world is built
        // and the hub starts.
        platform::LogCapture log;
        HubWorld w;
        w.save("DropUnlock", c.dropUnlock);
        w.save("SocietyUnlock", c.societyUnlock);
        w.enterHub();
        w.runSeconds(0.5);
        // The area is opened even where the two damaged counters disagree on the society.
        EXPECT_TRUE(w.area(c.openArea).enabled()) << c.line;
        EXPECT_TRUE(w.society(c.shownSociety).activeSelf()) << c.line;
        // Counted after half a second of frames, so a message repeated per frame would fail here.
        EXPECT_EQ(log.count(c.line), 1) << c.line;
        // The corrected index is used only while running. Writing it back would replace the
        // player's stored value, so the damaged number has to be still there.
        EXPECT_EQ(w.savedInt("DropUnlock"), c.dropUnlock) << "the save is left as it is";
    }
}

}  // namespace
}  // namespace hub_test
