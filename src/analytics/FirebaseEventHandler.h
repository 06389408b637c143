#pragma once
// FirebaseEventHandler: the rest of the analytics interface, design events and level
// progression events with their name formatting and length limits. Nothing in the game calls
// its event operations; scene bindings may.
//
// When created it publishes itself as `instance` only if no live one is published (the first
// live one wins; a destroyed one counts as none). Before its first frame it starts the SDK:
// the dependency check answers on the frame thread; available runs InitializeFirebase
// (collection on, `firebaseInitialized`), anything else writes a debug line with the
// status's name. Until then the event operations do nothing.
//
// An event the SDK refuses writes one error line (instead of the operation's debug line) and
// the operation ends there.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AnalyticsTypes.h"

namespace analytics {

class FirebaseEventHandler : public platform::Component {
  public:
    static platform::Ref<FirebaseEventHandler> instance;

    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;

    // A design event's text may have this many characters after "FB_" (40 in all).
    static constexpr size_t kMaxDesignText = 37;
    static constexpr float kInitDelay = 4;

    void Awake() override;
    void Start() override;

    void initializeFB();
    void InitializeFirebase();
    // Schedules "initializeFB" after 4 s.
    void initFBWithDelay();
    void FetchFireBase() {}

    void Analytics_DesignEvent(std::string _event);
    void Analytics_ProgressionEvent_Start(const std::string& world, int level);
    void Analytics_ProgressionEvent_Complete(const std::string& world, int level);
    void Analytics_ProgressionEvent_Failed(const std::string& world, int level);

  private:
    void progressionEvent(const std::string& world, int level, const char* suffix);
    // Logs `name`; a refusal writes one error line. True when logged.
    bool logOrReport(const std::string& name);
};

}  // namespace analytics
