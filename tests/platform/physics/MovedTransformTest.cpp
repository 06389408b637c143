// The physics step checks only the colliders whose transforms reported a change. A still
// trigger "Gate" is brought onto a parked kinematic racer through each way a transform (or a
// collider's own fields) can change; the racer must get its enter on the next step and its
// stay on the one after, exactly as when every collider was scanned.
#include <functional>
#include <ostream>

#include "PhysicsFixture.h"

namespace platform::test {
namespace {

// Base (0, 0, 0) -> Holder (0, 0, 0) -> Gate at `gateAt`; Dock, a spare root at z = -10.
struct Scene {
    GameObject* base;
    GameObject* holder;
    GameObject* dock;
    BoxCollider* gate;
};

struct MoveCase {
    const char* name;
    Vec3 gateAt;      // the gate's local position under Holder
    Vec3 gateCenter;  // the collider's centre in the gate's space
    std::function<void(Scene&)> move;
};

const MoveCase kMoves[] = {
    {.name = "LocalPosition",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move = [](Scene& s) { s.gate->transform().setLocalPosition({}); }},
    {.name = "WorldPosition",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move = [](Scene& s) { s.gate->transform().setPosition({}); }},
    {.name = "Translate",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.gate->transform().translate({0, 0, -10});
         }},
    // A centre 10 ahead of an object at x = 10: turning it by 270° about y swings it to 0.
    {.name = "LocalRotation",
     .gateAt = {10, 0, 0},
     .gateCenter = {0, 0, 10},
     .move =
         [](Scene& s) {
             s.gate->transform().setLocalEulerAngles({0, 270, 0});
         }},
    {.name = "WorldRotation",
     .gateAt = {10, 0, 0},
     .gateCenter = {0, 0, 10},
     .move =
         [](Scene& s) {
             s.gate->transform().setRotation(Quat::euler({0, 270, 0}));
         }},
    {.name = "Scale",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.gate->transform().setLocalScale({1, 1, 30});
         }},
    {.name = "CopyLocal",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move = [](Scene& s) { s.gate->transform().copyLocal(s.holder->transform()); }},
    {.name = "NewParent",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move = [](Scene& s) { s.gate->gameObject().setParent(s.dock, false); }},
    // Kept in place under Dock (20 ahead of it), then carried by Dock's move.
    {.name = "NewParentMoves",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.gate->gameObject().setParent(s.dock, true);
             s.dock->transform().setPosition({0, 0, -20});
         }},
    {.name = "ParentMoves",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.holder->transform().setPosition({0, 0, -10});
         }},
    {.name = "GrandparentMoves",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.base->transform().setLocalPosition({0, 0, -10});
         }},
    {.name = "MovedWhileHidden",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.gate->gameObject().SetActive(false);
             s.gate->transform().setPosition({});
             s.gate->gameObject().SetActive(true);
         }},
    {.name = "ParentMovedWhileHidden",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.holder->SetActive(false);
             s.holder->transform().setPosition({0, 0, -10});
             s.holder->SetActive(true);
         }},
    {.name = "MovedWhileDisabled",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.gate->setEnabled(false);
             s.gate->transform().setPosition({});
             s.gate->setEnabled(true);
         }},
    {.name = "FieldsEdited",
     .gateAt = {0, 0, 10},
     .gateCenter = {},
     .move =
         [](Scene& s) {
             s.gate->center = {0, 0, -10};
             s.gate->fieldsChanged();
         }},
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MovedTransformTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {
  protected:
    Scene build(const MoveCase& c) {
        GameObject& racer = world.createObject("Racer");
        racer.AddComponent<Rigidbody>().isKinematic = true;
        racer.AddComponent<BoxCollider>();
        record(racer);
        Scene s;
        s.base = &world.createObject("Base");
        s.holder = &world.createObject("Holder", s.base);
        s.dock = &world.createObject("Dock");
        s.dock->transform().setPosition({0, 0, -10});
        s.gate = &box("Gate", c.gateAt, {1, 1, 1}, true, "Untagged", s.holder);
        s.gate->center = c.gateCenter;
        return s;
    }
};

TEST_P(MovedTransformTest, AStillColliderMovedAnyWayMeetsTheRacerOnTheNextStep) {
    Scene s = build(GetParam());
    // Long enough for any mover bookkeeping to settle: the gate is just part of the course.
    steps(60);
    ASSERT_TRUE(log.empty()) << log.front();
    GetParam().move(s);
    stepOnce();
    EXPECT_EQ(log, std::vector<std::string>{"enter Gate"});
    stepOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Gate", "stay Gate"}));
}

INSTANTIATE_TEST_SUITE_P(Paths, MovedTransformTest, ::testing::ValuesIn(kMoves),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MovedTransformTest, AMovedObjectThatIsDestroyedLeavesNothingBehind) {
    Scene s = build(kMoves[0]);
    steps(2);
    // Moved and destroyed within a frame without a physics step: the listed transform goes
    // with its object, and the next steps must not read it.
    s.gate->transform().setPosition({});
    world.destroy(*s.holder);
    world.step(0.001f);
    steps(2);
    EXPECT_TRUE(log.empty());
}

#ifndef NDEBUG
TEST_F(MovedTransformTest, EditingFieldsWithoutReportingIsCaught) {
    Scene s = build(kMoves[0]);
    steps(2);
    auto editUnreported = [&] {
        s.gate->size = {1, 1, 40};
        stepOnce();
    };
    EXPECT_DEATH(editUnreported(), "without reporting");
}
#endif

}  // namespace
}  // namespace platform::test
