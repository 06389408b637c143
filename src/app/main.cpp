// racer: command line entry point. Parses the command line, opens the saved game state, loads
// the courses and runs the game headless (the window comes with its own runner).
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AnalyticsSetup.h"
#include "app/AppIdentity.h"
#include "app/AutoplayRun.h"
#include "app/CommandLine.h"
#include "app/Report.h"
#include "app/UnusedFlags.h"
#include "app/window/HeadlessRun.h"
#include "app/window/PlayInWindow.h"
#include "content/AdsSettings.h"
#include "content/CourseData.h"
#include "content/HubData.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/WebRequest.h"
#include "platform/math/Random.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "racer: %s\n", message.c_str());
    return 2;
}

// A path as fault lines show it.
std::string shown(const std::string& path) {
    return platform::printable(path, 512);
}

// Loads and checks the course file; prints every fault. Empty optional on faults.
std::optional<content::CourseFile> loadCourses(const std::string& path) {
    content::CourseLoad load = content::loadCourseFile(path);
    std::vector<std::string> faults = load.faults;
    if (load.ok()) faults = content::gameFaults(load.file, path);
    if (faults.empty()) return load.file;
    for (auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return std::nullopt;
}

// Loads and checks a hub file; prints every fault. Empty optional on faults.
std::optional<content::HubFile> loadHub(const std::string& path) {
    content::HubLoad load = content::loadHubFile(path);
    if (load.ok()) return load.file;
    for (auto& f : load.faults) std::fprintf(stderr, "%s\n", f.c_str());
    return std::nullopt;
}

// The ads and consent settings of this run: the settings file, with the command line over it.
// A person at the window closes ads and answers the consent form by hand; headless runs and
// the autopilot leave both to the sandboxes' configured user.
void applyAdFlags(content::AdsSettings& s, const app::Options& o) {
    for (auto& kind : s.sdk.kinds) {
        if (o.adsFill) kind.fill = *o.adsFill;
        if (o.adsLatency) kind.latency = static_cast<float>(*o.adsLatency);
    }
    if (o.adsUser) {
        switch (*o.adsUser) {
            case app::AdsUser::Watch:
                s.sdk.user = platform::AdUser::Watch;
                break;
            case app::AdsUser::CloseEarly:
                s.sdk.user = platform::AdUser::CloseEarly;
                break;
            case app::AdsUser::Click:
                s.sdk.user = platform::AdUser::Click;
                break;
        }
    }
    s.sdk.seed = o.seed.value_or(1);
    const bool person = !o.headless && !o.frames && !o.autoplay;
    s.sdk.autoComplete = !person;
    s.consent.autoAnswer = !person;
}

std::vector<std::string> eventNames(platform::World& world) {
    return platform::AnalyticsSdk::of(world).eventNames();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.error.empty()) return fail(parsed.error);
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::helpText().c_str(), stdout);
        return 0;
    }
    for (const std::string& note : app::unusedFlagNotes(o)) std::fprintf(stderr, "racer: %s\n", note.c_str());

    if (o.validateLevels) {
        std::string path = o.validateFile.value_or(o.levelsFile.value_or(content::defaultCourseFile()));
        auto courses = loadCourses(path);
        if (!courses) return 2;
        std::printf("%s: %zu levels, no faults\n", platform::printable(path, 512).c_str(),
                    courses->levels.size());
        return 0;
    }

    if (o.validateHub) {
        std::string path = o.validateHubFile.value_or(o.hubFile.value_or(content::defaultHubFile()));
        auto hub = loadHub(path);
        if (!hub) return 2;
        std::printf("%s: %zu societies, %d drop areas, no faults\n", platform::printable(path, 512).c_str(),
                    hub->societies.size(), hub->dropCount());
        return 0;
    }

    // Everything below may touch the save: check all input first.
    std::string coursePath = o.levelsFile.value_or(content::defaultCourseFile());
    auto courses = loadCourses(coursePath);
    if (!courses) return fail("the course file " + shown(coursePath) + " has faults (see above)");
    std::string hubPath = o.hubFile.value_or(content::defaultHubFile());
    auto hub = loadHub(hubPath);
    if (!hub) return fail("the hub file " + shown(hubPath) + " has faults (see above)");
    if (o.probeUrl && !platform::Device::setProbeUrl(*o.probeUrl))
        return fail("--probe-url needs an http or https address");
    std::optional<std::string> collector;
    if (o.analyticsUrl) {
        std::string whyNot;
        collector = app::collectorAddress(*o.analyticsUrl, &whyNot);
        if (!collector) return fail("--analytics-url needs an http or https address (" + whyNot + ")");
    }
    const std::string savePath = o.save.value_or(platform::Store::defaultPath(app::kSaveFolder));
    if (struct stat st{}; stat(savePath.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail("the save file " + shown(savePath) + " is not a regular file");
    // `racer --events` alone lists the queue and sends or plays nothing.
    if (o.events && !o.headless && !o.frames && !o.autoplay) {
        app::printEvents(app::analyticsQueuePath(savePath), stdout);
        return 0;
    }
    std::string error;
    if (o.report && !app::checkWritable(*o.report, error))
        return fail("cannot write the report file " + shown(*o.report) + " (" + error + ")");
    if (o.log && *o.log != "-" && !app::checkWritable(*o.log, error))
        return fail("cannot write the log file " + shown(*o.log) + " (" + error + ")");
    std::string adsPath = o.adsFile.value_or(content::defaultAdsSettingsFile());
    content::AdsSettingsLoad adsLoad = content::loadAdsSettingsFile(adsPath);
    for (auto& f : adsLoad.faults) std::fprintf(stderr, "%s\n", f.c_str());
    if (!adsLoad.ok()) return fail("the ads settings file " + shown(adsPath) + " has faults (see above)");
    content::AdsSettings adsSettings = adsLoad.settings;
    applyAdFlags(adsSettings, o);
    if (o.log && *o.log == "-")
        platform::Log::setStderrInfo(true);  // the whole debug log on the terminal
    else if (o.log && !platform::Log::addFileSink(*o.log))
        return 2;

    platform::WebRequest::setUserAgent(app::kUserAgent);
    platform::Random::global().setSeed(o.seed.value_or(1));
    if (o.offline) platform::Device::setOfflineOverride(true);
    if (o.memoryMb) platform::Device::setMemoryOverrideMb(*o.memoryMb);

    platform::World world;
    // The save (and the analytics queue beside it) are opened only once the run is sure to
    // start: a window that cannot open (no display) leaves no file behind.
    std::unique_ptr<platform::Store> store;
    auto openSave = [&store, &savePath, &world, &collector] {
        store = platform::Store::open(savePath);
        platform::PlayerPrefs::install(store.get());
        app::configureAnalytics(world, savePath, collector);
    };
    scenes::SplashScene::configureSdks(world, adsSettings);
    scenes::SplashScene::registerWith(world, adsSettings);
    scenes::GamePlayScene::registerWith(world, *courses, *hub);
    int status = 0;

    if (!o.headless && !o.frames) {
        status = app::window::playInWindow(world, o, *courses, *hub, openSave);
    } else if (o.autoplay) {
        openSave();
        app::AutoplayPlan plan;
        if (o.skill == app::Skill::Casual) plan.skill = content::Skill::Casual;
        plan.seed = o.seed.value_or(1);
        if (o.level) {
            plan.firstLevel = plan.lastLevel = *o.level;
        } else if (o.levels) {
            plan.firstLevel = o.levels->first;
            plan.lastLevel = o.levels->second;
        } else {
            plan.fromSave = true;
        }
        plan.firstScene = scenes::SplashScene::kName;
        app::AutoplayResult result = app::runAutoplay(world, *courses, *hub, plan);
        if (!result.completed) {
            std::fprintf(stderr, "racer: autoplay did not complete: %s\n",
                         result.failure.empty() ? "a race was not finished" : result.failure.c_str());
            status = 1;
        }
        if (o.report && !app::writeTextFile(*o.report, app::reportJson(result, eventNames(world)), error))
            status = fail("could not write the report file " + shown(*o.report) + " (" + error + ")");
    } else {
        openSave();
        if (o.level) platform::PlayerPrefs::SetInt("CLevel", *o.level);
        world.loadScene(scenes::SplashScene::kName);
        int frames = o.frames.value_or(0);
        if (o.frames) {
            world.runFrames(frames);
            std::printf("frames: %d game_time: %.3f\n", frames, world.time().time);
        } else if (o.quitAfter) {
            app::window::runHeadlessFor(world, *o.quitAfter);
        } else {
            std::printf("racer: running the headless game loop (Ctrl-C to stop)\n");
            for (;;) world.runFrames(60);
        }
    }
    // What is queued goes out now if the collector takes it at once; the rest waits for the
    // next run.
    app::flushAnalytics(world, std::chrono::seconds(3));
    if (o.events) app::printEvents(app::analyticsQueuePath(savePath), stdout);
    if (auto failed = platform::Log::fileFailure())
        status = fail("could not write the log file " + shown(*failed));
    return status;
}
