#pragma once
// AdsConsentFirstController: the game's own first-run consent screen and the splash.
//
// On the very first run (saved "ConsentAd" 0) it shows the consent panel with its tick box
// empty, a privacy-policy link and a more-apps link; the tick box toggles between the unticked
// and ticked panels. OK shows the splash; only OK on the ticked panel saves the consent. On
// later runs the splash shows at once. The splash waits 12 s, tries the app-open ad through the
// ad manager, waits 0.1 s and loads the game scene (build index 1).
//
// While a consent panel is open no banner is displayed; ad requests are personalised only
// once the user has consented here and the consent SDK does not withhold it
// (applyConsentToAds).
#include <string>

#include "ads/MediationHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace ads {

class AdsConsentFirstController : public platform::Component {
  public:
    platform::Ref<platform::GameObject> consentad_untickpanel;
    platform::Ref<platform::GameObject> consenttad_tickpanel;
    platform::Ref<platform::GameObject> UserSplash;
    std::string PrivacyLink;
    inline static int firstcount = 0;
    std::string imagePath1;
    std::string imagePath2;
    platform::Ref<MediationHandler> mediation;
    // The store page of the developer's other apps (from the settings).
    std::string MoreAppsLink;

    void Start() override;
    void OnDestroy() override;

    void Consent1Load();
    platform::Sequence loadConsent1_Image();
    platform::Sequence WaitForMainMenu();
    void MoreApps();
    void On_tickbutton();
    void On_Untickbutton();
    void Okbutton();
    void On_withdraw();
    void On_consentokMainbutton();
    void PrivacyOpen();

    // Seconds the splash shows before the app-open ad, and before the game scene after it.
    static constexpr float kSplashSeconds = 12;
    static constexpr float kAfterAppOpenSeconds = 0.1f;
    static constexpr int kGameSceneIndex = 1;

    // Tells the ad SDK whether its requests may be personalised: only with the consent saved
    // here and no refusal (or open question) from the consent SDK.
    static void applyConsentToAds(platform::World& world);

  private:
    bool panelShown() const;
    void panelsChanged();
};

}  // namespace ads
