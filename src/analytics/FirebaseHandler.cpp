#include "analytics/FirebaseHandler.h"

#include "analytics/Logging.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/WebAddress.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace analytics {

platform::Ref<FirebaseHandler> FirebaseHandler::instance;

void FirebaseHandler::Awake() {
    instance = this;
}

void FirebaseHandler::Start() {
    INVOKE_OWN(FireBaseInit, kInitDelay);
}

void FirebaseHandler::FireBaseInit() {
    if (platform::Device::isOnline()) {
        platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world());
        // The continuation only talks to the SDK or writes the error line; it touches no
        // state of this component, which may be gone by the time the check completes. The
        // SDK outlives every check it answers.
        platform::AnalyticsSdk* sdkPtr = &sdk;
        bool started = sdk.checkAndFixDependencies([sdkPtr](platform::DependencyStatus status) {
            if (status == platform::DependencyStatus::Available) {
                sdkPtr->defaultApp();
                sdkPtr->setAnalyticsCollectionEnabled(true);
            } else {
                platform::Log::error(std::string("Could not resolve all Firebase dependencies: ") +
                                     platform::dependencyStatusName(status));
            }
        });
        if (!started)
            platform::Log::error("Could not resolve all Firebase dependencies: the check did not start");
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
            // A network error has its message from the request already; an answer other than
            // 200 gets one here, in the same words.
            if (!NetworkService && !r.isNetworkError)
                platform::Log::info("connectivity probe " +
                                    platform::WebAddress::forLog(platform::Device::probeUrl()) +
                                    ": no internet (status " + std::to_string(r.statusCode) + ")");
        },
        probe));
}

platform::LogEventResult FirebaseHandler::LogEvent(const std::string& s) {
    platform::LogEventResult r = platform::AnalyticsSdk::of(world()).logEvent(s);
    if (r) Logging::Log("fb_" + s);
    return r;
}

}  // namespace analytics
