#include "app/window/PlayInWindow.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/AutoplayRun.h"
#include "app/window/GameView.h"
#include "app/window/JoystickKeys.h"
#include "app/window/MusicSetting.h"
#include "app/window/RaceTrace.h"
#include "app/window/TerrainMoment.h"
#include "content/HubAutopilot.h"
#include "content/PlayerAutopilot.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/window/SdkOverlay.h"
#include "scenes/SplashScene.h"
#include "scenes/StallHint.h"

namespace app::window {

using platform::window::FrameInfo;
using platform::window::runWindow;
using platform::window::WindowOptions;

namespace {

// The moment of a screenshot `seconds` after the player's first finish, and no earlier than
// `notBefore`. Asked every frame from the start (the window's own time test is left at 0): the
// first frame in which the player's racer is over the line starts the count.
std::function<bool(const platform::World&)> afterFinish(double seconds, double notBefore,
                                                        std::function<bool(const platform::World&)> also) {
    auto finishedAt = std::make_shared<std::optional<double>>();
    return [seconds, notBefore, also = std::move(also), finishedAt](const platform::World& world) {
        const double now = world.time().time;
        const game::GameManager* gm = game::GameManager::Instance.get();
        if (!*finishedAt && gm && gm->levelFinished()) *finishedAt = now;
        return *finishedAt && now >= **finishedAt + seconds && now >= notBefore && (!also || also(world));
    };
}

}  // namespace

WindowOptions windowOptionsFrom(const app::Options& o) {
    WindowOptions w = gameWindowOptions();
    w.screenshot = o.screenshot;
    w.screenshotAfter = o.after.value_or(0);
    w.quitAfter = o.quitAfter;
    if (o.afterAd) w.screenshotWhen = platform::window::SdkOverlay::covering;
    if (o.afterHint)
        w.screenshotWhen = [](const platform::World& world) {
            const auto* hint = world.findObjectOfType<scenes::StallHint>();
            // At the first pulse's peak, where the hint is plainest.
            return hint && hint->pulsingFor() >= 0.5f / scenes::StallHint::kPulseRate;
        };
    w.screenshotPaused = o.paused;
    if (o.afterFinish) {
        w.screenshotWhen = afterFinish(*o.afterFinish, w.screenshotAfter, std::move(w.screenshotWhen));
        w.screenshotAfter = 0;
    }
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
    // The autopilot of an autoplayed run, and how many of its races have had their line.
    auto printed = std::make_shared<std::pair<platform::Ref<content::PlayerAutopilot>, size_t>>(nullptr, 0);
    w.start = [&o, &courses, &hub, printed, openSave = std::move(openSave)](platform::World& wd) {
        if (openSave) openSave();
        if (o.level)
            platform::PlayerPrefs::SetInt(game::keys::kCLevel, *o.level);
        else if (o.levels)
            platform::PlayerPrefs::SetInt(game::keys::kCLevel, o.levels->first);
        if (o.autoplay) {
            // The autopilot lives on a kept-alive object, so it follows the game across reloads.
            platform::GameObject& pilot = wd.createObject("Autopilot");
            wd.keepAlive(pilot);
            auto& player = pilot.AddComponent<content::PlayerAutopilot>();
            player.courses = &courses;
            // --skill and --seed as headless: a casual player's stalls show the stall hint.
            if (o.skill == app::Skill::Casual) player.skill = content::Skill::Casual;
            player.seedCasual(o.seed.value_or(1));
            printed->first = &player;
            pilot.AddComponent<content::HubAutopilot>().hub = &hub;
        }
        MusicSetting::start(wd);
        wd.loadScene(scenes::SplashScene::kName);
    };
    // A screenshot after the finish ends the run once it is taken, unless --quit-after says when.
    auto shotTaken = std::make_shared<bool>(false);
    if (o.afterFinish && !o.quitAfter)
        w.screenshotWhen = [when = std::move(w.screenshotWhen), shotTaken](const platform::World& wd) {
            return *shotTaken = when(wd);
        };
    auto trace = std::make_shared<RaceTrace>();
    auto keys = std::make_shared<JoystickKeys>();
    // --levels A-B plays A through B and ends, as a headless run does: once the game has moved
    // on from the race of B (to the next race or through the hub).
    const int racesWanted = o.levels ? o.levels->second - o.levels->first + 1 : 0;
    w.onFrame = [trace, keys, printed, racesWanted, shotTaken](platform::World& wd, const FrameInfo&) {
        trace->observe();
        // Each race the autopilot has moved on from gets the line a headless run prints.
        if (const content::PlayerAutopilot* pilot = printed->first.get()) {
            for (; printed->second < pilot->races().size(); ++printed->second)
                std::printf("%s\n",
                            app::raceLine(app::levelResultOf(pilot->races()[printed->second])).c_str());
            std::fflush(stdout);
        }
        keys->apply(wd);  // arrows and WASD walk the hub character in the next frame
        if (racesWanted > 0 && trace->racesMovedOn() >= racesWanted) {
            platform::Log::info("window: the levels asked for are played");
            return false;
        }
        return !*shotTaken;
    };
    return runWindow(world, w);
}

}  // namespace app::window
