/*
 * Starts the analytics SDK and sends design and level progression events through it. Start, or the
 * delayed call set up by initFBWithDelay, runs the dependency check; its answer stores the status
 * and, if the SDK is available, turns collection on and sets firebaseInitialized. The event
 * operations send nothing until that flag is set, and logOrReport's result tells them whether to
 * go on to their debug line.
 */
#include "analytics/FirebaseEventHandler.h"

#include <algorithm>

#include "analytics/Logging.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace analytics {

platform::Ref<FirebaseEventHandler> FirebaseEventHandler::instance;

void FirebaseEventHandler::Awake() {
    if (!instance) instance = this;
}

void FirebaseEventHandler::Start() {
    initializeFB();
}

void FirebaseEventHandler::initFBWithDelay() {
    INVOKE_OWN(initializeFB, kInitDelay);
}

void FirebaseEventHandler::initializeFB() {
    // The engine's debug log is always on: there is no output switch to turn on first.
    platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world());
    // The answer comes on the frame thread, maybe after this component is gone.
    platform::Ref<FirebaseEventHandler> self(this);
    bool started = sdk.checkAndFixDependencies([self](platform::DependencyStatus status) {
        FirebaseEventHandler* h = self.get();
        if (!h) return;
        h->dependencyStatus = status;
        if (status == platform::DependencyStatus::Available) {
            h->InitializeFirebase();
        } else {
            Logging::Log(std::string(" QV >>Could not resolve all Firebase dependencies: ") +
                         platform::dependencyStatusName(status));
        }
    });
    if (!started) Logging::Log("E_Firebase_Initialization");
}

void FirebaseEventHandler::InitializeFirebase() {
    Logging::Log("QV >>Enabling data collection Firebase.");
    platform::AnalyticsSdk::of(world()).setAnalyticsCollectionEnabled(true);
    // Set only after collection is on, because this flag is what lets the event operations
    // through.
    firebaseInitialized = true;
}

bool FirebaseEventHandler::logOrReport(const std::string& name) {
    platform::LogEventResult r = platform::AnalyticsSdk::of(world()).logEvent(name);
    if (!r) platform::Log::error("analytics: event " + name + " not logged: " + r.message);
    return r.ok();
}

void FirebaseEventHandler::Analytics_DesignEvent(std::string _event) {
    std::replace(_event.begin(), _event.end(), ' ', '_');
    if (!firebaseInitialized) return;
    // Text over 37 characters skips the SDK through the short circuit and still gets the debug
    // line below; only a refusal returns here. The length is that of the text without "FB_", so 37
    // makes a 40-character name.
    if (_event.size() <= kMaxDesignText && !logOrReport("FB_" + _event)) return;
    Logging::Log("Analytics Design Event : " + _event);
}

void FirebaseEventHandler::progressionEvent(const std::string& world, int level, const char* suffix) {
    if (!firebaseInitialized) return;
    std::string number = std::to_string(level);
    // World "City", level 3 and "_Start" give "FB_CityLevel_3_Start", while the debug line below
    // reads "FB_City_Level_3_Start".
    std::string name = "FB_" + world + "Level_" + number + suffix;
    // The limit covers the finished name, prefix and suffix included; a longer one ends here with
    // neither an event nor a debug line.
    if (name.size() > platform::kMaxAnalyticsNameLength) return;
    if (!logOrReport(name)) return;
    Logging::Log("FB_" + world + "_Level_" + number + suffix);
}

void FirebaseEventHandler::Analytics_ProgressionEvent_Start(const std::string& world, int level) {
    progressionEvent(world, level, "_Start");
}

void FirebaseEventHandler::Analytics_ProgressionEvent_Complete(const std::string& world, int level) {
    progressionEvent(world, level, "_Complete");
}

void FirebaseEventHandler::Analytics_ProgressionEvent_Failed(const std::string& world, int level) {
    progressionEvent(world, level, "_Failed");
}

}  // namespace analytics
