#include "scenes/HubAssembly.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/RaceUi.h"

namespace scenes {

void HubAssembly::build(platform::GameObject& cash, game::GameManager& gm) {
    platform::GameObject& canvas = cash.createChild("HubCanvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>().size = platform::Canvas::kReferenceSize;
    RaceUi::label(canvas, "Title", {0.5f, 1}, {0, -120}, "<size=80>Cash Hub</size>", 48);
    platform::GameObject& run = RaceUi::button(canvas, "RunButton", {0.5f, 0}, {0, 260}, {500, 200}, "Run");
    run.GetComponent<platform::Button>()->bind(gm, &game::GameManager::OnPressRun, "OnPressRun");
}

}  // namespace scenes
