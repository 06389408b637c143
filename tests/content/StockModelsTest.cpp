// The stock models of the forms and effects, and how their moving parts move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/StockModels.h"
#include "platform/scene/ModelLibrary.h"
#include "platform/scene/PartMotion.h"

using platform::FigureAction;
using platform::ModelLibrary;
using platform::PartMotion;
using platform::PartMotions;
using platform::PoseInput;
using platform::Quat;
using platform::Vec3;

namespace {

const char* kForms[] = {"Character", "Car",    "Helicopter", "Boat",   "Bike",
                        "Drill",     "Roller", "QuadBike",   "Glider", "SnowMobile"};

struct Box {
    // Starts inside out, so the first part sets both corners. A model without parts leaves it that
    // way, with a negative size.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

// The model's bounds in its own space, each part's box turned by its angles.
Box boundsOf(const ModelLibrary::Model& m) {
    Box b;
    for (const ModelLibrary::Part& p : m) {
        Vec3 h = platform::MeshRenderer::solidHalfExtents(p.primitive, p.size);
        Quat q = Quat::euler(p.euler);
        // The three half edges of the part's box, turned with it. The reach along a world axis is
        // the sum of their absolute components on that axis: a half edge of 1 along x, turned 90
        // degrees about y, adds 1 to z and nothing to x. For round solids this measures the
        // enclosing box, so the bounds may come out a little large but not too small.
        Vec3 ax = q * Vec3{h.x, 0, 0}, ay = q * Vec3{0, h.y, 0}, az = q * Vec3{0, 0, h.z};
        for (int i = 0; i < 3; ++i) {
            float r = std::fabs(ax[i]) + std::fabs(ay[i]) + std::fabs(az[i]);
            b.lo[i] = std::min(b.lo[i], p.center[i] - r);
            b.hi[i] = std::max(b.hi[i], p.center[i] + r);
        }
    }
    return b;
}

std::map<PartMotion, int> motionsOf(const ModelLibrary::Model& m) {
    std::map<PartMotion, int> out;
    for (const ModelLibrary::Part& p : m) ++out[p.motion];
    return out;
}

const ModelLibrary::Model& stock(const std::string& name) {
    // Defined on every call, because another test may have cleared the shared library. Repeating
    // it is harmless, as models already present are kept.
    content::StockModels::define();
    const ModelLibrary::Model* m = ModelLibrary::find(name);
    EXPECT_NE(m, nullptr) << name;
    // Static so that the reference returned for a missing model stays valid after the call. The
    // failure is already recorded by then, and the caller goes on with no parts.
    static const ModelLibrary::Model kEmpty;
    return m ? *m : kEmpty;
}

TEST(StockModels, EveryFormHasAModelOfItsOwn) {
    std::set<std::string> signatures;
    for (const char* form : kForms) {
        const ModelLibrary::Model& m = stock(form);
        ASSERT_GE(m.size(), 5u) << form;
        Box b = boundsOf(m);
        // The signature joins the part count, the number of parts for each motion, and the width
        // and length in steps of 0.05. A width of 1.23 becomes 24, so smaller differences may
        // vanish. Two forms count as alike only when all of these agree.
        std::string sig = std::to_string(m.size());
        for (const auto& [motion, n] : motionsOf(m))
            sig += "/" + std::to_string(int(motion)) + "x" + std::to_string(n);
        sig += "/" + std::to_string(int((b.hi.x - b.lo.x) * 20)) + "," +
               std::to_string(int((b.hi.z - b.lo.z) * 20));
        // insert() reports false in `second` when the signature is already in the set, meaning
        // that an earlier form had the same one.
        EXPECT_TRUE(signatures.insert(sig).second) << form << " looks like another form: " << sig;
    }
}

struct Footprint {
    const char* form;
    // The forms rest at about -0.5 apart from the glider, whose lowest point is at -0.13.
    float bottom;  // lowest point in the body's space
};

void PrintTo(const Footprint& f, std::ostream* os) {
    *os << f.form;
}

class FormFootprint : public testing::TestWithParam<Footprint> {};

TEST_P(FormFootprint, StandsOnTheBodysBaseAndFitsTheLane) {
    const Footprint& f = GetParam();
    Box b = boundsOf(stock(f.form));
    // Checked in both directions: a model that floats above its expected base fails just like one
    // that sinks below it.
    EXPECT_NEAR(b.lo.y, f.bottom, 0.03f) << f.form;
    EXPECT_LE(b.hi.x - b.lo.x, 2.8f) << f.form;
    EXPECT_LE(b.hi.z - b.lo.z, 2.8f) << f.form;
    // The lower limit catches a model that has collapsed to almost no length, which the upper
    // limits would let through.
    EXPECT_GE(b.hi.z - b.lo.z, 0.3f) << f.form;
    EXPECT_LE(b.hi.y, 1.3f) << f.form;
}

INSTANTIATE_TEST_SUITE_P(Forms, FormFootprint,
                         testing::Values(Footprint{"Character", -0.5f}, Footprint{"Car", -0.5f},
                                         Footprint{"Helicopter", -0.49f}, Footprint{"Boat", -0.5f},
                                         Footprint{"Bike", -0.5f}, Footprint{"Drill", -0.49f},
                                         Footprint{"Roller", -0.5f}, Footprint{"QuadBike", -0.5f},
                                         Footprint{"Glider", -0.13f}, Footprint{"SnowMobile", -0.495f}),
                         [](const testing::TestParamInfo<Footprint>& i) {
                             // Used as part of the test's name, so a form name must consist of
                             // letters, digits and underscores.
                             return std::string(i.param.form);
                         });

struct Moving {
    const char* model;
    PartMotion motion;
    // A minimum, so a model may gain moving parts without a change here.
    int atLeast;
};

TEST(StockModels, MovingPartsAreWhereTheFormsNeedThem) {
    const Moving table[] = {
        {"Car", PartMotion::Wheel, 4},
        {"QuadBike", PartMotion::Wheel, 4},
        {"Bike", PartMotion::Wheel, 2},
        {"Roller", PartMotion::Wheel, 1},
        {"Helicopter", PartMotion::Rotor, 2},
        {"Helicopter", PartMotion::Propeller, 1},
        {"Drill", PartMotion::Drill, 4},
        {"Character", PartMotion::LeftArm, 1},
        {"Character", PartMotion::RightArm, 1},
        {"Character", PartMotion::LeftLeg, 1},
        {"Character", PartMotion::RightLeg, 1},
        {"Character", PartMotion::Head, 1},
        {"SuccessParticle", PartMotion::Fountain, 10},
        {"WindParticle", PartMotion::Stream, 5},
        {"BalloonBurst", PartMotion::Burst, 6},
    };
    // Indexing the map gives 0 for a motion that no part has, so a missing motion fails the
    // comparison instead of crashing.
    for (const Moving& m : table) EXPECT_GE(motionsOf(stock(m.model))[m.motion], m.atLeast) << m.model;
    EXPECT_EQ(motionsOf(stock("Boat")).count(PartMotion::Wheel), 0u);
}

TEST(StockModels, ModelsTheGameDefinedFirstAreKept) {
    // Emptied first, since earlier tests may have left the stock car in the shared library and the
    // one-part car has to be there before define() runs.
    ModelLibrary::clear();
    ModelLibrary::Part only;
    ModelLibrary::define("Car", {only});
    content::StockModels::define();
    // One part means that the car defined above survived, while the models not defined beforehand
    // were filled in around it.
    EXPECT_EQ(ModelLibrary::find("Car")->size(), 1u);
    EXPECT_NE(ModelLibrary::find("Boat"), nullptr);
    for (const std::string& n : content::StockModels::names()) EXPECT_NE(ModelLibrary::find(n), nullptr) << n;
    // Clears the one-part car and restores the stock models; otherwise later tests would measure
    // the wrong car.
    ModelLibrary::clear();
    content::StockModels::define();
    EXPECT_GT(ModelLibrary::find("Car")->size(), 1u);
}

TEST(PartMotions, AnimatorStatesPickTheFiguresAction) {
    // Upper and lower case make no difference, and a "Cash_" in front does not change the action.
    // A state with no action of its own, such as "Wave", falls back to Idle.
    const std::pair<const char*, FigureAction> table[] = {
        {"Run", FigureAction::Run},        {"Cash_Run", FigureAction::Run}, {"RUN", FigureAction::Run},
        {"Climb", FigureAction::Climb},    {"Fall", FigureAction::Fall},    {"Idle", FigureAction::Idle},
        {"Cash_idle", FigureAction::Idle}, {"", FigureAction::Idle},        {"Wave", FigureAction::Idle},
    };
    for (const auto& [state, action] : table) EXPECT_EQ(PartMotions::figureAction(state), action) << state;
}

// In degrees, and at most 180, so it tells how far apart two poses are but not in which direction
// or after how many turns.
float angleBetween(Quat a, Quat b) {
    return Quat::angle(a, b);
}

TEST(PartMotions, WheelsFollowTheGroundAndRotorsTheClock) {
    const Vec3 size{0.5f, 0.2f, 0.5f};  // a wheel of radius 0.25
    PoseInput at0, at1, later;
    // Rolled angle is distance over radius: 0.25 / 0.25 = 1 radian, or about 57.3 degrees, which
    // is the value expected below.
    at1.travelled = 0.25f;  // one radian of rolling
    later.time = 5;
    EXPECT_NEAR(angleBetween(PartMotions::pose(PartMotion::Wheel, {}, size, at0).rotation,
                             PartMotions::pose(PartMotion::Wheel, {}, size, at1).rotation),
                57.3f, 0.5f);
    EXPECT_NEAR(angleBetween(PartMotions::pose(PartMotion::Wheel, {}, size, at0).rotation,
                             PartMotions::pose(PartMotion::Wheel, {}, size, later).rotation),
                0, 1e-3f);  // time alone does not roll a wheel

    PoseInput t1, t2;
    t1.time = 10.0;
    // The two moments are 0.05 seconds apart, so a turn of more than 30 degrees means at least 600
    // degrees a second.
    t2.time = 10.05;
    EXPECT_GT(angleBetween(PartMotions::pose(PartMotion::Rotor, {}, size, t1).rotation,
                           PartMotions::pose(PartMotion::Rotor, {}, size, t2).rotation),
              30);
    EXPECT_NEAR(angleBetween(PartMotions::pose(PartMotion::Rotor, {}, size, t1).rotation,
                             PartMotions::pose(PartMotion::Rotor, {}, size, t1).rotation),
                0, 1e-4f);  // a stopped clock stops the rotor
}

TEST(PartMotions, ABurstFadesAndIsGoneAfterItsLife) {
    PoseInput in;
    // Both start outside the possible range, so the first sample passes the strict comparisons and
    // each later one is held against the sample before it.
    float lastAlpha = 2, lastReach = -1;
    for (float s : {0.0f, 0.2f, 0.4f, 0.6f}) {
        in.shownFor = s;
        platform::PartPose p = PartMotions::pose(PartMotion::Burst, {0.3f, 0.2f, 0}, {0.1f, 0.1f, 0.1f}, in);
        EXPECT_LT(p.alpha, lastAlpha);
        EXPECT_GT(p.offset.length(), lastReach);
        lastAlpha = p.alpha;
        lastReach = p.offset.length();
    }
    in.shownFor = PartMotions::kBurstLife;
    // At the end of its life the scale is exactly 0, so nothing of the part is left to draw even
    // if it stays in the model.
    EXPECT_EQ(PartMotions::pose(PartMotion::Burst, {0.3f, 0.2f, 0}, {0.1f, 0.1f, 0.1f}, in).scale, 0);
}

// The runner's limbs as the chase camera sees them: how far each limb's far end travels over
// a second of the action (its rest end turned about its pivot), and where the arms are.
struct LimbTravel {
    FigureAction action;
    // The animator state handed to the pose; it also names the test.
    const char* state;
    float legTravel;  // at least, in units, over a second
    float armTravel;
    // Measured upward from the shoulder, so a negative value is below it: -0.3 for running asks
    // the hand to rise to within 0.3 of shoulder height, and 0.4 for climbing asks for 0.4 above
    // it.
    float armAbovePivot;  // the highest an arm's far end gets above its shoulder, at least
};

void PrintTo(const LimbTravel& l, std::ostream* os) {
    *os << l.state;
}

class RunnerLimbs : public testing::TestWithParam<LimbTravel> {};

TEST_P(RunnerLimbs, SwingWideEnoughToReadFromBehind) {
    const LimbTravel& c = GetParam();
    const ModelLibrary::Model& m = stock("Character");
    auto farEnd = [](const ModelLibrary::Part& p, const platform::PartPose& pose) {
        // The centre lies midway between the two ends, so going the same distance again from the
        // pivot reaches the far end. With the pivot at y = 1 and the centre at 0.7, that end is at
        // 0.4.
        Vec3 end = p.center + (p.center - p.pivot);  // the end away from the pivot
        // Moved to the pivot before turning and back afterwards, so the limb swings about its
        // joint and not about the model's origin.
        return pose.rotation * (end - p.pivot) + p.pivot + pose.offset;
    };
    std::map<PartMotion, float> travel, highest;
    for (const ModelLibrary::Part& p : m) {
        // The torso and the head are excluded by name because isLimb() alone does not leave them
        // out, and this test measures arms and legs.
        if (!PartMotions::isLimb(p.motion) || p.motion == PartMotion::Torso || p.motion == PartMotion::Head)
            continue;
        PoseInput in;
        in.state = c.state;
        Vec3 last = farEnd(p, PartMotions::pose(p.motion, p.center, p.size, in));
        // A new map entry would start at 0, and a hand that stays below the shoulder could not
        // lower it. Starting far down lets a negative height come through.
        highest[p.motion] = -1e9f;
        for (int i = 1; i <= 60; ++i) {
            // Sixty steps cover one second. The path is the sum of the short straight moves
            // between them, so a limb that swings out and back counts both ways, where comparing
            // just the first and last pose could give nothing.
            in.stateTime = static_cast<float>(i) / 60;
            Vec3 now = farEnd(p, PartMotions::pose(p.motion, p.center, p.size, in));
            travel[p.motion] += (now - last).length();
            highest[p.motion] = std::max(highest[p.motion], now.y - p.pivot.y);
            last = now;
        }
    }
    // Each leg has to pass by itself, so a stiff one is not hidden by the other's swing. The arms
    // are treated the same way.
    for (PartMotion leg : {PartMotion::LeftLeg, PartMotion::RightLeg})
        EXPECT_GE(travel[leg], c.legTravel) << c.state;
    for (PartMotion arm : {PartMotion::LeftArm, PartMotion::RightArm}) {
        EXPECT_GE(travel[arm], c.armTravel) << c.state;
        EXPECT_GE(highest[arm], c.armAbovePivot) << c.state;
    }
}

// Running: long strides and pumping arms that swing up near the horizontal; climbing: hand
// over hand, each hand reaching above the head; falling: arms flung out above the shoulders,
// legs kicking.
INSTANTIATE_TEST_SUITE_P(Actions, RunnerLimbs,
                         testing::Values(LimbTravel{FigureAction::Run, "Run", 4.0f, 3.8f, -0.3f},
                                         LimbTravel{FigureAction::Climb, "Climb", 1.2f, 1.8f, 0.4f},
                                         LimbTravel{FigureAction::Fall, "Fall", 3.0f, 3.5f, 0.3f}),
                         [](const testing::TestParamInfo<LimbTravel>& i) {
                             return std::string(i.param.state);
                         });

}  // namespace
