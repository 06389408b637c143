// 2-D trigger areas: a needle swinging over a dial of zones.
#include "PhysicsFixture.h"

namespace platform::test {
namespace {

// Swings a needle over zones laid out on a circle and checks which enter messages the trigger
// areas produce. The zone helper places an area on the dial, record attaches a log to an object,
// and each physics step may add lines to the shared log. The tests move or hide objects between
// steps and then compare the log, so the order of its lines matters.
class AreaContactsTest : public PhysicsTest {
  protected:
    static constexpr float kRadius = 300;

    // A zone of the dial at `angle` degrees, centred kRadius from the pivot.
    Collider2D& zone(const std::string& tag, float angle, GameObject& dial) {
        GameObject& z = world.createObject("Zone" + tag, &dial);
        z.tag = tag;
        // The same rotation places the zone and turns it, so its height always points away from
        // the pivot. At 90 degrees the offset (0, 300, 0) becomes (-300, 0, 0).
        Quat r = Quat::euler(0, 0, angle);
        z.transform().setLocalPosition(r * Vec3{0, kRadius, 0});
        z.transform().setLocalRotation(r);
        auto& c = z.AddComponent<Collider2D>();
        // With the height of 120 a zone reaches from 240 to 360 units from the pivot along its
        // middle line.
        c.size = {140, 120};
        return c;
    }
};

TEST_F(AreaContactsTest, ANeedleSwingingOverFiveZonesEntersEachInTurn) {
    GameObject& dial = world.createObject("Dial");
    dial.transform().setPosition({540, 600, 0});
    const char* tags[] = {"2x", "3x", "4x", "5x", "6x"};
    for (int i = 0; i < 5; ++i)
        record(zone(tags[i], -60.0f + 30.0f * static_cast<float>(i), dial).gameObject(), true);

    GameObject& pivot = world.createObject("Pivot", &dial);
    // The body sits on the pivot while the area sits on its child, so turning the pivot is what
    // moves the needle.
    pivot.AddComponent<Rigidbody2D>();
    GameObject& needle = world.createObject("Needle", &pivot);
    needle.tag = "Needle";
    auto& area = needle.AddComponent<Collider2D>();
    area.size = {8, 200};
    // A length of 200 centred at 250 covers 150 to 350 units from the pivot, which crosses the
    // zones.
    area.offset = {0, 250};
    ContactLog& needleLog = record(needle);

    // Swing from -80° to +80°, one degree a physics step.
    for (int a = -80; a <= 80; ++a) {
        pivot.transform().setLocalRotation(Quat::euler(0, 0, static_cast<float>(a)));
        stepOnce();
    }
    std::vector<std::string> needleEnters;
    // Lines from the zones begin with their object's name, so matching at position 0 keeps only
    // the needle's own.
    for (auto& l : log)
        if (l.rfind("enter2D", 0) == 0) needleEnters.push_back(l);
    EXPECT_EQ(needleEnters, (std::vector<std::string>{"enter2D 2x", "enter2D 3x", "enter2D 4x", "enter2D 5x",
                                                      "enter2D 6x"}));
    // The needle stays over a zone for many steps, but the zone reports one enter, not one a step.
    for (const char* t : tags) EXPECT_EQ(count(std::string("Zone") + t + ": enter2D Needle"), 1) << t;

    // Swinging back enters them again, in the reverse order.
    log.clear();
    needleLog.setEnabled(false);  // contacts arrive all the same
    for (int a = 80; a >= -80; --a) {
        pivot.transform().setLocalRotation(Quat::euler(0, 0, static_cast<float>(a)));
        stepOnce();
    }
    needleEnters.clear();
    for (auto& l : log)
        if (l.rfind("enter2D", 0) == 0) needleEnters.push_back(l);
    EXPECT_EQ(needleEnters, (std::vector<std::string>{"enter2D 6x", "enter2D 5x", "enter2D 4x", "enter2D 3x",
                                                      "enter2D 2x"}));
}

TEST_F(AreaContactsTest, StillAreasNeverTouchAndHiddenOnesReenter) {
    GameObject& dial = world.createObject("Dial");
    zone("2x", 0, dial);
    Collider2D& overlapping = zone("3x", 5, dial);  // overlaps 2x, but neither moves
    record(overlapping.gameObject());
    steps(3);
    EXPECT_TRUE(log.empty());

    GameObject& needle = world.createObject("Needle", &dial);
    needle.tag = "Needle";
    needle.AddComponent<Rigidbody2D>();
    // The offset puts the area over both zones, but only "3x" is recorded, hence a single line.
    needle.AddComponent<Collider2D>().offset = {0, kRadius};
    steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter2D Needle"}));
    needle.SetActive(false);
    // This step must run while the needle is hidden, so that the contact ends and showing it again
    // counts as a new enter.
    steps(1);
    needle.SetActive(true);
    steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter2D Needle", "enter2D Needle"}));
}

TEST(AreaOverlap, TurnedRectanglesAreSeparatedOnTheirOwnAxes) {
    // Two diamonds whose bounding boxes overlap but whose sides do not.
    auto diamond = [](Vec2 c) {
        return std::array<Vec2, 4>{c + Vec2{0, -1}, c + Vec2{1, 0}, c + Vec2{0, 1}, c + Vec2{-1, 0}};
    };
    // Along x the ranges -1 to 1 and 0.6 to 2.6 overlap, and y is the same. Along the diagonal, x
    // + y runs from -1 to 1 and from 2.2 to 4.2, which leaves a gap.
    EXPECT_FALSE(AreaContacts::overlaps(diamond({0, 0}), diamond({1.6f, 1.6f})));
    // Here x + y runs from -1 to 1 and from 1 to 3: the shared limit counts as overlap.
    EXPECT_TRUE(AreaContacts::overlaps(diamond({0, 0}), diamond({1, 1})));  // edges touch
    EXPECT_TRUE(AreaContacts::overlaps(diamond({0, 0}), diamond({0.5f, 0})));
}

}  // namespace
}  // namespace platform::test
