#pragma once
// Sandbox of the hosted analytics SDK: the operations the game relies on, driven by the frame
// clock so runs are deterministic.
//
//   auto& sdk = AnalyticsSdk::of(world);          // one per world (a WorldSystem)
//   sdk.checkAndFixDependencies([](DependencyStatus s) { ... });   // completes later
//   sdk.defaultApp(); sdk.setAnalyticsCollectionEnabled(true);
//   if (!sdk.logEvent("Start_Shape_Level_0")) { ... }              // false: refused
//
// The dependency check completes in the input step of a later frame, `dependencyLatency`
// seconds of unscaled time after it was started (a paused game still gets its answer), with
// the configured `dependencyResult`. Completions run on the frame thread.
//
// Every logEvent is recorded in order, whether or not collection is enabled (the record says
// which), so tests and the run report can read exactly what the game sent. A log call fails
// (returns false, records nothing) when the name breaks the service's rules (empty, longer
// than 40 characters) or when a failure was injected with failNextLogs(n). The SDK writes no
// log lines of its own; the game's wrapper writes its debug line after a successful call.
//
// Events logged while collection is enabled are queued for upload; takeQueued() hands them to
// the transport (the window's uploader or the --events listing) and marks them sent.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name as the SDK prints it ("Available", "UnavailableMissing", ...).
const char* dependencyStatusName(DependencyStatus status);

struct AnalyticsEvent {
    std::string name;
    bool collected = false;  // collection was enabled when it was logged
    bool sent = false;       // handed to the transport
    double gameTime = 0;
    long frame = 0;
};

class AnalyticsSdk : public WorldSystem {
  public:
    using DependencyCallback = std::function<void(DependencyStatus)>;
    static constexpr std::size_t kMaxEventNameLength = 40;

    static AnalyticsSdk& of(World& world);
    // The current world's SDK, or none when no world exists.
    static AnalyticsSdk* current();

    // Settings --------------------------------------------------------------------------------
    DependencyStatus dependencyResult = DependencyStatus::Available;
    float dependencyLatency = 0.25f;  // seconds of unscaled time
    // The next n log calls fail.
    void failNextLogs(int n) { failuresLeft_ = n; }

    // Operations ------------------------------------------------------------------------------
    void checkAndFixDependencies(DependencyCallback onDone);
    // Obtains the default app instance; the SDK must be available.
    void defaultApp();
    bool hasDefaultApp() const { return appCreated_; }
    void setAnalyticsCollectionEnabled(bool on) { collectionEnabled_ = on; }
    bool collectionEnabled() const { return collectionEnabled_; }
    // Records one event; false when the call failed.
    [[nodiscard]] bool logEvent(std::string_view name);

    // Records ---------------------------------------------------------------------------------
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    std::vector<std::string> eventNames() const;
    int count(std::string_view name) const;
    std::vector<AnalyticsEvent> takeQueued();
    int dependencyChecksStarted() const { return checksStarted_; }
    int pendingChecks() const { return static_cast<int>(pending_.size()); }
    void clear();

    void onInput(World& world) override;

  private:
    struct PendingCheck {
        double dueUnscaled;
        long startFrame;
        DependencyCallback onDone;
    };
    World* world_ = nullptr;
    std::vector<PendingCheck> pending_;
    std::vector<AnalyticsEvent> events_;
    bool collectionEnabled_ = false;
    bool appCreated_ = false;
    bool available_ = false;
    int failuresLeft_ = 0;
    int checksStarted_ = 0;
};

}  // namespace platform
