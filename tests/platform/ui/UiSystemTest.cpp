// UI input in the input step: pointer taps reach the topmost pressable button, skipping
// hidden, disabled and non-interactable ones; presses, keys and the joystick.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiScene.h"
#include "platform/ui/UiSystem.h"

using platform::Button;
using platform::GameObject;
using platform::UiSystem;
using platform::Vec2;

namespace {

// Back (400 × 400) and Front (200 × 200) both centred at (540, 960), Front drawn later;
// Side at (200, 300) inside a Panel.
struct ButtonsScene : uitest::UiScene {
    // Filled by the binding of each button made through button(), in the order the presses are
    // delivered.
    std::vector<std::string> pressed;
    GameObject& back = button("Back", {540, 960}, {400, 400});
    GameObject& front = button("Front", {540, 960}, {200, 200});
    // Declared before side, which takes it as parent. It has no rect of its own, so side's
    // position still counts in canvas space.
    GameObject& panel = canvas.createChild("Panel");
    GameObject& side = button("Side", {200, 300}, {100, 100}, &panel);

    GameObject& button(const std::string& name, Vec2 c, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = widget(name, c, size, parent);
        // The binding captures this, so the scene must stay where it was built; name is copied
        // because the parameter ends with the call. "record" is the label that shows up in the
        // press trace.
        o.AddComponent<Button>().onClick([this, name] { pressed.push_back(name); }, "record");
        return o;
    }
    UiSystem& ui() { return world.system<UiSystem>(); }
};

struct HitCase {
    const char* name;
    // May be null for cases that use the scene as built.
    std::function<void(ButtonsScene&)> setup;
    Vec2 point;
    std::vector<std::string> pressed;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerHit : public testing::TestWithParam<HitCase> {};

TEST_P(PointerHit, TapPressesTheTopmostPressableButton) {
    ButtonsScene s;
    // Calling an empty std::function throws, so cases without a setup skip it.
    if (GetParam().setup) GetParam().setup(s);
    s.ui().queueTap(GetParam().point);
    EXPECT_TRUE(s.pressed.empty()) << "delivered only in the input step";
    s.world.runFrames(1);
    EXPECT_EQ(s.pressed, GetParam().pressed);
}

// Front reaches 100 from the shared centre and Back 200, so (700, 960), 160 to the right, hits
// Back alone, while the centre hits both and tests the order.
INSTANTIATE_TEST_SUITE_P(
    Scene, PointerHit,
    testing::Values(
        HitCase{"LaterSiblingOnTop", nullptr, {540, 960}, {"Front"}},
        HitCase{"OutsideFrontInsideBack", nullptr, {700, 960}, {"Back"}},
        HitCase{"NotInteractableSkipped",
                [](ButtonsScene& s) { s.front.GetComponent<Button>()->interactable = false; },
                {540, 960},
                {"Back"}},
        HitCase{"HiddenSkipped", [](ButtonsScene& s) { s.front.SetActive(false); }, {540, 960}, {"Back"}},
        HitCase{"DisabledSkipped",
                [](ButtonsScene& s) { s.front.GetComponent<Button>()->setEnabled(false); },
                {540, 960},
                {"Back"}},
        HitCase{"InsideHiddenPanel", [](ButtonsScene& s) { s.panel.SetActive(false); }, {200, 300}, {}},
        HitCase{"InsidePanel", nullptr, {200, 300}, {"Side"}}, HitCase{"Nothing", nullptr, {1000, 1800}, {}},
        HitCase{"ChildDrawnOverItsParent",
                [](ButtonsScene& s) {
                    // Positions count from the parent's bottom-left corner. Front's is at (440,
                    // 860), so (100, 100) puts the badge at (540, 960), right under the tap.
                    s.button("Badge", {100, 100}, {50, 50}, &s.front);
                },
                {540, 960},
                {"Badge"}},
        HitCase{"GrownButtonHitWhereDrawn",
                [](ButtonsScene& s) {
                    // Back extends to x = 740 and would cover the tap point too, so it is hidden
                    // to leave Front as the only candidate.
                    s.back.SetActive(false);
                    // Half the width grows from 100 to 150, moving the right edge from 640 to 690,
                    // past the tap at 680.
                    s.front.transform().setLocalScale({1.5f, 1.5f, 1});
                },
                {680, 960},
                {"Front"}},
        HitCase{"LaterCanvasOnTopAtEqualSorting",
                [](ButtonsScene& s) {
                    // Neither canvas sets a sorting order, so creation order decides.
                    GameObject& overlay = s.world.createObject("Overlay");
                    overlay.AddComponent<platform::Canvas>();
                    s.button("OverlayButton", {540, 960}, {50, 50}, &overlay);
                },
                {540, 960},
                {"OverlayButton"}},
        HitCase{"HigherSortingBeatsHierarchy",
                [](ButtonsScene& s) {
                    // Raises the first canvas above the later one. LaterButton also lies under the
                    // tap and would win on creation order alone.
                    s.canvas.GetComponent<platform::Canvas>()->sortingOrder = 1;
                    GameObject& later = s.world.createObject("Later");
                    later.AddComponent<platform::Canvas>();
                    s.button("LaterButton", {540, 960}, {50, 50}, &later);
                },
                {540, 960},
                {"Front"}}),
    [](const testing::TestParamInfo<HitCase>& testInfo) { return std::string(testInfo.param.name); });

// Each stage runs its own frame, because the pressed look has to be observed between the events.
TEST(PointerPress, RunsOnReleaseOverTheSameButtonOnly) {
    ButtonsScene s;
    Button& front = *s.front.GetComponent<Button>();
    s.ui().queuePointerDown({540, 960});
    s.world.runFrames(1);
    EXPECT_TRUE(front.pressedVisual);
    EXPECT_TRUE(s.pressed.empty());

    // This point is outside both Front and Back.
    s.ui().queuePointerMove({900, 1500});
    s.world.runFrames(1);
    EXPECT_FALSE(front.pressedVisual) << "shown pressed only while under the pointer";

    s.ui().queuePointerUp({900, 1500});
    s.world.runFrames(1);
    EXPECT_FALSE(front.pressedVisual);
    EXPECT_TRUE(s.pressed.empty()) << "released away from the button";

    // Down on Front, released over Back only: no press either.
    s.ui().queuePointerDown({540, 960});
    // Down and up are handled in the same frame here, so the button that took the down must be
    // remembered between events of a single step.
    s.ui().queuePointerUp({700, 960});
    s.world.runFrames(1);
    EXPECT_TRUE(s.pressed.empty());
}

// The last argument is the pointer's id. Presses follow the order of the releases, so Side comes
// first although Front went down first.
TEST(PointerPress, TwoPointersHoldTwoButtons) {
    ButtonsScene s;
    s.ui().queuePointerDown({540, 960}, 0);
    s.ui().queuePointerDown({200, 300}, 1);
    s.ui().queuePointerUp({200, 300}, 1);
    s.ui().queuePointerUp({540, 960}, 0);
    s.world.runFrames(1);
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"Side", "Front"}));
}

TEST(QueuedPress, DeliveredInOrderInTheNextInputStepAndSkippedWhenHidden) {
    ButtonsScene s;
    std::vector<std::string> trace;
    // The trace receives one line per delivered press, made of the object's name and the binding's
    // label.
    s.ui().setPressTrace([&](const std::string& line) { trace.push_back(line); });
    s.ui().queuePress(*s.side.GetComponent<Button>());
    s.ui().queuePress(*s.back.GetComponent<Button>());
    s.ui().queuePress(*s.front.GetComponent<Button>());
    // Hidden after its press was queued, so whether a button can be pressed is judged at delivery,
    // not when queueing.
    s.front.SetActive(false);

    platform::LogCapture log;
    s.world.runFrames(1);
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"Side", "Back"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"Side: record", "Back: record"}));
    EXPECT_EQ(log.count("press of Front skipped"), 1);
    // The skipped press is used up as well; it does not wait for Front to be shown again.
    EXPECT_EQ(s.ui().queued(), 0u);
}

TEST(QueuedPress, APressQueuedByABindingWaitsForTheNextFrame) {
    ButtonsScene s;
    Button& back = *s.back.GetComponent<Button>();
    Button& front = *s.front.GetComponent<Button>();
    // Added after the "record" binding, so Front first records itself and then queues Back from
    // inside the input step.
    front.onClick([&] { s.ui().queuePress(back); }, "chain");
    s.ui().queuePress(front);
    s.world.runFrames(1);
    // Back is still waiting. Presses queued during a step are left for the next one, so a button
    // that queues itself cannot keep a single step running forever.
    EXPECT_EQ(s.pressed, std::vector<std::string>{"Front"});
    s.world.runFrames(1);
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"Front", "Back"}));
}

TEST(QueuedPress, ADestroyedButtonIsDropped) {
    ButtonsScene s;
    s.ui().queuePress(*s.front.GetComponent<Button>());
    // The queue still holds the press when its button goes; delivery must notice that, drop the
    // press and log it.
    s.world.destroy(s.front);
    platform::LogCapture log;
    s.world.runFrames(1);
    EXPECT_TRUE(s.pressed.empty());
    EXPECT_EQ(log.count("button is gone"), 1);
}

TEST(Keys, ReadableForTheFrameTheyAreDelivered) {
    uitest::UiScene s;
    UiSystem& ui = s.world.system<UiSystem>();
    ui.queueKey("Escape");
    // A queued key is not readable until an input step has delivered it.
    EXPECT_FALSE(ui.keyPressed("Escape"));
    s.world.runFrames(1);
    EXPECT_TRUE(ui.keyPressed("Escape"));
    EXPECT_FALSE(ui.keyPressed("Space"));
    s.world.runFrames(1);
    // The next input step clears it, so each queued key reads as pressed for one frame.
    EXPECT_FALSE(ui.keyPressed("Escape"));
}

// A joystick over the lower screen, with a button on top of part of it.
struct StickScene : uitest::UiScene {
    // Covers x from 0 to 1080 and y from 0 to 960, the lower half of the canvas.
    GameObject& stickObject = widget("Joystick", {540, 480}, {1080, 960});
    platform::Joystick& stick = stickObject.AddComponent<platform::Joystick>();
    UiSystem& ui = world.system<UiSystem>();
};

// The direction is the offset from the down point divided by the handle range, which is 100 here:
// a move of (50, 20) gives (0.5, 0.2). The later offset of (0, 600) is cut to length 1. That point
// also lies above the stick's rect, yet the pointer keeps hold of it until release.
TEST(JoystickPointer, DeflectsFromWhereThePointerWentDownAndZeroesOnRelease) {
    StickScene s;
    s.ui.queuePointerDown({300, 400});
    s.ui.queuePointerMove({350, 420});
    s.world.runFrames(1);
    EXPECT_TRUE(s.stick.held());
    EXPECT_NEAR(s.stick.direction().x, 0.5f, 1e-5f);
    EXPECT_NEAR(s.stick.direction().y, 0.2f, 1e-5f);

    s.ui.queuePointerMove({300, 1000});  // far past the handle's range: limited to the circle
    s.world.runFrames(1);
    EXPECT_NEAR(s.stick.direction().x, 0, 1e-5f);
    EXPECT_NEAR(s.stick.direction().y, 1, 1e-5f);

    s.ui.queuePointerUp({300, 1000});
    s.world.runFrames(1);
    EXPECT_FALSE(s.stick.held());
    EXPECT_EQ(s.stick.direction(), (Vec2{0, 0}));
}

TEST(JoystickPointer, AFixedStickMeasuresFromItsCentre) {
    StickScene s;
    // Without floating, the stick's centre (540, 480) is the origin, so the down event alone
    // deflects it: 100 to the right over a range of 200 gives 0.5.
    s.stick.floating = false;
    s.stick.handleRange = 200;
    s.ui.queuePointerDown({640, 480});
    s.world.runFrames(1);
    EXPECT_NEAR(s.stick.direction().x, 0.5f, 1e-5f);
    EXPECT_NEAR(s.stick.direction().y, 0, 1e-5f);
}

TEST(JoystickPointer, AButtonOnTopTakesThePointer) {
    StickScene s;
    bool ran = false;
    // Created after the stick on the same canvas, so it lies on top, and its whole rect is inside
    // the stick's.
    GameObject& run = s.widget("RunButton", {900, 200}, {200, 100});
    run.AddComponent<Button>().onClick([&] { ran = true; }, "OnPressRun");
    s.ui.queueTap({900, 200});
    s.world.runFrames(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(s.stick.held());
}

TEST(JoystickPointer, HidingAHeldStickZeroesItForGood) {
    StickScene s;
    s.ui.queuePointerDown({300, 400});
    s.ui.queuePointerMove({400, 400});
    s.world.runFrames(1);
    // Makes sure there is a deflection to lose before the stick is hidden.
    ASSERT_NEAR(s.stick.direction().x, 1, 1e-5f);
    s.stickObject.SetActive(false);
    // No frame runs in between, so hiding itself has to reset the stick.
    EXPECT_EQ(s.stick.direction(), (Vec2{0, 0}));
    s.stickObject.SetActive(true);
    s.ui.queuePointerMove({350, 400});  // the old pointer no longer holds it
    s.world.runFrames(1);
    EXPECT_FALSE(s.stick.held());
    EXPECT_EQ(s.stick.direction(), (Vec2{0, 0}));
}

TEST(JoystickPointer, ASceneLoadLetsGoOfAStickOnAKeptCanvas) {
    StickScene s;
    // Keeps the canvas, and the stick on it, through the scene load; otherwise there would be no
    // stick left to check.
    s.world.keepAlive(s.canvas);
    s.world.registerScene("GamePlay", 1, [](platform::World&) {});
    s.ui.queuePointerDown({300, 400});
    s.ui.queuePointerMove({400, 400});
    s.world.runFrames(1);
    ASSERT_TRUE(s.stick.held());
    s.world.loadScene("GamePlay");
    // Checked before any further frame, so the load itself must release the stick even though no
    // pointer up was queued.
    EXPECT_FALSE(s.stick.held());
    EXPECT_EQ(s.stick.direction(), (Vec2{0, 0}));
}

}  // namespace
