#include "analytics/FirebaseHandler.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/WebRequest.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace analytics {

platform::Ref<FirebaseHandler> FirebaseHandler::instance;

void FirebaseHandler::Awake() {
    instance = this;
}

void FirebaseHandler::Start() {
    RACER_INVOKE(FireBaseInit, kInitDelay);
}

void FirebaseHandler::FireBaseInit() {
    if (platform::Device::isOnline()) {
        platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world());
        // The continuation only talks to the SDK or writes the error line; it touches no
        // state of this component, which may be gone by the time the check completes.
        platform::AnalyticsSdk* sdkPtr = &sdk;
        sdk.checkAndFixDependencies([sdkPtr](platform::DependencyStatus status) {
            if (status == platform::DependencyStatus::Available) {
                sdkPtr->defaultApp();
                sdkPtr->setAnalyticsCollectionEnabled(true);
            } else {
                platform::Log::error(std::string("Could not resolve all Firebase dependencies: ") +
                                     platform::dependencyStatusName(status));
            }
        });
    }
    CheckInternet();
}

bool FirebaseHandler::CheckInternet() {
    bool previous = NetworkService;
    ConnectivityProbe();
    return previous;
}

void FirebaseHandler::ConnectivityProbe() {
    ++probesStarted_;
    std::erase_if(probes_, [](const platform::WebRequest& r) { return r.isDone(); });
    // No answer is an answer here (offline), so its log line is a message, not an error.
    platform::WebRequest::Settings probe;
    probe.failureIsAnswer = true;
    probes_.push_back(platform::WebRequest::get(
        platform::Device::probeUrl(),
        [this](const platform::WebResponse& r) {
            NetworkService = !r.isNetworkError && !r.isProtocolError && r.statusCode == 200;
        },
        probe));
}

bool FirebaseHandler::LogEvent(const std::string& s) {
    if (!platform::AnalyticsSdk::of(world()).logEvent(s)) {
        platform::Log::error("analytics: the SDK refused the event " + s);
        return false;
    }
    platform::Log::info("fb_" + s);
    return true;
}

}  // namespace analytics
