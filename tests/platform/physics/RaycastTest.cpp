// Ray casts: closest hit, triggers, origins inside boxes, the length limit, colliders that do
// not count, ties, turned boxes.
#include <limits>

#include "PhysicsFixture.h"

namespace platform::test {
namespace {

// What is done to a box after it is built and before the ray is cast. No step runs in between, so
// each of these has to count at once.
enum class Mod { None, Disabled, Hidden, Destroyed };

// `pos` is the centre and `size` the full extent: a box 1 deep at z = 5.5 has its near face at z =
// 5, which is where most expected distances come from.
struct BoxSpec {
    const char* name;
    Vec3 pos;
    Vec3 size;
    bool trigger = false;
    Mod mod = Mod::None;
    float yaw = 0;  // degrees about y
};

struct RayCase {
    const char* label;
    std::vector<BoxSpec> boxes;
    Vec3 origin;
    Vec3 direction;
    float length;
    const char* expected;  // object name, or nullptr for no hit
    // Measured in world units along the normalized direction, whatever the length of `direction`.
    // Not read when `expected` is null.
    float distance = 0;
};

// GoogleTest finds this by its name and argument types and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.label;
}

// Boxes are created in the order listed, which the rows on creation order and ties depend on. The
// turned box has a half diagonal of 1.41421356, so its corner lies that much nearer than its
// centre at z = 5, and a ray at x = 1.5 passes just outside it.
const std::vector<RayCase> kCases = {
    {"hits a solid", {{"Wall", {0, 0, 5.5f}, {1, 1, 1}}}, {0, 0, 0}, {0, 0, 1}, 10, "Wall", 5},
    {"hits a trigger",
     {{"Marker", {0, 0, 3}, {18, 4, 0.5f}, true}},
     {0, 0, 0},
     {0, 0, 1},
     10,
     "Marker",
     2.75f},
    {"skips the box around the origin",
     {{"Around", {0, 0, 0}, {2, 2, 2}}, {"Wall", {0, 0, 5.5f}, {1, 1, 1}}},
     {0, 0, 0},
     {0, 0, 1},
     10,
     "Wall",
     5},
    {"origin inside, nothing beyond", {{"Around", {0, 0, 0}, {2, 2, 2}}}, {0, 0, 0}, {0, 0, 1}, 10, nullptr},
    {"hit at exactly the length", {{"Wall", {0, 0, 5.5f}, {1, 1, 1}}}, {0, 0, 0}, {0, 0, 1}, 5, "Wall", 5},
    {"just beyond the length", {{"Wall", {0, 0, 5.5f}, {1, 1, 1}}}, {0, 0, 0}, {0, 0, 1}, 4.999f, nullptr},
    {"disabled collider is not hit",
     {{"Near", {0, 0, 3.5f}, {1, 1, 1}, false, Mod::Disabled}, {"Far", {0, 0, 8.5f}, {1, 1, 1}}},
     {0, 0, 0},
     {0, 0, 1},
     20,
     "Far",
     8},
    {"hidden object is not hit",
     {{"Near", {0, 0, 3.5f}, {1, 1, 1}, false, Mod::Hidden}, {"Far", {0, 0, 8.5f}, {1, 1, 1}}},
     {0, 0, 0},
     {0, 0, 1},
     20,
     "Far",
     8},
    {"destroyed object is not hit in the same frame",
     {{"Near", {0, 0, 3.5f}, {1, 1, 1}, false, Mod::Destroyed}, {"Far", {0, 0, 8.5f}, {1, 1, 1}}},
     {0, 0, 0},
     {0, 0, 1},
     20,
     "Far",
     8},
    {"two boxes in line: the closer wins, whatever the creation order",
     {{"Far", {0, 0, 8.5f}, {1, 1, 1}}, {"Near", {0, 0, 3.5f}, {1, 1, 1}}},
     {0, 0, 0},
     {0, 0, 1},
     20,
     "Near",
     3},
    {"equal distances: the first created wins",
     {{"First", {0, 0, 5.5f}, {1, 1, 1}, true}, {"Second", {0, 0, 5.5f}, {4, 4, 1}}},
     {0, 0, 0},
     {0, 0, 1},
     20,
     "First",
     5},
    {"downward probe one above the road",
     {{"Road", {0, -0.5f, 0}, {18, 1, 40}}},
     {0, 1, 3},
     {0, -1, 0},
     3,
     "Road",
     1},
    {"backwards along z", {{"Wall", {0, 0, -5.5f}, {1, 1, 1}}}, {0, 0, 0}, {0, 0, -1}, 10, "Wall", 5},
    {"box behind the origin", {{"Wall", {0, 0, -5.5f}, {1, 1, 1}}}, {0, 0, 0}, {0, 0, 1}, 10, nullptr},
    {"turned box is hit on its corner",
     {{"Turned", {0, 0, 5}, {2, 2, 2}, false, Mod::None, 45}},
     {0, 0, 0},
     {0, 0, 1},
     10,
     "Turned",
     5 - 1.41421356f},
    {"turned box missed beside its corner",
     {{"Turned", {0, 0, 5}, {2, 2, 2}, false, Mod::None, 45}},
     {1.5f, 0, 0},
     {0, 0, 1},
     10,
     nullptr},
    {"direction need not be unit", {{"Wall", {0, 0, 5.5f}, {1, 1, 1}}}, {0, 0, 0}, {0, 0, 7}, 10, "Wall", 5},
    {"zero direction hits nothing", {{"Wall", {0, 0, 0.6f}, {1, 1, 1}}}, {0, 0, 0}, {0, 0, 0}, 10, nullptr},
    {"infinite length",
     {{"Wall", {0, 0, 900.5f}, {1, 1, 1}}},
     {0, 0, 0},
     {0, 0, 1},
     std::numeric_limits<float>::infinity(),
     "Wall",
     900},
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Each case is cast twice, through Raycast and through raycastBruteForce. The two must agree with
// each other exactly, and then with the table, so a wrong row and a disagreement between the
// searches show up as different failures.
TEST_P(RaycastTest, FindsTheClosestCountingCollider) {
    const RayCase& c = GetParam();
    for (const BoxSpec& b : c.boxes) {
        BoxCollider& col = box(b.name, b.pos, b.size, b.trigger);
        // Turned after it is placed; as the box is centred on its object, it turns on the spot and
        // its centre stays at `pos`.
        if (b.yaw != 0) col.transform().setRotation(Quat::euler(0, b.yaw, 0));
        if (b.mod == Mod::Disabled) col.setEnabled(false);
        if (b.mod == Mod::Hidden) col.gameObject().SetActive(false);
        if (b.mod == Mod::Destroyed) world.destroy(col.gameObject());
    }
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, hit, c.length);
    RaycastHit brute;
    bool bruteFound = physics().raycastBruteForce(c.origin, c.direction, brute, c.length);
    // Let a deferred destroy finish inside a frame (the world's teardown does not expect one
    // still queued).
    steps(1);
    EXPECT_EQ(found, bruteFound);
    // Compares the collider itself, not just its distance, so a tie that the two searches settle
    // differently is noticed.
    EXPECT_EQ(hit.collider, brute.collider);
    // A miss has to leave the hit empty, with a null collider and an empty tag. The return is
    // needed because the checks further down read through hit.gameObject.
    if (!c.expected) {
        EXPECT_FALSE(found) << "hit " << hit.tag() << " " << (hit.gameObject ? hit.gameObject->name : "");
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_EQ(hit.tag(), "");
        return;
    }
    // Stops here on a miss, before hit.gameObject is dereferenced.
    ASSERT_TRUE(found);
    // Exact between the two searches, but within a tolerance against the table, whose values for
    // turned boxes are rounded.
    EXPECT_EQ(brute.distance, hit.distance);
    EXPECT_EQ(hit.gameObject->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    // Normalized first because a row may give a longer direction: with {0, 0, 7} and distance 5
    // the point is z = 5, not 35.
    Vec3 expectedPoint = c.origin + c.direction.normalized() * hit.distance;
    EXPECT_EQ(hit.point, expectedPoint);
    EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastTest, ::testing::ValuesIn(kCases), [](const auto& testInfo) {
    std::string n;
    // GoogleTest allows only letters, digits and underscores in these names, so "hits a solid"
    // becomes "hits_a_solid". Labels must still differ after the replacement, since duplicate
    // names are rejected.
    for (char ch : std::string(testInfo.param.label)) n += std::isalnum(ch) ? ch : '_';
    return n;
});

// For sequences in which the scene changes between queries, which a single row of the table cannot
// express.
class RaycastLiveTest : public PhysicsTest {};

TEST_F(RaycastLiveTest, ReportsTheHitObjectsTag) {
    // The name and the tag differ on purpose, so returning the name would fail. The top face is at
    // y = 0, 1 below the probe.
    box("Piece", {0, -0.5f, 0}, {18, 1, 10}, true, "Water");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec3::down(), hit, 5));
    EXPECT_EQ(hit.tag(), "Water");
    EXPECT_FLOAT_EQ(hit.distance, 1);
}

// No step runs anywhere in here: hiding, moving, showing and disabling must each reach the very
// next query. The wall comes back at z = 3.5, so its near face is at 3 and not at the old 5.
TEST_F(RaycastLiveTest, SeesCollidersShownOrEnabledAgainAtOnce) {
    BoxCollider& wall = box("Wall", {0, 0, 5.5f}, {1, 1, 1});
    wall.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward(), 10));
    wall.transform().setPosition({0, 0, 3.5f});  // moved while hidden
    wall.gameObject().SetActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 10));
    EXPECT_FLOAT_EQ(hit.distance, 3);
    wall.setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward(), 10));
}

TEST_F(RaycastLiveTest, FollowsACollidersFieldsAndItsBodysMoves) {
    // Fields set after the collider was created are read before the next query.
    BoxCollider& wall = box("Wall", {0, 0, 10}, {1, 1, 1});
    // The near face moves from 9.5 to 10 - 4 / 2 = 8.
    wall.size = {1, 1, 4};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 20));
    EXPECT_FLOAT_EQ(hit.distance, 8);

    // A collider under a rigid body is current in every query, even mid-frame.
    GameObject& racer = world.createObject("Racer");
    auto& body = racer.AddComponent<Rigidbody>();
    body.isKinematic = true;
    // box() sets a world position, so under a racer at the origin this child keeps a local z of
    // 30. Moving the racer to -25 brings it to 5 with its near face at 4.5, in front of the wall
    // at 8.
    box("Body", {0, 0, 30}, {1, 2, 1}, false, "Untagged", &racer);
    steps(1);
    racer.transform().setPosition({0, 0, -25});  // body now at z = 5
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 20));
    EXPECT_EQ(hit.gameObject->name, "Body");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

TEST_F(RaycastLiveTest, SeesAStillColliderMovedByGameCodeFromTheNextStep) {
    BoxCollider& wall = box("Wall", {0, 0, 100}, {1, 1, 1});
    // Lets the wall go through a step as a still collider, out of the ray's reach, before it is
    // moved.
    steps(1);
    wall.transform().setPosition({0, 0, 5.5f});
    // This wall has no rigid body, so its first move is looked for only after a step, unlike the
    // racer's box above.
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 10));
    EXPECT_FLOAT_EQ(hit.distance, 5);
    // Seen to move once, it is checked at every query from then on.
    wall.transform().setPosition({0, 0, 2.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 10));
    EXPECT_FLOAT_EQ(hit.distance, 2);
}

}  // namespace
}  // namespace platform::test
