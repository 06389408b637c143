#include "app/window/GameView.h"

#include "app/AppIdentity.h"
#include "app/window/ButtonShortcuts.h"
#include "app/window/ClipSynth.h"
#include "app/window/GameSprites.h"
#include "content/StockModels.h"
#include "game/FormTable.h"

namespace app::window {

platform::window::WindowOptions gameWindowOptions() {
    content::StockModels::define();
    platform::window::WindowOptions w;
    w.window.title = app::kWindowTitle;
    w.window.program = app::kProgramName;
    w.window.noWindowAdvice =
        "Play headless with `racer --headless --autoplay`, or under a virtual display: `xvfb-run -a ./play`";
    w.window.fontVariable = "RACER_FONT";
    w.clips = [](std::string_view name) { return ClipSynth::make(name); };
    w.onKey = ButtonShortcuts::onKey;
    w.paintSprite = GameSprites::paint;
    for (const game::FormInfo& f : game::kForms) w.shadowModels.insert(f.name);
    w.effectModel = content::StockModels::effectModel;
    return w;
}

}  // namespace app::window
