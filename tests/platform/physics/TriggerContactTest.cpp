// Trigger contacts: enter / stay / leave, silent ends, static pairs, solid-trigger switches,
// delivery to both sides and to the body that carries a collider.
#include "PhysicsFixture.h"

namespace platform::test {
namespace {

class TriggerContactTest : public PhysicsTest {
  protected:
    // A racer: a root object with a kinematic rigid body and, as children, body boxes.
    GameObject& racer(const std::string& name, Vec3 pos) {
        GameObject& r = world.createObject(name);
        r.transform().setPosition(pos);
        r.AddComponent<Rigidbody>().isKinematic = true;
        return r;
    }
    BoxCollider& bodyBox(GameObject& racer, const std::string& name, bool trigger = true) {
        return box(name, racer.transform().position(), {1, 2, 1}, trigger, "Untagged", &racer);
    }
};

TEST_F(TriggerContactTest, KinematicBodyPassingAVolumeEntersStaysAndLeaves) {
    BoxCollider& water = box("Water", {0, 0, 5}, {18, 4, 2}, true, "Water");
    record(water.gameObject(), true);
    GameObject& r = racer("Racer", {0, 0, 0});
    BoxCollider& body = bodyBox(r, "Body", false);
    record(body.gameObject(), true);

    // The body (1 deep) moves 0.5 a step: it touches the volume (z 4..6) from z = 3.5 to 6.5.
    std::vector<std::string> expected;
    for (int i = 1; i <= 16; ++i) {
        float z = 0.5f * static_cast<float>(i);
        r.transform().setPosition({0, 0, z});
        stepOnce();
        bool inside = z >= 3.5f && z <= 6.5f;
        bool wasInside = z - 0.5f >= 3.5f && z - 0.5f <= 6.5f;
        const char* kind = inside ? (wasInside ? "stay" : "enter") : (wasInside ? "exit" : nullptr);
        if (!kind) continue;
        expected.push_back(std::string("Water: ") + kind + " Body");
        expected.push_back(std::string("Body: ") + kind + " Water");
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(count("Water: enter Body"), 1);
    EXPECT_EQ(count("Water: stay Body"), 6);
    EXPECT_EQ(count("Water: exit Body"), 1);
    EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(TriggerContactTest, HidingTheBodyInsideEndsTheContactSilently) {
    BoxCollider& water = box("Water", {0, 0, 0}, {18, 4, 20}, true, "Water");
    record(water.gameObject());
    GameObject& r = racer("Racer", {0, 0, 0});
    BoxCollider& runner = bodyBox(r, "Runner");
    BoxCollider& boat = bodyBox(r, "Boat");
    boat.gameObject().SetActive(false);
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Runner", "stay Runner"}));

    log.clear();
    runner.gameObject().SetActive(false);  // the form switch: runner hidden, boat shown in its place
    boat.gameObject().SetActive(true);
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Boat", "stay Boat"}));

    // Shown again, the runner is a fresh arrival; destroying the boat ends its contact silently.
    log.clear();
    runner.gameObject().SetActive(true);
    world.destroy(boat.gameObject());
    steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Runner"}));
    steps(1);
    EXPECT_EQ(count("exit Boat"), 0);
}

TEST_F(TriggerContactTest, DisablingTheColliderEndsTheContactSilently) {
    BoxCollider& water = box("Water", {0, 0, 0}, {18, 4, 20}, true);
    record(water.gameObject());
    GameObject& r = racer("Racer", {0, 0, 0});
    BoxCollider& body = bodyBox(r, "Body");
    steps(1);
    body.setEnabled(false);
    steps(1);
    body.setEnabled(true);
    steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Body", "enter Body"}));
}

TEST_F(TriggerContactTest, StaticPairsProduceNothing) {
    BoxCollider& water = box("Water", {0, 0, 0}, {18, 4, 20}, true);
    BoxCollider& rock = box("Rock", {0, 0, 0}, {1, 1, 1}, false);
    BoxCollider& marker = box("Marker", {0, 0, 0}, {18, 4, 0.1f}, true);
    for (BoxCollider* c : {&water, &rock, &marker}) record(c->gameObject());
    steps(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(physics().contactCount(), 0u);
    EXPECT_FALSE(physics().isDynamic(water));
}

TEST_F(TriggerContactTest, TwoSolidsTouchOnlyOnceOneBecomesATrigger) {
    BoxCollider& stop = box("Stop", {0, 0, 0}, {18, 4, 1}, false, "Stop");
    GameObject& r = racer("Racer", {0, 0, 0});
    BoxCollider& body = bodyBox(r, "Body", false);
    record(body.gameObject());
    steps(2);
    EXPECT_TRUE(log.empty());
    stop.isTrigger = true;  // the racer now passes through it
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Stop", "stay Stop"}));
    log.clear();
    stop.isTrigger = false;  // both sides still count, so the contact is left
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"exit Stop"}));
}

TEST_F(TriggerContactTest, ContactsReachBothObjectsAndTheCarryingBody) {
    BoxCollider& road = box("Road", {0, 0, 0}, {18, 1, 20}, true, "Road");
    record(road.gameObject(), true);
    GameObject& r = racer("Racer", {0, 0, 0});
    record(r, true);
    BoxCollider& boat = bodyBox(r, "Boat");
    ContactLog& boatLog = record(boat.gameObject(), true);
    boatLog.setEnabled(false);  // delivered whether enabled or not
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"Road: enter Boat", "Boat: enter Road", "Racer: enter Road"}));
}

TEST_F(TriggerContactTest, TwoDynamicTriggersMakeOnePair) {
    GameObject& a = racer("A", {0, 0, 0});
    GameObject& b = racer("B", {0.5f, 0, 0});
    BoxCollider& ba = bodyBox(a, "BodyA");
    BoxCollider& bb = bodyBox(b, "BodyB");
    record(ba.gameObject(), true);
    record(a, true);
    record(bb.gameObject(), true);
    record(b, true);
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"BodyA: enter BodyB", "A: enter BodyB", "BodyB: enter BodyA",
                                             "B: enter BodyA"}));
    EXPECT_TRUE(physics().touching(ba, bb));
}

TEST_F(TriggerContactTest, BoxesOfOneBodyDoNotTouchEachOther) {
    GameObject& r = racer("Racer", {0, 0, 0});
    BoxCollider& sensor = bodyBox(r, "Sensor", true);
    BoxCollider& hull = bodyBox(r, "Hull", false);
    record(sensor.gameObject());
    record(hull.gameObject());
    steps(2);
    EXPECT_TRUE(log.empty());
}

// Hides the other side's object from inside a contact handler.
class HideOnEnter : public Component {
  public:
    void OnTriggerEnter(Collider& o) override { o.gameObject().SetActive(false); }
};

TEST_F(TriggerContactTest, HandlersThatHideObjectsDoNotUpsetTheStep) {
    BoxCollider& v1 = box("V1", {0, 0, 0}, {18, 4, 20}, true);
    BoxCollider& v2 = box("V2", {0, 0, 0}, {18, 4, 20}, true);
    v1.gameObject().AddComponent<HideOnEnter>();
    record(v2.gameObject());
    GameObject& r = racer("Racer", {0, 0, 0});
    BoxCollider& body = bodyBox(r, "Body");
    stepOnce();
    // The step's events were collected before V1 hid the body; V2 still hears of it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Body"}));
    EXPECT_FALSE(body.gameObject().activeSelf());
    steps(2);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(physics().contactCount(), 0u);
}

// Destroys the other side's object from inside a contact handler.
class DestroyOnEnter : public Component {
  public:
    void OnTriggerEnter(Collider& o) override { world().destroy(o.gameObject()); }
};

// A body sits in a volume V2; a volume V1 that destroys whatever enters it is placed on the
// body. In that step the enter (leaves, then enters, then stays) destroys the body before its
// stay in V2 is delivered: the stay is dropped, and no side ever hears a leave.
TEST_F(TriggerContactTest, AHandlerThatDestroysTheOtherSideEndsItsContactsInThatStep) {
    BoxCollider& v2 = box("V2", {0, 0, 0}, {18, 4, 20}, true);
    record(v2.gameObject(), true);
    GameObject& r = racer("Racer", {0, 0, 0});
    record(r, true);
    BoxCollider& body = bodyBox(r, "Body");
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"V2: enter Body", "Racer: enter V2"}));
    log.clear();

    BoxCollider& v1 = box("V1", {0, 0, 0}, {18, 4, 20}, true);
    v1.gameObject().AddComponent<DestroyOnEnter>();
    record(v1.gameObject(), true);
    Ref<Collider> bodyRef(&body);
    // The body's carrier hears the enter first; then V1's handler destroys the body, so
    // neither V1's own log (after the handler on its object) nor V2's stay hears of it.
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"Racer: enter V1"}));
    EXPECT_FALSE(bodyRef);
    log.clear();
    steps(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(physics().contactCount(), 0u);
}

// Adds a contact log to the other side's object from inside an enter handler.
class RecordOnEnter : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& o) override {
        auto& l = o.gameObject().AddComponent<ContactLog>();
        l.log = log;
        l.prefix = true;
    }
};

// Whether a stay can reach a handler is decided when it is delivered: a handler added by an
// enter handler in the same step hears that step's stays (they come after the enters).
TEST_F(TriggerContactTest, AHandlerAddedByAnEnterHearsTheStaysOfThatStep) {
    box("V2", {0, 0, 0}, {18, 4, 20}, true);
    GameObject& r = racer("Racer", {0, 0, 0});
    bodyBox(r, "Body");
    steps(2);
    ASSERT_TRUE(log.empty());

    BoxCollider& v1 = box("V1", {0, 0, 0}, {18, 4, 20}, true);
    v1.gameObject().AddComponent<RecordOnEnter>().log = &log;
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"Body: stay V2"}));
    log.clear();
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"Body: stay V2", "Body: stay V1"}));
}

TEST_F(TriggerContactTest, CharacterControllerCountsAsADynamicCollider) {
    BoxCollider& area = box("DropArea", {0, 0.5f, 0}, {4, 1, 4}, true, "DropArea");
    record(area.gameObject());
    GameObject& hero = world.createObject("Hero");
    hero.AddComponent<CharacterController>();
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Hero", "stay Hero"}));
    log.clear();
    hero.GetComponent<CharacterController>()->setEnabled(false);  // switched off as a collider
    steps(1);
    EXPECT_TRUE(log.empty());
}

// Objects where no component handles contacts are passed over; a handler added to one (or to
// the body that carries it) while a contact lasts hears the contact's next stay.
TEST_F(TriggerContactTest, AHandlerAddedDuringAContactHearsItsNextStay) {
    BoxCollider& water = box("Water", {0, 0, 0}, {18, 4, 18}, true, "Water");
    GameObject& r = racer("Racer", {0, 0, 0});
    BoxCollider& body = bodyBox(r, "Body", false);
    steps(3);
    ASSERT_TRUE(log.empty());
    record(water.gameObject(), true);
    stepOnce();
    EXPECT_EQ(log, std::vector<std::string>{"Water: stay Body"});
    log.clear();
    record(r, true);
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"Water: stay Body", "Racer: stay Water"}));
    log.clear();
    record(body.gameObject(), true);
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"Water: stay Body", "Body: stay Water", "Racer: stay Water"}));
}

}  // namespace
}  // namespace platform::test
