// Buttons run the operations bound to them, with their fixed text or number argument, only
// while they can be pressed, and never through a binding whose target is gone.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

using platform::Button;
using platform::GameObject;

namespace {

// Each operation appends its own name and argument to calls, so one vector comparison checks which
// operations ran, with what and in which order. The signatures differ on purpose: no argument,
// text by value, text by const reference, int and float each need their own form of bind.
struct Handlers : platform::Component {
    std::vector<std::string> calls;
    void OnPressNext() { calls.push_back("OnPressNext"); }
    void OnPressChangePlayer(std::string form) { calls.push_back("OnPressChangePlayer " + form); }
    void Select(const std::string& form) { calls.push_back("Select " + form); }
    void RewardPrefSet(int reward) { calls.push_back("RewardPrefSet " + std::to_string(reward)); }
    // toText gives "1.5" for 1.5f, the same text the listener reports; std::to_string would give
    // "1.500000".
    void setvalue(float v) { calls.push_back("setvalue " + platform::toText(v)); }
};

// Members are initialised in declaration order, so world has to stay first: the objects and
// components below are created from it. The handlers live on a different object from the button,
// so hiding the button leaves its target untouched.
struct ButtonScene {
    platform::World world;
    GameObject& managerObject = world.createObject("GameManager");
    Handlers& handlers = managerObject.AddComponent<Handlers>();
    GameObject& buttonObject = world.createObject("CarButton");
    Button& button = buttonObject.AddComponent<Button>();
};

struct BindCase {
    const char* name;
    // Takes the button and the target, so a case can use whichever form of bind or onClick it is
    // about.
    std::function<void(Button&, Handlers&)> bind;
    std::string call;
    // The argument as the listener reports it; empty for a binding without one.
    std::string argumentText;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BindCase. Failures then show the case name instead of raw bytes.
void PrintTo(const BindCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonBinding : public testing::TestWithParam<BindCase> {};

// The listener is inspected before the press, so its argument text must be known from binding
// alone. The size check is an ASSERT because the next line indexes the first listener.
TEST_P(ButtonBinding, PressRunsTheOperationWithItsArgument) {
    ButtonScene s;
    GetParam().bind(s.button, s.handlers);
    ASSERT_EQ(s.button.listeners().size(), 1u);
    EXPECT_EQ(s.button.listeners()[0].argument, GetParam().argumentText);
    EXPECT_TRUE(s.button.press());
    // Comparing with a one-element vector also fails if the operation ran twice.
    EXPECT_EQ(s.handlers.calls, std::vector<std::string>{GetParam().call});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ButtonBinding,
    testing::Values(
        BindCase{"NoArgument",
                 [](Button& b, Handlers& h) { b.bind(h, &Handlers::OnPressNext, "OnPressNext"); },
                 "OnPressNext", ""},
        BindCase{"TextByValue",
                 [](Button& b, Handlers& h) {
                     // "Car" is the bound argument and the last string is the operation's name;
                     // the literal becomes the std::string that the handler takes.
                     b.bind(h, &Handlers::OnPressChangePlayer, "Car", "OnPressChangePlayer");
                 },
                 "OnPressChangePlayer Car", "Car"},
        BindCase{"TextByReference",
                 [](Button& b, Handlers& h) { b.bind(h, &Handlers::Select, "Snow", "Select"); },
                 "Select Snow", "Snow"},
        BindCase{"Int",
                 [](Button& b, Handlers& h) { b.bind(h, &Handlers::RewardPrefSet, 2, "RewardPrefSet"); },
                 "RewardPrefSet 2", "2"},
        BindCase{"Float", [](Button& b, Handlers& h) { b.bind(h, &Handlers::setvalue, 1.5f, "setvalue"); },
                 "setvalue 1.5", "1.5"},
        BindCase{"Callable",
                 [](Button& b, Handlers& h) { b.onClick([&h] { h.calls.push_back("lambda"); }, "lambda"); },
                 "lambda", ""}),
    [](const testing::TestParamInfo<BindCase>& testInfo) { return std::string(testInfo.param.name); });

struct BlockCase {
    const char* name;
    // Gets the whole scene, because one case needs the world to create a parent for the button.
    std::function<void(ButtonScene&)> block;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonBlocked : public testing::TestWithParam<BlockCase> {};

TEST_P(ButtonBlocked, PressRunsNothing) {
    ButtonScene s;
    // Bound before blocking, so an empty call list can only come from the block and not from a
    // missing binding.
    s.button.bind(s.handlers, &Handlers::OnPressNext, "OnPressNext");
    GetParam().block(s);
    EXPECT_FALSE(s.button.canPress());
    EXPECT_FALSE(s.button.press());
    EXPECT_TRUE(s.handlers.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonBlocked,
    testing::Values(BlockCase{"NotInteractable", [](ButtonScene& s) { s.button.interactable = false; }},
                    BlockCase{"Disabled", [](ButtonScene& s) { s.button.setEnabled(false); }},
                    BlockCase{"Hidden", [](ButtonScene& s) { s.buttonObject.SetActive(false); }},
                    BlockCase{"ParentHidden",
                              [](ButtonScene& s) {
                                  GameObject& panel = s.world.createObject("Panel");
                                  // The button's own active flag is left alone here; only its
                                  // parent is switched off, so canPress has to take ancestors into
                                  // account.
                                  s.buttonObject.setParent(&panel);
                                  panel.SetActive(false);
                              }}),
    [](const testing::TestParamInfo<BlockCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(ButtonPress, BindingsRunInOrderAndSkipATargetThatIsGone) {
    ButtonScene s;
    GameObject& other = s.world.createObject("Other");
    Handlers& gone = other.AddComponent<Handlers>();
    s.button.bind(s.handlers, &Handlers::RewardPrefSet, 1, "RewardPrefSet");
    s.button.bind(gone, &Handlers::OnPressNext, "OnPressNext");
    s.button.bind(s.handlers, &Handlers::OnPressNext, "OnPressNext");
    // Destroyed between binding and pressing, so the middle binding has lost its target while its
    // neighbours still have theirs.
    s.world.destroy(other);

    platform::LogCapture log;
    // Still true although one of the three bindings is skipped.
    EXPECT_TRUE(s.button.press());
    EXPECT_EQ(s.handlers.calls, (std::vector<std::string>{"RewardPrefSet 1", "OnPressNext"}));
    // Counted before the second press, which meets the same missing target again.
    ASSERT_EQ(log.errors().size(), 1u);
    // CarButton is the object that holds the button, so the error tells which button has the
    // broken binding.
    EXPECT_TRUE(log.contains("CarButton")) << log.errors()[0];
    s.world.runFrames(1);  // the destroyed object's memory is released; the binding stays safe
    EXPECT_TRUE(s.button.press());
    // Two calls from each of the two presses.
    EXPECT_EQ(s.handlers.calls.size(), 4u);
}

TEST(ButtonPress, RunsTheBindingsAsTheyWereWhenABindingRebindsOrHides) {
    ButtonScene s;
    s.button.onClick(
        [&] {
            // Empties the list while press is working through it. The second binding must still
            // run, so press may not depend on the live list or check again that the button is
            // active between bindings.
            s.button.clearOnClick();
            s.buttonObject.SetActive(false);
        },
        "HideSelf");
    s.button.bind(s.handlers, &Handlers::OnPressNext, "OnPressNext");
    EXPECT_TRUE(s.button.press());
    EXPECT_EQ(s.handlers.calls, std::vector<std::string>{"OnPressNext"});
    // By now the object is hidden and the bindings are cleared, so nothing is left to press.
    EXPECT_FALSE(s.button.press());
}

TEST(ButtonPress, ACopiedTemplateBindsToItsOwnCopy) {
    platform::World world;
    GameObject& row = world.createObject("Row");
    Handlers& original = row.AddComponent<Handlers>();
    GameObject& buttonObject = row.createChild("Button");
    // The target sits on the button's parent, inside the hierarchy that is copied below. That is
    // what lets the copy's binding move over to the copied Handlers.
    buttonObject.AddComponent<Button>().bind(original, &Handlers::OnPressChangePlayer, "Boat",
                                             "OnPressChangePlayer");

    GameObject& copy = world.instantiate(row);
    Handlers* copied = copy.GetComponent<Handlers>();
    ASSERT_NE(copied, &original);
    // Row has one child, so child(0) of the copy is the copied button. Its binding keeps the
    // argument "Boat" but runs on the new row.
    copy.child(0)->GetComponent<Button>()->press();
    EXPECT_TRUE(original.calls.empty());
    EXPECT_EQ(copied->calls, std::vector<std::string>{"OnPressChangePlayer Boat"});
}

}  // namespace
