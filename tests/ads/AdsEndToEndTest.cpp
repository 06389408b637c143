// End to end with the ads: a fresh save starts in the splash, the autopilot answers the
// consent screen as a player would, and plays levels 0 to 2 with every interstitial bar, the
// hub's way out and the app-open ad on the way; the same seed gives the same run.
#include <gtest/gtest.h>

#include "ads/AdGameRig.h"
#include "app/AutoplayRun.h"
#include "app/Report.h"
#include "support/FreshSave.h"

namespace ads_test {
namespace {

// Plays the game from the splash through levels 0 to 2 and keeps what outlives the run: the
// autopilot's result, the ad lines and two saved values. playZeroToTwo puts the process-wide state
// (save, device, seed, shared ad manager) in a known condition, runs in a world of its own and
// resets the manager and device afterwards. One test checks the consent answer and the ad counts
// of an online run; the other compares two equal runs and then plays offline.
struct AdRun {
    app::AutoplayResult result;
    std::vector<std::string> adLines;
    int consent = 0;
    int level = 0;
};

AdRun playZeroToTwo(bool offline) {
    content::CourseLoad courses = content::loadCourseFile(content::defaultCourseFile());
    content::AdsSettingsLoad settings = content::loadAdsSettingsFile(content::defaultAdsSettingsFile());
    EXPECT_TRUE(courses.ok() && settings.ok());
    testing_support::FreshSave save;
    auto& device = platform::Device::installNew<platform::FakeDevice>();
    if (offline) device.networkReachability = platform::NetworkReachability::NotReachable;
    // The probe goes to the machine itself, so the run does not depend on an outside network.
    platform::Device::setProbeUrl("http://127.0.0.1:1/");
    platform::Random::global().setSeed(1);
    // Process-wide state: without this and the seed above, a second call could start from what the
    // first one left.
    ads::AdmobAdsManager::resetShared();
    game::GameManager::RunClick = false;
    AdRun run;
    {
        // Declared before the world and so destroyed after it. The block ends both before the
        // shared manager and the device are reset, so the world never runs on without its device.
        platform::LogCapture log;
        platform::World world;
        scenes::SplashScene::configureSdks(world, settings.settings);
        scenes::SplashScene::registerWith(world, settings.settings);
        scenes::GamePlayScene::registerWith(world, courses.file);
        app::AutoplayPlan plan;
        // Starting in the splash rather than in the game scene makes the consent screen part of
        // the run.
        plan.firstScene = scenes::SplashScene::kName;
        plan.firstLevel = 0;
        plan.lastLevel = 2;
        run.result = app::runAutoplay(world, courses.file, plan);
        // rfind with position 0 can match only at the start of the line, so a line that has the
        // mark further in is left out.
        for (const std::string& l : log.lines())
            if (l.rfind("QV >> ", 0) == 0) run.adLines.push_back(l);
        // Read here because the fresh save is local to this function and ends with it.
        run.consent = platform::PlayerPrefs::GetInt(game::keys::kConsentAd);
        run.level = platform::PlayerPrefs::GetInt(game::keys::kCLevel);
    }
    ads::AdmobAdsManager::resetShared();
    platform::Device::reset();
    return run;
}

TEST(AdsEndToEndTest, AFreshSaveAnswersConsentAndPlaysLevelsZeroToTwoThroughTheAds) {
    AdRun run = playZeroToTwo(false);
    ASSERT_TRUE(run.result.completed) << run.result.failure;
    ASSERT_EQ(run.result.levels.size(), 3u);
    EXPECT_EQ(run.consent, 1) << "ticked and confirmed";
    EXPECT_EQ(run.level, 3) << "one level at a time";
    const app::AdsResult& ads = run.result.ads;
    EXPECT_EQ(ads.appOpenShown, 1);
    EXPECT_EQ(ads.interstitialsShown, 4) << "after each of the three races, and out of the hub";
    EXPECT_GT(ads.nonPersonalisedLoads, 0) << "the first loads, before the consent screen was answered";
    EXPECT_LT(ads.nonPersonalisedLoads, ads.loads) << "the later ones, after it";
    EXPECT_EQ(run.result.hub.size(), 1u);
}

TEST(AdsEndToEndTest, TheSameSeedGivesTheSameRunAndOfflineTheGameStillGoesOn) {
    AdRun a = playZeroToTwo(false), b = playZeroToTwo(false);
    // Must hold before the loop, which uses the same index in both runs.
    ASSERT_EQ(a.result.levels.size(), b.result.levels.size());
    for (size_t i = 0; i < a.result.levels.size(); ++i)
        EXPECT_EQ(a.result.levels[i].race.playerTime, b.result.levels[i].race.playerTime);
    // Compares the text and the order of the ad lines, not just how many there are.
    EXPECT_EQ(a.adLines, b.adLines);
    // Offline must change the ads and not the progress: no loads and no interstitials, yet the
    // saved level still reaches 3.
    AdRun offline = playZeroToTwo(true);
    ASSERT_TRUE(offline.result.completed) << offline.result.failure;
    EXPECT_EQ(offline.level, 3);
    EXPECT_EQ(offline.result.ads.loads, 0);
    EXPECT_EQ(offline.result.ads.interstitialsShown, 0);
}

}  // namespace
}  // namespace ads_test
