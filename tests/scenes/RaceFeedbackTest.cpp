// What the player is shown and told beyond the rules: the stall hint chooses the form that
// crosses what stopped the racer (by the terrain x form sheet), shakes the stalled form's
// button and pulses the right one; a switch pops the new body and bursts a puff; "GO" and
// "FINISH" show at the start and the finish. None of it changes the race.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/CourseData.h"
#include "content/CourseLayout.h"
#include "content/TerrainCatalogue.h"
#include "content/TerrainMatrix.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GamePlayScene.h"
#include "scenes/StallHint.h"
#include "scenes/SwitchFeedback.h"
#include "support/FreshSave.h"

using content::Terrain;
using game::Form;
using scenes::StallHint;

namespace {

std::vector<Form> allForms() {
    std::vector<Form> all;
    for (const game::FormInfo& f : game::kForms) all.push_back(f.form);
    return all;
}

// A course of road, one segment of the kind, road and the finish, the kind's size in its range.
content::CourseLayout oneTerrain(Terrain t) {
    const content::TerrainKind& k = content::terrainKind(t);
    content::Segment seg{t, k.hasLength ? std::max(8.0f, k.size.min) : 0, 0};
    if (k.hasHeight) seg.height = k.size.min;
    if (k.hasHeight && !k.hasLength) seg.length = 0;
    return content::layoutCourse(
        {0, {{Terrain::Road, 30, 0}, seg, {Terrain::Road, 30, 0}, {Terrain::Finish, 0, 0}}});
}

// The best an offered form other than `stalled` does across the terrain, by the sheet.
float bestSpeed(Terrain t, Form stalled, const std::vector<Form>& offered) {
    float best = 0;
    for (Form f : offered)
        if (f != stalled && content::crossing(t, f).crosses)
            best = std::max(best, content::crossing(t, f).speed);
    return best;
}

// Every form that stalls on a terrain kind (a "–" of the sheet), standing at the kind's edge:
// the hint is an offered form that crosses the kind, and the quickest across it.
TEST(StallHintChoice, AtAnEdgeTheFormThatCrossesTheTerrainAheadForEveryStalledFormOfTheSheet) {
    const std::vector<Form> offered = allForms();
    int cases = 0;
    for (Terrain t : content::allTerrains()) {
        if (t == Terrain::Road || t == Terrain::Finish) continue;
        const content::CourseLayout layout = oneTerrain(t);
        const content::PlacedSegment& seg = layout.segments[1];
        ASSERT_EQ(seg.segment.terrain, t);
        for (Form stalled : offered) {
            if (content::crossing(t, stalled).crosses) continue;
            SCOPED_TRACE(std::string(content::terrainName(t)) + " stalls the " +
                         game::formInfo(stalled).name);
            // Stopped with its front just short of the terrain (the origin 1.5 before it).
            std::optional<Form> hint = StallHint::hintFor(layout, seg.z0 - 1.5f, stalled, offered);
            ASSERT_TRUE(hint);
            EXPECT_NE(*hint, stalled);
            EXPECT_TRUE(content::crossing(t, *hint).crosses);
            EXPECT_EQ(content::crossing(t, *hint).speed, bestSpeed(t, stalled, offered));
            ++cases;
        }
    }
    EXPECT_GE(cases, 50);  // most cells of the sheet are stalls
}

struct HintCase {
    const char* what;
    Terrain terrain;
    Form stalled;
    std::vector<Form> offered;
    float fromStart;  // where the body's origin stands, from the terrain's start
    std::optional<Form> expected;
};
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.what;
}

class StallHintCases : public testing::TestWithParam<HintCase> {};

TEST_P(StallHintCases, PicksThisForm) {
    const HintCase& c = GetParam();
    const content::CourseLayout layout = oneTerrain(c.terrain);
    const content::PlacedSegment& seg = layout.segments[1];
    EXPECT_EQ(StallHint::hintFor(layout, seg.z0 + c.fromStart, c.stalled, c.offered), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, StallHintCases,
    testing::Values(
        HintCase{"a car at the foot of a climb: the runner",
                 Terrain::Climb,
                 Form::Car,
                 {Form::Character, Form::Car},
                 -1.5f,
                 Form::Character},
        HintCase{"a runner at a helicopter wall: the helicopter",
                 Terrain::HeliWall,
                 Form::Character,
                 {Form::Helicopter, Form::Car, Form::Boat},
                 -1.5f,
                 Form::Helicopter},
        HintCase{"a helicopter 11 before its wall waits on the road: a road form",
                 Terrain::HeliWall,
                 Form::Helicopter,
                 {Form::Helicopter, Form::Car, Form::Boat},
                 -11,
                 Form::Car},
        HintCase{"a boat on the road at the water's edge: the runner, who goes on (the drill ties at 2 "
                 "but stops where the water ends)",
                 Terrain::Water,
                 Form::Boat,
                 {Form::Character, Form::Drill, Form::Boat},
                 -1.5f,
                 Form::Character},
        HintCase{"a boat at the far edge of the water: the car, quickest on the road after",
                 Terrain::Water,
                 Form::Boat,
                 {Form::Character, Form::Car, Form::Boat},
                 8 - 1.5f,
                 Form::Car},
        HintCase{"a car before a glide gap with only road forms on offer: nothing helps",
                 Terrain::GlideGap,
                 Form::Car,
                 {Form::Car, Form::Bike},
                 -1.5f,
                 std::nullopt},
        HintCase{"a runner before snow: the snowmobile is switched in on it, the bike crosses",
                 Terrain::Snow,
                 Form::Boat,
                 {Form::Boat, Form::Bike, Form::SnowMobile},
                 -1.5f,
                 Form::SnowMobile},
        HintCase{"the stalled form itself is never the hint",
                 Terrain::Stairs,
                 Form::Car,
                 {Form::Car},
                 -1.5f,
                 std::nullopt}));

// The real scene on a course of its own: a road, a climb wall, a road and the finish; level
// index 0 offers the runner and the car.
struct FeedbackRace : testing::Test {
    testing_support::FreshSave save;  // outlives the world
    content::CourseFile courses;
    platform::World world;

    void SetUp() override {
        courses.levels = {{0,
                           {{Terrain::Road, 14, 0},
                            {Terrain::Climb, 0, 2},
                            {Terrain::Road, 12, 0},
                            {Terrain::Finish, 0, 0}}}};
        scenes::GamePlayScene::registerWith(world, courses);
        world.loadScene(scenes::GamePlayScene::kName);
        world.runFrames(1);
        ASSERT_TRUE(game::GameManager::Instance);
    }
    game::GameManager& gm() { return *game::GameManager::Instance; }
    StallHint& hint() { return *world.findObjectOfType<StallHint>(); }
    void press(const game::ObjectRef& button) {
        world.system<platform::UiSystem>().queuePress(*button->GetComponent<platform::Button>());
    }
    void startRace() {
        press(gm().TapPlay);
        world.runFor(2.7);
        ASSERT_TRUE(gm().raceBegan());
    }
};

TEST_F(FeedbackRace, ACarStalledAtAClimbShakesItsButtonThenPulsesTheRunners) {
    startRace();
    world.runFor(0.5);
    EXPECT_EQ(hint().hintsShown(), 0) << "no hint while the racer runs";
    press(gm().CarButton);
    bool carShook = false;
    double stoodFor = 0;
    for (int i = 0; i < 600 && !hint().pulsing(); ++i) {
        world.runFrames(1);
        carShook = carShook || gm().CarButton->transform().localEulerAngles().z != 0;
    }
    ASSERT_EQ(hint().pulsing(), gm().Character1Button.get()) << "the runner climbs";
    EXPECT_TRUE(carShook) << "the car's button shakes as the car stalls";
    EXPECT_EQ(hint().hintsShown(), 1);
    EXPECT_EQ(gm().CarSound->volume, StallHint::kStalledVolume) << "the stalled engine goes quiet";
    // The pulse grows the button and tints it; the shake is over.
    world.runFor(0.2);
    EXPECT_GT(gm().Character1Button->transform().localScale().x, 1.05f);
    EXPECT_EQ(gm().CarButton->transform().localEulerAngles().z, 0);
    (void)stoodFor;

    // The right press: the runner climbs, the pulse stops and the button is as it was.
    const platform::Color before = gm().CarButton->GetComponent<platform::Image>()->color;
    press(gm().Character1Button);
    world.runFor(0.3);
    EXPECT_EQ(hint().pulsing(), nullptr);
    EXPECT_EQ(gm().Character1Button->transform().localScale(), (platform::Vec3{1, 1, 1}));
    EXPECT_EQ(gm().Character1Button->GetComponent<platform::Image>()->color, before);
    EXPECT_EQ(hint().hintsShown(), 1);
    EXPECT_EQ(gm().CarSound->volume, 1) << "its volume is back for the next time";
}

TEST_F(FeedbackRace, ASwitchPopsTheNewBodyAndBurstsAPuffWithoutTouchingItsTransform) {
    startRace();
    world.runFor(0.3);
    auto* switching = world.findObjectOfType<scenes::SwitchFeedback>();
    ASSERT_TRUE(switching);
    press(gm().CarButton);
    world.runFrames(2);
    EXPECT_EQ(switching->switchesSeen(), 1);
    auto* car = gm().Car->GetComponent<platform::MeshRenderer>();
    EXPECT_LT(car->drawScale, 1);
    EXPECT_EQ(gm().Car->transform().localScale(), (platform::Vec3{1, 1, 1}));
    platform::GameObject* puff = world.findByName("SwitchPuff");
    ASSERT_TRUE(puff) << "the puff is up";
    world.runFor(scenes::SwitchFeedback::kPuffTime);
    EXPECT_EQ(car->drawScale, 1);
    EXPECT_FALSE(puff->activeSelf());
    EXPECT_EQ(scenes::SwitchFeedback::popScale(0), 0.6f);
    EXPECT_GT(scenes::SwitchFeedback::popScale(0.2f), 1) << "it overshoots";
    EXPECT_EQ(scenes::SwitchFeedback::popScale(scenes::SwitchFeedback::kPopTime), 1);
}

TEST_F(FeedbackRace, GoShowsAsTheRunStartsAndFinishFromTheLineToTheStandings) {
    platform::GameObject* go = gm().ShapeGP->findDescendant("GoBanner");
    platform::GameObject* finish = gm().ShapeGP->findDescendant("FinishBanner");
    ASSERT_TRUE(go && finish);
    EXPECT_FALSE(go->activeSelf());
    startRace();
    EXPECT_TRUE(go->activeSelf());
    world.runFor(1.3);
    EXPECT_FALSE(go->activeSelf());
    // Runner, then the car once it has climbed: on to the finish.
    for (int i = 0; i < 60 * 30 && !gm().levelFinished(); ++i) {
        world.runFrames(1);
        if (hint().pulsing()) {
            const game::ObjectRef& b =
                hint().pulsing() == gm().Character1Button.get() ? gm().Character1Button : gm().CarButton;
            press(b);
        }
    }
    ASSERT_TRUE(gm().levelFinished());
    world.runFrames(1);
    EXPECT_TRUE(finish->activeSelf());
    world.runFor(3.1);
    EXPECT_TRUE(gm().RankPanel->activeSelf());
    EXPECT_FALSE(finish->activeSelf());
}

}  // namespace

namespace {

// The on-screen pause buttons of the race and the hub only ask the window to pause: headless
// the request is left untaken and the race runs on.
TEST_F(FeedbackRace, ThePauseButtonsAskTheWindowToPause) {
    startRace();
    auto& ui = world.system<platform::UiSystem>();
    EXPECT_FALSE(ui.takePauseRequest());
    platform::GameObject* pause = gm().ShapeGP->findDescendant("PauseButton");
    ASSERT_TRUE(pause);
    world.system<platform::UiSystem>().queuePress(*pause->GetComponent<platform::Button>());
    const double before = world.time().time;
    world.runFrames(2);
    EXPECT_GT(world.time().time, before) << "the game itself does not pause";
    EXPECT_TRUE(ui.takePauseRequest());
    EXPECT_FALSE(ui.takePauseRequest()) << "taken once";
    platform::GameObject* hubPause = gm().CashGP->findDescendant("PauseButton");
    ASSERT_TRUE(hubPause);
    ASSERT_EQ(hubPause->GetComponent<platform::Button>()->listeners().size(), 1u);
    EXPECT_EQ(hubPause->GetComponent<platform::Button>()->listeners()[0].name, "Pause");
}

}  // namespace
