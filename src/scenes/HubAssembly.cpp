#include "scenes/HubAssembly.h"

#include "hub/CashGenerator.h"
#include "hub/JoyStickMovement.h"
#include "hub/SGameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/RaceUi.h"

namespace scenes {

using platform::GameObject;
using platform::Vec2;

namespace {

constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};

platform::Text& cashLabel(GameObject& canvas, const std::string& name, Vec2 anchor, Vec2 at,
                          const std::string& caption) {
    GameObject& box = RaceUi::widget(canvas, name + "Box", anchor, at, {320, 150});
    box.AddComponent<platform::Image>("panel").color = {0, 0, 0, 0.35f};
    // Outlined: the box under them is see-through, so they must read on the town too.
    RaceUi::outlined(box, name + "Caption", {0.5f, 1}, {0, -30}, caption, 30);
    return *RaceUi::outlined(box, name, {0.5f, 0}, {0, 50}, "0", 56).GetComponent<platform::Text>();
}

}  // namespace

content::BuiltHub HubAssembly::build(GameObject& cash, game::GameManager& gm, const content::HubFile& hub) {
    content::BuiltHub built = content::HubBuilder::build(hub, cash);

    GameObject& canvas = cash.createChild("HubCanvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>().size = platform::Canvas::kReferenceSize;
    // The joystick takes the lower two thirds of the screen; the stick's centre jumps to where
    // the finger goes down. The run button lies on top of it.
    GameObject& stick = RaceUi::widget(canvas, "Joystick", {0.5f, 0}, {0, 640}, {1080, 1280});
    auto& joystick = stick.AddComponent<platform::Joystick>();
    joystick.handleRange = 140;
    joystick.floating = true;
    built.walking->joystick = &joystick;
    built.walking->JoyConvas = &canvas;

    built.generator->LevelCash = &cashLabel(canvas, "LevelCash", kTopLeft, {190, -110}, "Race cash");
    built.generator->CollectedCash = &cashLabel(canvas, "CollectedCash", kTop, {0, -110}, "In hand");
    built.manager->WorkshopCash = &cashLabel(canvas, "WorkshopCash", kTopRight, {-190, -110}, "Upgrade cash");

    RaceUi::pauseButton(canvas, kTopLeft, {78, -262});  // under the cash boxes
    GameObject& run = RaceUi::button(canvas, "RunButton", kBottom, {0, 170}, {460, 170}, "Run");
    run.GetComponent<platform::Button>()->bind(gm, &game::GameManager::OnPressRun, "OnPressRun");
    return built;
}

}  // namespace scenes
