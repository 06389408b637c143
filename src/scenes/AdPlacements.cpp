#include "scenes/AdPlacements.h"

#include "ads/BannerAdz.h"
#include "ads/InterstitialMatching.h"
#include "ads/RewardPref.h"
#include "ads/RewardedLoadingAds.h"
#include "ads/RewardedVideoAdz.h"
#include "ads/ShowMediumRectangle.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/RaceUi.h"
#include "standings/NeddleTrigger.h"
#include "standings/UpgradeCharacter.h"

namespace scenes {

using game::GameManager;
using platform::GameObject;
using platform::Vec2;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

struct LoadingPanel {
    GameObject* root;
    platform::Slider* bar;
    platform::Text* text;
};

// A dimmed full-screen panel with a title, a bar of range 0..1 and its percentage; hidden.
LoadingPanel loadingPanel(GameObject& canvas, const std::string& name, const std::string& title) {
    GameObject& p = RaceUi::widget(canvas, name, kCentre, {0, 0}, {1080, 1920});
    p.AddComponent<platform::Image>("panel").color = {0.04f, 0.05f, 0.10f, 1};  // opaque: its words read
    RaceUi::label(p, "Title", kCentre, {0, 260}, title, 64);
    GameObject& track = RaceUi::widget(p, "SliderBar", kCentre, {0, 0}, {820, 70});
    auto& bar = track.AddComponent<platform::Slider>();
    bar.minValue = 0;
    bar.maxValue = 1;
    GameObject& label = RaceUi::label(p, "LoadingText", kCentre, {0, -180}, "0", 64);
    p.SetActive(false);
    return {&p, &bar, label.GetComponent<platform::Text>()};
}

// The button now opens `panel` (after its own bindings); whatever it did before is dropped.
void opens(GameObject& button, GameObject& panel, bool keepBindings = false) {
    auto* b = button.GetComponent<platform::Button>();
    if (!keepBindings) b->clearOnClick();
    b->onClick(
        [ref = platform::Ref<GameObject>(&panel)] {
            if (ref) ref->SetActive(true);
        },
        "Show" + panel.name);
}

// A reward button: saves its reward number, then opens the rewarded panel.
void rewardButton(GameObject* button, ads::RewardPref& pref, int reward, GameObject& panel) {
    if (!button) {
        platform::Log::error("ad placements: no button for reward " + std::to_string(reward));
        return;
    }
    auto* b = button->GetComponent<platform::Button>();
    b->clearOnClick();
    b->bind(pref, &ads::RewardPref::RewardPrefSet, reward, "RewardPrefSet");
    opens(*button, panel, true);
}

GameObject* descendant(const game::ObjectRef& root, const char* name) {
    return root ? root->findDescendant(name) : nullptr;
}

}  // namespace

void AdPlacements::bindHooks() {
    ads::InterstitialMatching::pressNext = [] {
        if (GameManager* gm = GameManager::Instance.get()) gm->OnPressNext();
    };
    ads::InterstitialMatching::pressRun = [] {
        if (GameManager* gm = GameManager::Instance.get()) gm->OnPressRun();
    };
    ads::RewardedVideoAdz::multiplierReward = [] {
        if (standings::NeddleTrigger* needle = standings::NeddleTrigger::Instance.get())
            needle->OnPressReward();
    };
    ads::RewardedVideoAdz::upgradeReward = [] {
        if (standings::UpgradeCharacter* up = standings::UpgradeCharacter::Instance.get())
            up->OnVideoUpgrade();
    };
    ads::RewardedVideoAdz::boostReward = [] {
        if (GameManager* gm = GameManager::Instance.get()) gm->OnPressNos();
    };
    ads::RewardedVideoAdz::newPlayerReward = [] {
        if (GameManager* gm = GameManager::Instance.get()) gm->ShowMultiplierPanel();
    };
}

void AdPlacements::build(GameObject& canvas, GameManager& gm) {
    bindHooks();

    // The reward dispatcher and the reward buttons.
    GameObject& dispatcher = canvas.createChild("RewardedVideoAdz");
    dispatcher.AddComponent<ads::RewardedVideoAdz>();
    auto& pref = dispatcher.AddComponent<ads::RewardPref>();

    LoadingPanel rewarded = loadingPanel(canvas, kRewardedPanel, "Your reward video is coming");
    auto& rla = rewarded.root->AddComponent<ads::RewardedLoadingAds>();
    rla.SliderBar = rewarded.bar;
    rla.loadingTxt = rewarded.text;

    rewardButton(descendant(gm.MultiplierPanel, "ClaimButton"), pref, 1, *rewarded.root);
    rewardButton(descendant(gm.UpgradePanel, "VideoButton"), pref, 2, *rewarded.root);
    // Boost by video: across the screen from the boost button, shown with it when play is
    // pressed (a child of it, not of the form buttons' panel, whose buttons are the forms).
    if (gm.NosButton) {
        GameObject& boost =
            RaceUi::button(*gm.NosButton, kBoostVideoButton, {0, 0.5f}, {-640, 0}, {220, 160}, "Video boost");
        boost.GetComponent<platform::Image>()->color = {0.40f, 0.75f, 0.95f, 1};
        rewardButton(&boost, pref, 3, *rewarded.root);
    }
    rewardButton(gm.GetButton.get(), pref, 4, *rewarded.root);

    // Every way on from the result panels goes through one interstitial bar (Game1).
    LoadingPanel next = loadingPanel(canvas, kNextPanel, "Next race");
    auto& nextBar = next.root->AddComponent<ads::InterstitialMatching>();
    nextBar.SliderBar = next.bar;
    nextBar.loadingTxt = next.text;
    nextBar.Game1 = true;
    for (GameObject* b :
         {gm.OkButton.get(), gm.NoThanks.get(), descendant(gm.MultiplierPanel, "NoThanksButton")})
        if (b) opens(*b, *next.root);

    // Banners: the small one on the race screen and on the unlock and multiplier panels, the
    // medium rectangle on the rank panel. (The rank panel carries no small banner: the unlock
    // panel opens before the rank panel closes, and a hide after the show would win.)
    for (const game::ObjectRef* screen : {&gm.WorkingButtons, &gm.UnlockPanel, &gm.MultiplierPanel})
        if (*screen) (*screen)->AddComponent<ads::BannerAdz>();
    if (gm.RankPanel) gm.RankPanel->AddComponent<ads::ShowMediumRectangle>().IsShowMedium = true;

    // The hub's way out (Game2), on the hub's own canvas.
    GameObject* run = descendant(gm.CashGP, "RunButton");
    GameObject* hubCanvas = run ? run->parent() : nullptr;
    if (!run || !hubCanvas) {
        platform::Log::info(
            "ad placements: the hub has no run button yet; it leads on without an interstitial");
        return;
    }
    LoadingPanel leave = loadingPanel(*hubCanvas, kRunPanel, "Next race");
    auto& runBar = leave.root->AddComponent<ads::InterstitialMatching>();
    runBar.SliderBar = leave.bar;
    runBar.loadingTxt = leave.text;
    runBar.Game2 = true;
    opens(*run, *leave.root);
}

}  // namespace scenes
