#pragma once
// FirebaseHandler: the event logger every analytics event of the game goes through.
//
// When created it publishes itself as `instance` (the last created wins; the handle reads as
// none once its object is gone). 4 s after it starts, FireBaseInit starts the analytics SDK
// when the device is online (dependency check, then the default app and event collection;
// an unavailable SDK writes one error line) and, online or not, probes internet connectivity
// with one web GET.
//
// LogEvent sends a named event with no parameters and writes the debug line "fb_" + name.
// When the SDK refuses the event it returns the SDK's failure to the caller instead and
// writes nothing: the game's senders go through sendEvent (EventCatalogue.h), which writes
// the failure as one error line and lets the sender carry on.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/device/WebRequest.h"
#include "platform/sdk/AnalyticsTypes.h"

namespace analytics {

class FirebaseHandler : public platform::Component {
  public:
    static platform::Ref<FirebaseHandler> instance;

    // Result of the last completed connectivity probe; false until one completes.
    bool NetworkService = false;

    // Seconds between the first frame and the SDK start-up.
    static constexpr float kInitDelay = 4;

    FirebaseHandler() = default;
    // A copy starts without probes in flight.
    FirebaseHandler(const FirebaseHandler& o) : Component(o), NetworkService(o.NetworkService) {}

    void Awake() override;
    void Start() override;

    // Logs event `s`: on success writes "fb_" + s and returns ok; otherwise returns the SDK's
    // failure and writes nothing.
    [[nodiscard]] platform::LogEventResult LogEvent(const std::string& s);
    // Starts a connectivity probe and returns the previous probe's result at once.
    bool CheckInternet();
    // Run by the delayed call "FireBaseInit".
    void FireBaseInit();

    int probesStarted() const { return probesStarted_; }

  private:
    // One GET of the configured probe address; its answer (on the frame thread) sets
    // NetworkService: true only for status 200 without network or protocol error. No retry.
    // A false answer writes one message (being offline is no fault, so never an error). The requests belong
    // to this component, so a reload abandons the ones still in flight.
    void ConnectivityProbe();

    std::vector<platform::WebRequest> probes_;
    int probesStarted_ = 0;
};

}  // namespace analytics
