#pragma once
// A fixture for whole-game runs: a fresh in-memory save installed as the game's, the shipped
// course file loaded, and the debug log kept off the terminal while the game plays.
//
// wholeGameRun() is `racer --headless --autoplay --levels 0-19` on a fresh save, from the
// splash on, as the command line plays it: played once per process and shared by the tests
// that need the whole game. ctest runs each test in a process of its own, so each test that
// calls it plays it once there: keep them few (a test of several checks, not several tests).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "analytics/Constantss.h"
#include "app/AutoplayRun.h"
#include "app/Report.h"
#include "content/AdsSettings.h"
#include "content/CourseData.h"
#include "content/HubData.h"
#include "game/GameManager.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/math/Random.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"
#include "support/FreshSave.h"

namespace testing_app {

struct ShippedGameTest : ::testing::Test {
    testing_support::FreshSave save;
    content::CourseFile courses;
    void SetUp() override {
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        ASSERT_TRUE(load.ok());
        courses = load.file;
    }
};

struct WholeGameRun {
    app::AutoplayResult result;
    std::vector<std::string> events;  // the analytics events the service took, in order
    nlohmann::ordered_json report;    // the run's report, as `--report` writes it
    content::CourseFile courses;
    // The race scene the run ended in (the one after the last race moved on).
    int endLevel = -1;              // the level it was set up for
    std::string endLevelText;       // its level counter
    std::vector<float> unlockGoal;  // its unlock counter's targets per level (percent)
    std::vector<float> unlockFill;  // and the picture's fill targets
};

inline const WholeGameRun& wholeGameRun() {
    static const WholeGameRun run = [] {
        WholeGameRun out;
        testing_support::FreshSave save;  // the fixture's own save is back once the run is done
        platform::Random::global().setSeed(1);
        game::GameManager::RunClick = false;
        ads::AdmobAdsManager::resetShared();
        analytics::Constantss::isAdPlaying = false;
        // Online (whatever this machine's network), so the ads and the claims' videos play.
        platform::Device::installNew<platform::FakeDevice>();
        platform::Device::setProbeUrl("http://127.0.0.1:1/");
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        content::AdsSettingsLoad ads = content::loadAdsSettingsFile(content::defaultAdsSettingsFile());
        if (load.ok() && ads.ok()) {
            out.courses = load.file;
            platform::World world;
            scenes::SplashScene::configureSdks(world, ads.settings);
            scenes::SplashScene::registerWith(world, ads.settings);
            scenes::GamePlayScene::registerWith(world, out.courses);
            app::AutoplayPlan plan;
            plan.firstScene = scenes::SplashScene::kName;
            plan.firstLevel = 0;
            plan.lastLevel = 19;
            out.result = app::runAutoplay(world, out.courses, plan);
            out.events = platform::AnalyticsSdk::of(world).eventNames();
            out.report = app::reportDocument(out.result, out.events);
            if (game::GameManager* gm = game::GameManager::Instance.get()) {
                out.endLevel = game::GameManager::savedLevel();
                if (gm->LevelText) out.endLevelText = gm->LevelText->text;
                out.unlockGoal = gm->ProgressValue;
                out.unlockFill = gm->FillRate;
            }
        } else {
            out.result.failure = "the shipped course or ads file has faults";
        }
        ads::AdmobAdsManager::resetShared();
        platform::Device::reset();
        game::GameManager::RunClick = false;
        return out;
    }();
    return run;
}

}  // namespace testing_app
