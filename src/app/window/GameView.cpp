#include "app/window/GameView.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppIdentity.h"
#include "app/window/ButtonShortcuts.h"
#include "app/window/ClipSynth.h"
#include "app/window/FormIcons.h"
#include "app/window/GameSprites.h"
#include "app/window/MusicSetting.h"
#include "content/StockModels.h"
#include "game/FormTable.h"
#include "platform/scene/ModelLibrary.h"

namespace app::window {

namespace {

// The running program's own path, so the advice works from any folder (the game is started
// from build/release/src/app by ./play); the program name where the system does not say.
std::string runningBinary() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec || self.empty() ? std::string(app::kProgramName) : self.string();
}

// Whether the window has every piece of art the form table names: the body's model, the
// buttons' icon and the sound recipe.
[[maybe_unused]] bool formArtComplete() {
    const std::vector<std::string>& clips = ClipSynth::names();
    for (const game::FormInfo& f : game::kForms)
        if (!platform::ModelLibrary::find(f.model) || !FormIcons::known(f.icon) ||
            std::find(clips.begin(), clips.end(), f.soundClip) == clips.end())
            return false;
    return true;
}

}  // namespace

platform::window::WindowOptions gameWindowOptions() {
    content::StockModels::define();
    assert(formArtComplete() && "a form's model, icon or sound recipe is missing");
    platform::window::WindowOptions w;
    w.window.title = app::kWindowTitle;
    w.window.program = app::kProgramName;
    const std::string racer = runningBinary();
    w.window.noWindowAdvice = "Play headless with `" + racer +
                              " --headless --autoplay`, or under a virtual display: `xvfb-run -a " + racer +
                              "`";
    w.window.fontVariable = "RACER_FONT";
    // The music, much the longest clip to make, is made on a thread of its own while the
    // window opens, so the first frame (which starts it) does not wait for it. The browser's
    // build has no threads: there it is made when first asked for.
#ifdef __EMSCRIPTEN__
    constexpr std::launch kMusicLaunch = std::launch::deferred;
#else
    constexpr std::launch kMusicLaunch = std::launch::async;
#endif
    std::shared_future<std::optional<Clip>> music =
        std::async(kMusicLaunch, [] { return ClipSynth::make("Music"); }).share();
    w.clips = [music](std::string_view name) {
        return name == "Music" ? music.get() : ClipSynth::make(name);
    };
    w.onKey = ButtonShortcuts::onKey;
    w.paintSprite = GameSprites::paint;
    for (const game::FormInfo& f : game::kForms)
        if (f.castsShadow) w.shadowModels.insert(f.model);
    w.effectModel = content::StockModels::effectModel;
    w.pressClip = "Click";
    w.pauseToggles.push_back(MusicSetting::toggle());
    return w;
}

}  // namespace app::window
