// The ads and the consent screen in a real window on the private virtual display, driven by a
// person's clicks through xdotool: the first run's consent panel, the splash and the app-open
// ad into a race; a rewarded video watched to the end from the needle panel. Tests skip with a
// message where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ads/AdmobAdsManager.h"
#include "ads/AdsConsentFirstController.h"
#include "ads/RewardedVideoAdz.h"
#include "app/window/GameView.h"
#include "app/window/OnScreenTest.h"
#include "content/AdsSettings.h"
#include "content/CourseData.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/sdk/AdSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/SdkOverlay.h"
#include "platform/window/VirtualDisplay.h"
#include "platform/window/WindowRunner.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"
#include "standings/NeddleTrigger.h"

namespace {

using platform::Vec2;
using platform::window::SdkOverlay;
using platform::window::VirtualDisplay;
using platform::window::WindowOptions;

constexpr Vec2 kWindow{540, 960};

using testing_window::xdotool;

// The window point at the middle of an object's rect.
Vec2 clickPoint(const platform::GameObject& o) {
    auto corners = o.GetComponent<platform::RectTransform>()->corners();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return platform::Canvas::canvasToWindow((lo + hi) * 0.5f, kWindow);
}

bool clickAt(unsigned long window, Vec2 p) {
    return xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(int(p.x)) + " " +
                   std::to_string(int(p.y)) + " click 1");
}

struct AdsOnScreen : testing_window::OnScreenTest {
    content::AdsSettings settings;

    void SetUp() override {
        OnScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (VirtualDisplay::findProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
        courses = {};  // plain roads
        platform::Device::installNew<platform::FakeDevice>();
        platform::Device::setProbeUrl("http://127.0.0.1:1/");
        ads::AdmobAdsManager::resetShared();
        game::GameManager::RunClick = false;
        // A person at the window: ads stay up until closed.
        settings.sdk.autoComplete = false;
        settings.consent.autoAnswer = false;
        settings.sdk.initLatency = 0.1f;
        for (auto& kind : settings.sdk.kinds) kind.latency = 0.1f;
        settings.sdk.kind(platform::AdKind::Rewarded).duration = 2;
    }
    void TearDown() override {
        ads::AdmobAdsManager::resetShared();
        platform::Device::reset();
        OnScreenTest::TearDown();
    }
    WindowOptions options(platform::World& world) {
        scenes::SplashScene::configureSdks(world, settings);
        scenes::SplashScene::registerWith(world, settings);
        scenes::GamePlayScene::registerWith(world, courses);
        WindowOptions o = testOptions(1.0f / 30);  // the splash's 12 s in 360 frames
        return o;
    }
};

TEST_F(AdsOnScreen, APersonConsentsWaitsOutTheSplashClosesTheAppOpenAdAndStartsARace) {
    platform::World world;
    WindowOptions o = options(world);
    o.start = [](platform::World& w) { w.loadScene(scenes::SplashScene::kName); };
    int step = 0;
    double since = 0;
    std::string failure;
    o.onFrame = [&](platform::World& w, const platform::window::FrameInfo& f) {
        auto* consent = w.findObjectOfType<ads::AdsConsentFirstController>();
        auto next = [&] {
            ++step;
            since = f.wallTime;
        };
        if (f.wallTime - since > 30) {
            failure = "stuck at step " + std::to_string(step);
            return false;
        }
        switch (step) {
            case 0:  // the consent panel, its box empty: tick it
                if (f.frame > 3 && consent && consent->consentad_untickpanel->activeSelf()) {
                    if (!clickAt(f.nativeWindow,
                                 clickPoint(*consent->consentad_untickpanel->findDescendant("TickBox"))))
                        failure = "xdotool could not click";
                    next();
                }
                break;
            case 1:  // ticked: OK
                if (consent && consent->consenttad_tickpanel->activeSelf()) {
                    clickAt(f.nativeWindow,
                            clickPoint(*consent->consenttad_tickpanel->findDescendant("OkButton")));
                    next();
                }
                break;
            case 2:  // 12 s of splash, then the app-open ad over it: close it
                if (platform::AdSdk::of(w).openAd()) {
                    clickAt(f.nativeWindow,
                            platform::Canvas::canvasToWindow(SdkOverlay::kCloseButton.center, kWindow));
                    next();
                }
                break;
            case 3:  // the game scene: tap to play
                if (auto* gm = game::GameManager::Instance.get();
                    gm && gm->TapPlay && gm->TapPlay->activeSelf()) {
                    clickAt(f.nativeWindow, clickPoint(*gm->TapPlay));
                    next();
                }
                break;
            case 4:
                if (auto* gm = game::GameManager::Instance.get(); gm && gm->raceBegan()) next();
                break;
            default:
                return false;
        }
        return failure.empty();
    };
    platform::window::WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(step, 5);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::keys::kConsentAd), 1);
    EXPECT_EQ(platform::AdSdk::of(world).shows(platform::AdKind::AppOpen), 1);
    EXPECT_FALSE(platform::AdSdk::of(world).openAd());
}

TEST_F(AdsOnScreen, APersonWatchesTheNeedlesVideoToTheEndAndTheRewardComesOnce) {
    platform::World world;
    WindowOptions o = options(world);
    o.start = [this](platform::World& w) {
        scenes::SplashScene::buildAdsManager(w, settings);
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, 12);
        w.loadScene(scenes::GamePlayScene::kName);
    };
    int step = 0;
    double since = 0, closedAt = -1;
    int claimTaps = 1;
    std::string failure;
    o.onFrame = [&](platform::World& w, const platform::window::FrameInfo& f) {
        auto* gm = game::GameManager::Instance.get();
        platform::AdSdk& sdk = platform::AdSdk::of(w);
        auto next = [&] {
            ++step;
            since = f.wallTime;
        };
        if (f.wallTime - since > 20) {
            failure = "stuck at step " + std::to_string(step);
            return false;
        }
        switch (step) {
            case 0:  // the race is over, the needle's panel up, a rewarded video ready
                if (gm && f.frame > 10 && ads::AdmobAdsManager::Instance &&
                    ads::AdmobAdsManager::Instance->IsRewardedAdReady()) {
                    gm->levelCompleted();
                    gm->ShowMultiplierPanel();
                    next();
                }
                break;
            case 1:
                if (f.wallTime - since > 0.5) {
                    clickAt(f.nativeWindow, clickPoint(*gm->MultiplierPanel->findDescendant("ClaimButton")));
                    next();
                }
                break;
            case 2:  // the video is up: watch it to the end, then close it
                // A tap the window took before the panel had settled is tapped again, as a
                // person would; a second video would still fail the "granted once" checks.
                if (!sdk.openAd() && f.wallTime - since > 3 && claimTaps < 3) {
                    clickAt(f.nativeWindow, clickPoint(*gm->MultiplierPanel->findDescendant("ClaimButton")));
                    ++claimTaps;
                    since = f.wallTime;
                }
                if (sdk.openAd() && sdk.openRewardEarned()) {
                    clickAt(f.nativeWindow,
                            platform::Canvas::canvasToWindow(SdkOverlay::kCloseButton.center, kWindow));
                    next();
                }
                break;
            case 3:
                if (!sdk.openAd()) {
                    closedAt = f.gameTime;
                    next();
                }
                break;
            case 4:  // the count-up, then the game moves on
                if (platform::PlayerPrefs::GetInt(game::keys::kCLevel) == 13 && f.gameTime - closedAt > 1)
                    next();
                break;
            default:
                return false;
        }
        return failure.empty();
    };
    platform::window::WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(step, 5);
    EXPECT_EQ(platform::AdSdk::of(world).rewardsEarned(), 1);
    ASSERT_TRUE(ads::RewardedVideoAdz::ins);
    EXPECT_EQ(ads::RewardedVideoAdz::ins->rewardsGranted(), 1) << "granted once";
    // The race's 600, then 600 times the needle's zone once.
    const float bonus = platform::PlayerPrefs::GetFloat(game::keys::kBonusCollected);
    EXPECT_EQ(platform::PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected), 600 + bonus);
    EXPECT_TRUE(standings::NeddleTrigger::Instance && standings::NeddleTrigger::Instance->rewardTaken());
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::keys::kCLevel), 13);
}

}  // namespace
