/*
 * Drives the consent SDK through a chain of callbacks, each step starting the next: Start requests
 * an update, then a form is loaded, shown if consent is still required, and loaded again after
 * dismissal. An error at a step ends the chain, as nothing further is requested. Personalisation
 * is recomputed after the update and after each form that closes without an error.
 */
#include "ads/GDPRS.h"

#include "ads/AdsConsentFirstController.h"
#include "platform/core/Log.h"

namespace ads {

namespace {
platform::ConsentSdk& consentSdk(platform::Component& c) {
    return platform::ConsentSdk::of(c.world());
}
}  // namespace

void GDPRS::Start() {
    platform::ConsentDebugSettings debug;
    debug.debugGeography = platform::DebugGeography::EEA;
    debug.testDeviceHashedIds = {kTestDeviceHashedId};
    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.debugSettings = debug;
    consentSdk(*this).update(request,
                             [self = platform::Ref<GDPRS>(this)](std::optional<platform::FormError> e) {
                                 // The SDK may answer after this component is gone; the handle is
                                 // then empty and the result is dropped.
                                 if (self) self->OnConsentInfoUpdated(e);
                             });
}

void GDPRS::OnConsentInfoUpdated(std::optional<platform::FormError> error) {
    if (error) {
        platform::Log::error(error->message);
        return;
    }
    AdsConsentFirstController::applyConsentToAds(world());
    if (consentSdk(*this).isConsentFormAvailable()) LoadConsentForm();
}

void GDPRS::LoadConsentForm() {
    consentSdk(*this).loadForm(
        [self = platform::Ref<GDPRS>(this)](std::shared_ptr<platform::ConsentForm> form,
                                            std::optional<platform::FormError> e) {
            if (self) self->OnLoadConsentForm(std::move(form), e);
        });
}

void GDPRS::OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> consentForm,
                              std::optional<platform::FormError> error) {
    if (error) {
        platform::Log::error(error->message);
        return;
    }
    _consentForm = std::move(consentForm);
    // This check ends the load and show cycle: after an answer the reloaded form is kept in
    // _consentForm but not shown, since the status is no longer Required.
    if (consentSdk(*this).consentStatus() != platform::ConsentStatus::Required) return;
    _consentForm->Show([self = platform::Ref<GDPRS>(this)](std::optional<platform::FormError> e) {
        if (self) self->OnShowForm(e);
    });
}

void GDPRS::OnShowForm(std::optional<platform::FormError> error) {
    if (error) {
        platform::Log::error(error->message);
        return;
    }
    AdsConsentFirstController::applyConsentToAds(world());
    // A fresh form, shown again only while consent is still required.
    LoadConsentForm();
}

}  // namespace ads
