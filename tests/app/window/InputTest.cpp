// Input from the window: clicks, touches and keys reach the game only through its own
// buttons (UiSystem), keys find buttons by name, and pausing stops the game clock.
#include <gtest/gtest.h>

#include "app/window/ButtonShortcuts.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/InputRouter.h"

using app::window::ButtonShortcuts;
using app::window::Shortcut;
using platform::GameObject;
using platform::Vec2;
using platform::window::InputRouter;

namespace {

// A race screen in miniature: the play prompt, panel buttons, a card panel with three form
// buttons made right to left (so hierarchy order is not screen order) and the race buttons.
struct RaceScreen : testing::Test {
    platform::World world;
    // Declared after world because its initialiser calls world.createObject, and members are built
    // in the order they are declared.
    GameObject& canvas = world.createObject("Canvas");
    GameObject* cards = nullptr;
    // Names of the buttons whose handlers have run, oldest first. It keeps growing across frames,
    // so a test that checks more than one phase clears it in between.
    std::vector<std::string> pressed;

    // Positions are canvas units measured from the lower left. TapPlay, 1080 x 1000 around (540,
    // 700), reaches from y = 200 to 1200 and so lies under NosButton at (950, 500). A tap there is
    // expected to go to NosButton, the later sibling, so moving TapPlay behind it in creation
    // order would change what the click tests check.
    RaceScreen() {
        canvas.AddComponent<platform::Canvas>();
        button(canvas, "TapPlay", {540, 700}, {1080, 1000});
        // These four share one spot and start hidden. A test shows the ones it needs, which leaves
        // PlayOrNext with TapPlay alone until then.
        for (const char* n : {"OkButton", "NextButton", "NoThanks", "RunButton"})
            button(canvas, n, {540, 1500}, {300, 120}).SetActive(false);
        button(canvas, "NosButton", {950, 500}, {200, 200});
        button(canvas, "CameraButton", {970, 1700}, {160, 160});
        button(canvas, "RestartButton", {110, 1700}, {160, 160});
        cards = &widget(canvas, "AnimatesButtons", {540, 200}, {1080, 300});
        // Stands at the same offset as CharacterButton and has a button-like name but no Button
        // component, so a count by name or by place alone would take it for a form.
        GameObject& card = widget(*cards, "Button1", {240, 150}, {240, 240});  // a card: no button
        (void)card;
        // The x offsets 840, 540 and 240 make the screen order Character, Car, Boat, so Form1 to
        // Form3 must come from position and not from creation order.
        button(*cards, "BoatButton", {840, 150}, {240, 240});
        button(*cards, "CarButton", {540, 150}, {240, 240});
        button(*cards, "CharacterButton", {240, 150}, {240, 240});
        button(*cards, "DrillButton", {540, 150}, {240, 240}).SetActive(false);
    }

    // With the anchor at the parent's zero corner, `at` is an offset from that corner, which is
    // why the tests can use the same numbers as canvas points.
    GameObject& widget(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = parent.createChild(name);
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.anchor = {0, 0};
        rt.size = size;
        rt.setAnchoredPosition(at);
        return o;
    }
    GameObject& button(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = widget(parent, name, at, size);
        // The handler keeps its own copy of the name, since the parameter may refer to a temporary
        // made from a literal that is gone when the press runs.
        o.AddComponent<platform::Button>().onClick([this, name] { pressed.push_back(name); }, "OnPress");
        return o;
    }
    // Dereferences the search result unchecked, so the name must exist under the canvas. Hidden
    // objects are found too, which is how tests switch them on.
    GameObject& named(const std::string& name) { return *canvas.findDescendant(name); }
    // Gives the name of the button the shortcut pressed, or "" when press() found none to take it.
    // A press is only queued, so one frame has to run before the handler records it; the bracketed
    // text tells a press that was queued but never ran from one that was refused.
    std::string shortcut(Shortcut s) {
        pressed.clear();
        if (!ButtonShortcuts::press(world, s)) return "";
        world.runFrames(1);
        return pressed.empty() ? "(queued, not run)" : pressed.back();
    }
    // The requests are dropped here; a test that checks them calls handle() itself.
    void send(InputRouter& input, SDL_Event e, Vec2 window = {540, 960}) {
        InputRouter::Requests asks;
        input.handle(e, world, window, asks);
    }
    static SDL_Event key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, so callers divide pixels
    // by 540 and 960.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(RaceScreen, EachShortcutPressesItsButton) {
    const std::pair<Shortcut, std::string> table[] = {
        {Shortcut::PlayOrNext, "TapPlay"},    {Shortcut::Form1, "CharacterButton"},
        {Shortcut::Form2, "CarButton"},       {Shortcut::Form3, "BoatButton"},
        {Shortcut::Boost, "NosButton"},       {Shortcut::CameraView, "CameraButton"},
        {Shortcut::Restart, "RestartButton"},
    };
    for (const auto& [s, name] : table) EXPECT_EQ(shortcut(s), name) << ButtonShortcuts::name(s);
}

TEST_F(RaceScreen, SpaceTakesThePlayPromptThenThePanelsButtonsInOrder) {
    named("TapPlay").SetActive(false);
    EXPECT_EQ(shortcut(Shortcut::PlayOrNext), "");
    named("NoThanks").SetActive(true);
    named("OkButton").SetActive(true);
    EXPECT_EQ(shortcut(Shortcut::PlayOrNext), "OkButton");
    // A shown button that is not interactable is passed over, and the search goes on to the next
    // one instead of ending empty.
    named("OkButton").GetComponent<platform::Button>()->interactable = false;
    EXPECT_EQ(shortcut(Shortcut::PlayOrNext), "NoThanks");
    named("NoThanks").SetActive(false);
    named("RunButton").SetActive(true);
    EXPECT_EQ(shortcut(Shortcut::PlayOrNext), "RunButton");
}

// The reward panels: Space claims the needle's reward, N declines, U upgrades with cash or,
// when the cash button has given way, by video.
TEST_F(RaceScreen, TheRewardPanelsButtonsHaveTheirKeys) {
    named("TapPlay").SetActive(false);
    for (const char* n : {"ClaimButton", "NoThanksButton", "CashButton", "VideoButton"})
        button(canvas, n, {540, 900}, {300, 120}).SetActive(false);
    named("ClaimButton").SetActive(true);
    named("NoThanksButton").SetActive(true);
    EXPECT_EQ(shortcut(Shortcut::PlayOrNext), "ClaimButton");
    EXPECT_EQ(shortcut(Shortcut::Decline), "NoThanksButton");
    named("NoThanksButton").SetActive(false);
    named("NoThanks").SetActive(true);
    EXPECT_EQ(shortcut(Shortcut::Decline), "NoThanks");
    EXPECT_EQ(shortcut(Shortcut::Upgrade), "");
    named("VideoButton").SetActive(true);
    EXPECT_EQ(shortcut(Shortcut::Upgrade), "VideoButton");
    // VideoButton is still shown here, so this checks that cash wins when both are available.
    named("CashButton").SetActive(true);
    EXPECT_EQ(shortcut(Shortcut::Upgrade), "CashButton");
    EXPECT_EQ(ButtonShortcuts::shortcutOf(SDLK_u), Shortcut::Upgrade);
    EXPECT_EQ(ButtonShortcuts::shortcutOf(SDLK_n), Shortcut::Decline);
}

TEST_F(RaceScreen, FormKeysCountOnlyTheRevealedButtonsFromTheLeft) {
    named("BoatButton").SetActive(false);  // level 0 reveals only two
    EXPECT_EQ(shortcut(Shortcut::Form3), "");
    named("CarButton").SetActive(false);
    // The shown buttons are now Character at x = 240 and Drill at 540, so the second from the left
    // is DrillButton.
    named("DrillButton").SetActive(true);  // another button in the same place
    EXPECT_EQ(shortcut(Shortcut::Form2), "DrillButton");
    // The buttons keep their own active flags, but a hidden parent hides them, so no form is left
    // to count.
    cards->SetActive(false);
    EXPECT_EQ(shortcut(Shortcut::Form1), "");
}

TEST_F(RaceScreen, AClickIsATapAtTheCanvasPointUnderIt) {
    // The canvas is drawn at half size and its y runs upwards: x = 950 / 2 = 475, y = 960 - 500 /
    // 2 = 710.
    InputRouter input;
    // The boost button's centre (950, 500) in a 540 x 960 window is (475, 710).
    send(input, mouse(SDL_MOUSEBUTTONDOWN, 475, 710));
    send(input, mouse(SDL_MOUSEBUTTONUP, 475, 710));
    world.runFrames(1);
    EXPECT_EQ(pressed, std::vector<std::string>{"NosButton"});
    // The same button in a window twice as wide: the canvas sits between bars.
    pressed.clear();
    // The picture stays 540 wide, leaving a bar of (1080 - 540) / 2 = 270 on each side, which is
    // added to x.
    send(input, mouse(SDL_MOUSEBUTTONDOWN, 270 + 475, 710), {1080, 960});
    send(input, mouse(SDL_MOUSEBUTTONUP, 270 + 475, 710), {1080, 960});
    world.runFrames(1);
    EXPECT_EQ(pressed, std::vector<std::string>{"NosButton"});
    // A press that slides off the button before letting go is no tap.
    pressed.clear();
    send(input, mouse(SDL_MOUSEBUTTONDOWN, 475, 710));
    // Window (475, 100) is canvas (950, 1720), inside CameraButton. Neither the button pressed nor
    // the one under the release may fire.
    send(input, mouse(SDL_MOUSEBUTTONUP, 475, 100));
    world.runFrames(1);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(RaceScreen, TouchesArePointersOfTheirOwnAndTheirMouseEchoesAreDropped) {
    InputRouter input;
    // Two fingers down on two buttons at once, lifted one after the other.
    send(input, finger(SDL_FINGERDOWN, 7, 475 / 540.0f, 710 / 960.0f));
    // RestartButton's centre (110, 1700) is at 110 / 2 = 55 and 960 - 1700 / 2 = 110. Finger 9
    // lands second but lifts first, so the expected order follows the lifting.
    send(input, finger(SDL_FINGERDOWN, 9, 55 / 540.0f, 110 / 960.0f));
    send(input, finger(SDL_FINGERUP, 9, 55 / 540.0f, 110 / 960.0f));
    send(input, finger(SDL_FINGERUP, 7, 475 / 540.0f, 710 / 960.0f));
    // SDL also reports a touch as a mouse event with this id; if it counted, NosButton would be
    // pressed twice.
    send(input, mouse(SDL_MOUSEBUTTONDOWN, 475, 710, SDL_TOUCH_MOUSEID));
    send(input, mouse(SDL_MOUSEBUTTONUP, 475, 710, SDL_TOUCH_MOUSEID));
    world.runFrames(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"RestartButton", "NosButton"}));
}

TEST_F(RaceScreen, KeysPressButtonsOnceAndReachTheGameByName) {
    InputRouter input;
    input.onKey = ButtonShortcuts::onKey;
    send(input, key(SDLK_b));
    send(input, key(SDLK_b, true));  // held down: the repeats do nothing
    send(input, key(SDLK_2));
    world.runFrames(1);
    // Both presses wait for the same frame and run in the order the keys came.
    EXPECT_EQ(pressed, (std::vector<std::string>{"NosButton", "CarButton"}));
    EXPECT_TRUE(world.system<platform::UiSystem>().keyPressed("B"));
    for (SDL_Keycode k : {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER})
        EXPECT_EQ(ButtonShortcuts::shortcutOf(k), Shortcut::PlayOrNext);
    EXPECT_EQ(ButtonShortcuts::shortcutOf(SDLK_x), std::nullopt);
}

TEST_F(RaceScreen, PausingStopsTheClockAndHoldsBackInputUntilResumed) {
    platform::LogCapture log;
    InputRouter input;
    input.onKey = ButtonShortcuts::onKey;
    // A scale other than 1 shows that resuming brings back the earlier value and does not just set
    // 1.
    world.time().timeScale = 0.5f;
    send(input, key(SDLK_p));
    EXPECT_TRUE(input.paused());
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(log.contains("paused"));
    double before = world.time().time;
    send(input, key(SDLK_b));
    send(input, mouse(SDL_MOUSEBUTTONDOWN, 475, 710));
    world.runFrames(3);
    EXPECT_EQ(world.time().time, before);
    EXPECT_TRUE(pressed.empty());
    // The release is over NosButton, yet pressed stays empty: the resuming tap is used up, and the
    // B key sent during the pause is not replayed.
    send(input, mouse(SDL_MOUSEBUTTONUP, 475, 710));  // a tap goes on, and presses nothing
    world.runFrames(1);
    EXPECT_FALSE(input.paused());
    EXPECT_EQ(world.time().timeScale, 0.5f);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(RaceScreen, LosingFocusPausesOnceTheWindowHasHadIt) {
    InputRouter input;
    send(input, window(SDL_WINDOWEVENT_FOCUS_LOST));  // a window that never had focus
    EXPECT_FALSE(input.paused());
    send(input, window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(input, window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(input.paused());
    world.time().timeScale = 1;  // the game set its own scale meanwhile (a restart)
    // P goes by the paused state, not by the scale: with the clock already at 1 it still resumes
    // and does not pause again.
    send(input, key(SDLK_p));
    EXPECT_FALSE(input.paused());
    EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(RaceScreen, TheWindowKeysAskForFullScreenAndQuit) {
    InputRouter input;
    // One Requests object goes through all three calls, so a later event must leave the flags set
    // by earlier ones alone.
    InputRouter::Requests asks;
    input.handle(key(SDLK_F11), world, {540, 960}, asks);
    input.handle(key(SDLK_ESCAPE), world, {540, 960}, asks);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit, world, {540, 960}, asks);
    EXPECT_TRUE(asks.toggleFullscreen);
    EXPECT_TRUE(asks.leaveFullscreen);
    EXPECT_TRUE(asks.quit);
}

}  // namespace
