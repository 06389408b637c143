#pragma once
// GDPRS: the consent SDK's own flow. Before its first frame it refreshes the consent
// information (debug geography EEA for the listed test device); while the SDK reports consent
// as required it loads and shows the SDK's consent form, again after each dismissal, until the
// user has answered. SDK errors go to the debug log as errors and end the flow for this run.
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/sdk/ConsentSdk.h"

namespace ads {

class GDPRS : public platform::Component {
  public:
    std::shared_ptr<platform::ConsentForm> _consentForm;

    // The hashed id of the test device the debug geography applies to.
    static constexpr const char* kTestDeviceHashedId = "4F1C9A7E2B6D8035E9A1C4B7D2F06A38";

    void Start() override;
    void OnConsentInfoUpdated(std::optional<platform::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> consentForm,
                           std::optional<platform::FormError> error);
    void OnShowForm(std::optional<platform::FormError> error);
};

}  // namespace ads
