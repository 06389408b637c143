// The body that carries a collider also hears its contacts. The physics world keeps the
// carrying body of each collider until the scene's structure changes; every change that can
// give a collider another carrier must be seen at the next contact.
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"

namespace platform::test {
namespace {

// Destroys a component of its object in FixedUpdate of the frame it is armed for, so the
// physics step of that same frame runs with the component destroyed but not yet released.
class DestroyInFixedUpdate : public Component {
  public:
    Component* target = nullptr;
    void FixedUpdate() override {
        if (target) world().destroy(*target);
        target = nullptr;
    }
};

class CarryingBodyTest : public PhysicsTest {
  protected:
    GameObject& racer(const std::string& name) {
        GameObject& r = world.createObject(name);
        r.AddComponent<Rigidbody>().isKinematic = true;
        record(r, true);
        return r;
    }
    void SetUp() override { box("Road", {0, 0, 0}, {18, 1, 20}, true, "Road"); }
};

TEST_F(CarryingBodyTest, ABoxMovedToAnotherRacerReportsToItsNewCarrier) {
    GameObject& a = racer("A");
    GameObject& b = racer("B");
    BoxCollider& boat = box("Boat", {0, 0, 0}, {1, 2, 1}, true, "Untagged", &a);
    stepOnce();
    EXPECT_EQ(count("A: enter Road"), 1);
    boat.gameObject().setParent(&b);
    log.clear();
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"B: stay Road"}));
}

TEST_F(CarryingBodyTest, ANearerBodyAddedOnTheWayTakesTheContacts) {
    GameObject& a = racer("A");
    GameObject& seat = world.createObject("Seat", &a);
    record(seat, true);
    box("Boat", {0, 0, 0}, {1, 2, 1}, true, "Untagged", &seat);
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"A: enter Road"}));
    seat.AddComponent<Rigidbody>().isKinematic = true;
    log.clear();
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"Seat: stay Road"}));
}

TEST_F(CarryingBodyTest, ABodyDestroyedBeforeTheStepHearsNothingMore) {
    GameObject& a = racer("A");
    box("Boat", {0, 0, 0}, {1, 2, 1}, true, "Untagged", &a);
    auto& killer = a.AddComponent<DestroyInFixedUpdate>();
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"A: enter Road"}));
    killer.target = a.GetComponent<Rigidbody>();
    log.clear();
    stepOnce();  // the body reads as none in the step of the frame it was destroyed
    EXPECT_EQ(log, (std::vector<std::string>{}));
}

TEST_F(CarryingBodyTest, AReparentedCarrierKeepsReportingAfterEveryStep) {
    GameObject& a = racer("A");
    GameObject& b = racer("B");
    GameObject& seat = world.createObject("Seat", &a);
    box("Boat", {0, 0, 0}, {1, 2, 1}, true, "Untagged", &seat);
    stepOnce();
    seat.setParent(&b);  // the box's own parent stays; its grandparent changes
    log.clear();
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"B: stay Road", "B: stay Road"}));
}

}  // namespace
}  // namespace platform::test
