/*
 * Runs the first-run consent choice and the splash, and keeps two outputs in step with them: the
 * ad manager's panel-open flag and the ad SDK's personalisation flag. Start either goes straight
 * to the splash or shows the unticked panel; the tick buttons then swap panels, and Okbutton
 * starts the same WaitForMainMenu sequence that loads the game scene. Changes to panel visibility
 * end in panelsChanged, which recomputes both flags from the panels and the saved value.
 */
#include "ads/AdsConsentFirstController.h"

#include "ads/AdmobAdsManager.h"
#include "game/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/store/PlayerPrefs.h"

namespace ads {

using platform::PlayerPrefs;

namespace {
void setShown(const platform::Ref<platform::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
// A missing object counts as hidden, so an unbound panel neither holds banners back nor reads as
// ticked.
bool shown(const platform::Ref<platform::GameObject>& o) {
    return o && o->activeSelf();
}
}  // namespace

// Personalisation needs the saved value to be exactly 1 and no objection from the consent SDK:
// Required, or Obtained without permission, withholds it, and other statuses do not. With 1 saved
// and Required the flag is false; once the status is Obtained with permission, calling this again
// makes it true.
void AdsConsentFirstController::applyConsentToAds(platform::World& world) {
    platform::ConsentSdk& consent = platform::ConsentSdk::of(world);
    const platform::ConsentStatus status = consent.consentStatus();
    const bool withheld = status == platform::ConsentStatus::Required ||
                          (status == platform::ConsentStatus::Obtained && !consent.allowsPersonalisedAds());
    platform::AdSdk::of(world).personalisedAds =
        PlayerPrefs::GetInt(game::keys::kConsentAd) == 1 && !withheld;
}

void AdsConsentFirstController::Start() {
    if (PlayerPrefs::GetInt(game::keys::kConsentAd) != 0) {
        setShown(consentad_untickpanel, false);
        setShown(UserSplash, true);
        // The sequence starts before mediation is set below, which works because it first reads
        // mediation after the 12-second wait.
        StartCoroutine(WaitForMainMenu());
    } else {
        Consent1Load();
        // The first run's consent screen is shown explicitly: a scene that starts with the
        // panel hidden would otherwise stay blank for good.
        setShown(consenttad_tickpanel, false);
        setShown(consentad_untickpanel, true);
    }
    platform::Time::setTimeScale(1);
    mediation = MediationHandler::find();
    panelsChanged();
}

// A controller destroyed with a panel still open would otherwise leave the flag set and keep
// banners hidden.
void AdsConsentFirstController::OnDestroy() {
    AdmobAdsManager::setConsentPanelOpen(false);
}

void AdsConsentFirstController::Consent1Load() {
    setShown(UserSplash, false);
}

platform::Sequence AdsConsentFirstController::loadConsent1_Image() {
    co_await platform::WaitForSeconds{0.1f};
    // Read after the wait, so consent saved in the meantime keeps the panel closed.
    if (PlayerPrefs::GetInt(game::keys::kConsentAd) == 0) setShown(consentad_untickpanel, true);
    panelsChanged();
}

platform::Sequence AdsConsentFirstController::WaitForMainMenu() {
    co_await platform::WaitForSeconds{kSplashSeconds};
    if (mediation && platform::Device::isOnline() && AdmobAdsManager::Instance)
        AdmobAdsManager::Instance->ShowAppOpenAd();
    co_await platform::WaitForSeconds{kAfterAppOpenSeconds};
    world().loadScene(kGameSceneIndex);
}

void AdsConsentFirstController::MoreApps() {
    if (platform::Device::isOnline()) platform::Device::openURL(MoreAppsLink);
}

void AdsConsentFirstController::On_tickbutton() {
    setShown(consenttad_tickpanel, true);
    setShown(consentad_untickpanel, false);
    panelsChanged();
}

void AdsConsentFirstController::On_Untickbutton() {
    setShown(consenttad_tickpanel, false);
    setShown(consentad_untickpanel, true);
    panelsChanged();
}

void AdsConsentFirstController::Okbutton() {
    // Only the ticked box is consent: OK on the unticked panel goes on without saving it, and
    // the next run asks again.
    const bool ticked = shown(consenttad_tickpanel);
    setShown(UserSplash, true);
    setShown(consentad_untickpanel, false);
    setShown(consenttad_tickpanel, false);
    // Saved before panelsChanged, which reads the stored value to set personalisation.
    if (ticked) PlayerPrefs::SetInt(game::keys::kConsentAd, 1);
    panelsChanged();
    StartCoroutine(WaitForMainMenu());
}

void AdsConsentFirstController::On_withdraw() {
    PlayerPrefs::SetInt(game::keys::kConsentAd, 0);
    applyConsentToAds(world());
}

void AdsConsentFirstController::On_consentokMainbutton() {
    PlayerPrefs::SetInt(game::keys::kConsentAd, 1);
    applyConsentToAds(world());
}

void AdsConsentFirstController::PrivacyOpen() {
    platform::Device::openURL(PrivacyLink);
}

bool AdsConsentFirstController::panelShown() const {
    return shown(consentad_untickpanel) || shown(consenttad_tickpanel);
}

void AdsConsentFirstController::panelsChanged() {
    AdmobAdsManager::setConsentPanelOpen(panelShown());
    applyConsentToAds(world());
}

}  // namespace ads
