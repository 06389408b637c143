#pragma once
// Sandbox of the consent SDK (the user-messaging platform a game asks before personalised
// ads): consent information update with debug settings, form availability, consent status,
// form load and show with a dismissal action, and errors.
//
//   auto& consent = ConsentSdk::of(world);
//   consent.update(params, [](std::optional<FormError> e) { ... });      // completes later
//   if (consent.isConsentFormAvailable()) consent.loadForm([](auto form, auto error) { ... });
//   form->Show([](std::optional<FormError> e) { ... });                 // on dismissal
//
// Where the user is decides whether consent is required: the device's own geography, unless
// the request's debug settings name this device's hashed id among their test devices, when
// the debug geography counts instead. In the EEA the status is Required until the user has
// answered a form (then Obtained, which lasts for the rest of the run); elsewhere NotRequired.
//
// Results reach the game in the input step of a later frame (unscaled time). A shown form is
// answered by `settings.answer` after `answerDelay` when `autoAnswer` is set (headless runs,
// the autopilot); otherwise it stays up until answerForm() (the window's buttons). Errors
// can be set per operation. Each call is recorded for tests.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* consentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct FormError {
    int code = 0;
    std::string message;
};

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

// The user's answer on a consent form.
enum class ConsentAnswer { Consent, DoNotConsent };

struct ConsentSdkSettings {
    bool deviceInEea = false;
    std::string deviceHashedId = "0123456789ABCDEF0123456789ABCDEF";
    float latency = 0.3f;  // seconds from update or load to its completion
    ConsentAnswer answer = ConsentAnswer::Consent;
    bool autoAnswer = true;
    float answerDelay = 1;
    // Each set error is returned by the next call of that operation (once).
    std::optional<FormError> updateError, loadError, showError;
};

class ConsentSdk;

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
  public:
    using Dismissed = std::function<void(std::optional<FormError>)>;
    ConsentForm(ConsentSdk* sdk, int id) : sdk_(sdk), id_(id) {}
    void Show(Dismissed onDismissed);
    int id() const { return id_; }
    bool shown() const { return shown_; }
    void detach() { sdk_ = nullptr; }

  private:
    friend class ConsentSdk;
    ConsentSdk* sdk_;
    int id_;
    bool shown_ = false;
};

class ConsentSdk : public WorldSystem {
  public:
    using UpdateCallback = std::function<void(std::optional<FormError>)>;
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

    ~ConsentSdk() override;
    static ConsentSdk& of(World& world);
    static ConsentSdk* current();

    ConsentSdkSettings settings;

    // Operations ------------------------------------------------------------------------------
    void update(const ConsentRequestParameters& parameters, UpdateCallback onDone);
    bool isConsentFormAvailable() const { return updated_; }
    ConsentStatus consentStatus() const { return status_; }
    // What the user chose on the last form answered this run, if any.
    std::optional<ConsentAnswer> lastAnswer() const { return lastAnswer_; }
    // Ads may be personalised: consent is not required here, or the user consented.
    bool allowsPersonalisedAds() const {
        return status_ == ConsentStatus::NotRequired ||
               (status_ == ConsentStatus::Obtained && lastAnswer_ == ConsentAnswer::Consent);
    }
    void loadForm(LoadCallback onDone);
    // Forgets the answer (as a "reset" of the real SDK): the next update asks again.
    void reset();

    // The form on screen ----------------------------------------------------------------------
    const ConsentForm* shownForm() const { return shown_.get(); }
    void answerForm(ConsentAnswer answer);

    // Records ---------------------------------------------------------------------------------
    int updates() const { return updates_; }
    int formsLoaded() const { return formsLoaded_; }
    int formsShown() const { return formsShown_; }
    const ConsentRequestParameters& lastParameters() const { return lastParameters_; }

    void onInput(World& world) override;

    // Used by ConsentForm.
    void show(ConsentForm& form, ConsentForm::Dismissed onDismissed);

  private:
    void schedule(float delay, std::function<void()> work);
    bool inEea(const ConsentRequestParameters& p) const;

    World* world_ = nullptr;
    std::multimap<double, std::pair<long, std::function<void()>>> pending_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    bool answered_ = false;  // a form was answered this run
    std::optional<ConsentAnswer> lastAnswer_;
    ConsentRequestParameters lastParameters_;
    std::shared_ptr<ConsentForm> shown_;
    ConsentForm::Dismissed onDismissed_;
    double shownAt_ = 0;
    std::vector<std::shared_ptr<ConsentForm>> forms_;
    int nextId_ = 1;
    int updates_ = 0, formsLoaded_ = 0, formsShown_ = 0;
};

}  // namespace platform
