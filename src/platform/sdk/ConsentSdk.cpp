/*
 * Plays the consent flow in simulated time: update() settles the status, loadForm() hands out a
 * form, and showing and answering that form records the choice. Callbacks are queued by schedule()
 * in pending_, and onInput() runs them in a later frame. A form loads only after a successful
 * update(), and one form at a time can be on screen, held in shown_. Errors set in settings are
 * taken when the call is made, not when it completes.
 */
#include "platform/sdk/ConsentSdk.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
constexpr double kEpsilon = 1e-9;
}

const char* consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

void ConsentForm::Show(Dismissed onDismissed) {
    if (sdk_) sdk_->show(*this, std::move(onDismissed));
}

ConsentSdk::~ConsentSdk() {
    // A form the game still holds may outlive the SDK; once detached, its Show() does nothing.
    for (auto& f : forms_) f->detach();
}

ConsentSdk& ConsentSdk::of(World& world) {
    ConsentSdk& sdk = world.system<ConsentSdk>();
    sdk.world_ = &world;
    return sdk;
}

ConsentSdk* ConsentSdk::current() {
    World* w = World::current();
    return w ? &of(*w) : nullptr;
}

void ConsentSdk::schedule(float delay, std::function<void()> work) {
    assert(world_ && "reach the SDK through ConsentSdk::of(world)");
    // The key is the due time: work queued at 10.0 with a delay of 0.3 is due at 10.3. The frame
    // number lets onInput() hold back work queued in the current frame, even with no delay.
    pending_.emplace(world_->time().unscaledTime + std::max(0.0f, delay),
                     std::make_pair(world_->time().frameCount, std::move(work)));
}

bool ConsentSdk::inEea(const ConsentRequestParameters& p) const {
    const auto& ids = p.debugSettings.testDeviceHashedIds;
    bool testDevice = std::find(ids.begin(), ids.end(), settings.deviceHashedId) != ids.end();
    if (testDevice && p.debugSettings.debugGeography == DebugGeography::EEA) return true;
    if (testDevice && p.debugSettings.debugGeography == DebugGeography::NotEEA) return false;
    return settings.deviceInEea;
}

void ConsentSdk::update(const ConsentRequestParameters& parameters, UpdateCallback onDone) {
    ++updates_;
    lastParameters_ = parameters;
    std::optional<FormError> error = std::exchange(settings.updateError, std::nullopt);
    schedule(settings.latency, [this, parameters, error, onDone = std::move(onDone)] {
        // A failed update leaves the status and updated_ as they were.
        if (!error) {
            updated_ = true;
            if (!inEea(parameters))
                status_ = ConsentStatus::NotRequired;
            else
                status_ = answered_ ? ConsentStatus::Obtained : ConsentStatus::Required;
        }
        if (onDone) onDone(error);
    });
}

void ConsentSdk::loadForm(LoadCallback onDone) {
    std::optional<FormError> error = std::exchange(settings.loadError, std::nullopt);
    // Judged at the call, so a load requested while the first update is still pending fails with
    // code 1.
    if (!error && !updated_)
        error = FormError{.code = 1, .message = "Consent information has not been updated."};
    schedule(settings.latency, [this, error, onDone = std::move(onDone)] {
        if (error) {
            if (onDone) onDone(nullptr, error);
            return;
        }
        ++formsLoaded_;
        auto form = std::make_shared<ConsentForm>(this, nextId_++);
        forms_.push_back(form);
        if (onDone) onDone(form, std::nullopt);
    });
}

void ConsentSdk::reset() {
    answered_ = false;
    lastAnswer_.reset();
    updated_ = false;
    status_ = ConsentStatus::Unknown;
}

void ConsentSdk::show(ConsentForm& form, ConsentForm::Dismissed onDismissed) {
    std::optional<FormError> error = std::exchange(settings.showError, std::nullopt);
    if (!error && form.shown_) error = FormError{.code = 2, .message = "The form has already been shown."};
    if (!error && shown_) error = FormError{.code = 3, .message = "Another form is on screen."};
    if (error) {
        schedule(0, [error, onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(error);
        });
        return;
    }
    form.shown_ = true;
    ++formsShown_;
    // Keeps the form alive on screen even if the game drops it; shared_from_this() needs a form
    // owned by a shared_ptr, as loadForm() makes them.
    shown_ = form.shared_from_this();
    onDismissed_ = std::move(onDismissed);
    shownAt_ = world_ ? world_->time().unscaledTime : 0;
}

void ConsentSdk::answerForm(ConsentAnswer answer) {
    if (!shown_) return;
    // Either answer is an answer: the user has made a choice, so it is not asked again.
    answered_ = true;
    lastAnswer_ = answer;
    if (status_ == ConsentStatus::Required) status_ = ConsentStatus::Obtained;
    shown_.reset();
    // Emptied before the action runs, so the action can show another form and store a new one
    // here.
    auto done = std::move(onDismissed_);
    onDismissed_ = {};
    schedule(0, [done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

void ConsentSdk::onInput(World& world) {
    world_ = &world;
    const TimeState& t = world.time();
    // Collected first and run after the loop, so callbacks that schedule more work do not disturb
    // the walk over pending_.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->first > t.unscaledTime + kEpsilon) break;
        if (it->second.first < t.frameCount) {
            due.push_back(std::move(it->second.second));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& work : due) work();
    // A form shown at 5.0 with a delay of 1 is answered in the first input step at 6.0 or later;
    // its dismissal action waits for the next frame.
    if (shown_ && settings.autoAnswer && t.unscaledTime + kEpsilon >= shownAt_ + settings.answerDelay)
        answerForm(settings.answer);
    std::erase_if(forms_, [&](const auto& f) { return f->shown() && f != shown_; });
}

}  // namespace platform
