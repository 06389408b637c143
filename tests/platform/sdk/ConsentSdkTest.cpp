// The consent SDK sandbox: status by geography and debug settings, the form's load, show and
// dismissal, answers by the configured user or by hand, and errors.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdk/ConsentSdk.h"

namespace {

using platform::ConsentSdk;
using platform::ConsentStatus;

// Requests finish in callbacks while the world runs, so a test starts a request, runs the world
// forward, and then checks the result and the SDK's state. The usual path is updated, loadedForm,
// then Show on the form, because a load before a successful update yields an error and no form.
// Errors and the way the form is answered are set in sdk.settings before the step they affect. The
// SDK is reached through its world, so world must be declared before sdk.
struct ConsentSdkTest : ::testing::Test {
    platform::World world;
    ConsentSdk& sdk = ConsentSdk::of(world);
    // Both settings are needed: the debug geography counts only for a device whose hashed id is
    // listed. Without the id, a device outside the EEA would stay NotRequired.
    platform::ConsentRequestParameters eeaTestDevice() const {
        platform::ConsentRequestParameters p;
        p.debugSettings.debugGeography = platform::DebugGeography::EEA;
        p.debugSettings.testDeviceHashedIds = {sdk.settings.deviceHashedId};
        return p;
    }
    // Runs one update to its end and returns its error, empty on success. The flag tells a
    // callback without an error from one that never came, since both leave the optional empty. The
    // lambda refers to locals, so it has to run before this returns.
    std::optional<platform::FormError> updated(const platform::ConsentRequestParameters& p) {
        std::optional<platform::FormError> error;
        bool done = false;
        sdk.update(p, [&](std::optional<platform::FormError> e) {
            error = e;
            done = true;
        });
        world.runFor(1);
        EXPECT_TRUE(done);
        return error;
    }
    // Gives null when the load fails and drops the error, so a test that wants the error calls
    // sdk.loadForm itself.
    std::shared_ptr<platform::ConsentForm> loadedForm() {
        std::shared_ptr<platform::ConsentForm> form;
        sdk.loadForm([&](auto f, auto) { form = f; });
        world.runFor(1);
        return form;
    }
};

TEST_F(ConsentSdkTest, WhereTheUserIsDecidesWhetherConsentIsRequired) {
    struct Case {
        bool deviceInEea;
        platform::DebugGeography debug;
        bool listed;
        ConsentStatus status;
    };
    // Without debug settings the device's own place decides. A listed device takes the debug
    // geography instead, in both directions, while an unlisted one keeps its own place: outside
    // the EEA with debug EEA is still NotRequired.
    const Case cases[] = {
        {.deviceInEea = false,
         .debug = platform::DebugGeography::Disabled,
         .listed = false,
         .status = ConsentStatus::NotRequired},
        {.deviceInEea = true,
         .debug = platform::DebugGeography::Disabled,
         .listed = false,
         .status = ConsentStatus::Required},
        {.deviceInEea = false,
         .debug = platform::DebugGeography::EEA,
         .listed = true,
         .status = ConsentStatus::Required},
        {.deviceInEea = false,
         .debug = platform::DebugGeography::EEA,
         .listed = false,
         .status = ConsentStatus::NotRequired},
        {.deviceInEea = true,
         .debug = platform::DebugGeography::NotEEA,
         .listed = true,
         .status = ConsentStatus::NotRequired},
    };
    for (const Case& c : cases) {
        // A new world for each row starts the status at Unknown again, so no row sees the result
        // of the one before.
        platform::World w;
        ConsentSdk& s = ConsentSdk::of(w);
        s.settings.deviceInEea = c.deviceInEea;
        platform::ConsentRequestParameters p;
        p.debugSettings.debugGeography = c.debug;
        if (c.listed) p.debugSettings.testDeviceHashedIds = {s.settings.deviceHashedId};
        EXPECT_EQ(s.consentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(s.isConsentFormAvailable());
        s.update(p, {});
        w.runFor(1);
        EXPECT_EQ(s.consentStatus(), c.status);
        // A form is on offer even where consent is not required.
        EXPECT_TRUE(s.isConsentFormAvailable());
        EXPECT_EQ(s.allowsPersonalisedAds(), c.status == ConsentStatus::NotRequired);
    }
}

TEST_F(ConsentSdkTest, AnAnsweredFormObtainsConsentForTheRestOfTheRun) {
    ASSERT_FALSE(updated(eeaTestDevice()));
    ASSERT_EQ(sdk.consentStatus(), ConsentStatus::Required);
    auto form = loadedForm();
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->Show([&](std::optional<platform::FormError> e) {
        EXPECT_FALSE(e);
        dismissed = true;
    });
    // The form counts as shown as soon as Show returns, before the world has run at all.
    EXPECT_EQ(sdk.shownForm(), form.get());
    world.runFor(2);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(sdk.allowsPersonalisedAds());
    // The same parameters gave Required at the start of the test; once the form is answered, a
    // further update must not ask again.
    ASSERT_FALSE(updated(eeaTestDevice()));
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentSdkTest, ByHandTheFormWaitsAndADeclineIsAnAnswerWithoutPersonalisation) {
    sdk.settings.autoAnswer = false;
    updated(eeaTestDevice());
    auto form = loadedForm();
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->Show([&](auto) { dismissed = true; });
    // Longer than the 2 that were enough for the automatic answer, so a form still open here is
    // really waiting.
    world.runFor(5);
    EXPECT_FALSE(dismissed);
    sdk.answerForm(platform::ConsentAnswer::DoNotConsent);
    world.runFrames(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Obtained);
    // Obtained says only that the user answered, so the choice itself has to be checked
    // separately.
    EXPECT_FALSE(sdk.allowsPersonalisedAds());
}

TEST_F(ConsentSdkTest, ErrorsOfEachOperation) {
    // Nothing here clears this error, so the form loaded further down relies on it serving one
    // update only.
    sdk.settings.updateError = platform::FormError{.code = 7, .message = "update failed"};
    auto e = updated(eeaTestDevice());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, "update failed");
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Unknown);

    std::optional<platform::FormError> loadError;
    sdk.loadForm([&](auto f, auto err) {
        EXPECT_FALSE(f);
        loadError = err;
    });
    world.runFor(1);
    ASSERT_TRUE(loadError) << "no form before a successful update";

    updated(eeaTestDevice());
    sdk.settings.showError = platform::FormError{.code = 8, .message = "show failed"};
    auto form = loadedForm();
    std::optional<platform::FormError> showError;
    // A failed show reports through the same callback as a dismissal.
    form->Show([&](auto err) { showError = err; });
    world.runFrames(2);
    ASSERT_TRUE(showError);
    EXPECT_EQ(showError->message, "show failed");
    EXPECT_FALSE(sdk.shownForm());
}

}  // namespace
