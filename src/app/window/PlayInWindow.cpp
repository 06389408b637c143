#include "app/window/PlayInWindow.h"

#include <memory>

#include "app/window/GameView.h"
#include "app/window/JoystickKeys.h"
#include "app/window/RaceTrace.h"
#include "app/window/TerrainMoment.h"
#include "content/HubAutopilot.h"
#include "content/PlayerAutopilot.h"
#include "game/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/window/SdkOverlay.h"
#include "scenes/SplashScene.h"

namespace app::window {

using platform::window::FrameInfo;
using platform::window::runWindow;
using platform::window::WindowOptions;

WindowOptions windowOptionsFrom(const app::Options& o) {
    WindowOptions w = gameWindowOptions();
    w.screenshot = o.screenshot;
    w.screenshotAfter = o.after.value_or(0);
    w.quitAfter = o.quitAfter;
    if (o.afterAd) w.screenshotWhen = platform::window::SdkOverlay::covering;
    // An autoplayed screenshot steps the game by frames of 1/60 s however fast they draw, so
    // it shows the same moment of the same race as a headless run, on a busy machine too.
    if (o.screenshot && o.autoplay) w.fixedFrameTime = 1.0f / 60;
    return w;
}

int playInWindow(platform::World& world, const app::Options& o, const content::CourseFile& courses,
                 const content::HubFile& hub, std::function<void()> openSave) {
    WindowOptions w = windowOptionsFrom(o);
    if (o.afterTerrain)
        if (std::optional<content::Terrain> kind = content::terrainFromName(*o.afterTerrain))
            w.screenshotWhen = [moment = std::make_shared<TerrainMoment>(courses, *kind)](
                                   const platform::World& wd) { return (*moment)(wd); };
    w.start = [&o, &courses, &hub, openSave = std::move(openSave)](platform::World& wd) {
        if (openSave) openSave();
        if (o.level)
            platform::PlayerPrefs::SetInt(game::keys::kCLevel, *o.level);
        else if (o.levels)
            platform::PlayerPrefs::SetInt(game::keys::kCLevel, o.levels->first);
        if (o.autoplay) {
            // The autopilot lives on a kept-alive object, so it follows the game across reloads.
            platform::GameObject& pilot = wd.createObject("Autopilot");
            wd.keepAlive(pilot);
            pilot.AddComponent<content::PlayerAutopilot>().courses = &courses;
            pilot.AddComponent<content::HubAutopilot>().hub = &hub;
        }
        wd.loadScene(scenes::SplashScene::kName);
    };
    auto trace = std::make_shared<RaceTrace>();
    auto keys = std::make_shared<JoystickKeys>();
    w.onFrame = [trace, keys](platform::World& wd, const FrameInfo&) {
        trace->observe();
        keys->apply(wd);  // arrows and WASD walk the hub character in the next frame
        return true;
    };
    return runWindow(world, w);
}

}  // namespace app::window
