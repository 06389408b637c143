#pragma once
// Sandbox of the hosted analytics SDK: the operations the game relies on, with a durable
// queue and an upload to any OpenTelemetry collector.
//
//   auto& sdk = AnalyticsSdk::of(world);          // one per world (a WorldSystem)
//   sdk.configure({.queuePath = ..., .collectorUrl = ..., .serviceName = ...});   // the app
//   sdk.checkAndFixDependencies([](DependencyStatus s) { ... });   // completes later
//   sdk.defaultApp(); sdk.setAnalyticsCollectionEnabled(true);
//   LogEventResult r = sdk.logEvent("Level_Start");                // !r: refused, r.message
//
// Dependency check. It runs on a worker thread and its answer, the configured
// `dependencyResult`, reaches the caller on the frame thread, in the input step of the first
// frame after the one it started in once `dependencyLatency` seconds of unscaled time have
// passed (a paused game still gets its answer; the frame of the answer does not depend on how
// busy the machine is). Starting a check fails (returns false, nothing runs later) when
// `failCheckStart` is set or no worker thread can be started.
//
// Logging. A name must have 1 to 40 characters, letters, digits and '_' only, starting with a
// letter; parameter names follow the same rules and text values have at most 100 characters.
// A call that breaks them, or that a test made fail (failNextLogs, refuse), records nothing
// and returns the failure; the SDK writes no log line of its own about it. An accepted event
// gets a unique id and the wall-clock time, is recorded for this run (events()) and is
// pushed to the durable queue (AnalyticsQueue).
//
// Sending. Queued events are sent (AnalyticsUploader) while a collector address is
// configured, collection is enabled and the device is online; until then they wait in the
// queue, across runs. The queue keeps at most `maxQueued` events: beyond it the oldest are
// dropped, and one log line counts them when the queue next drains or the SDK shuts down.
//
// Frame thread only, except for the dependency check's worker, which touches nothing here.
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdk/AnalyticsQueue.h"
#include "platform/sdk/AnalyticsTypes.h"
#include "platform/sdk/AnalyticsUploader.h"

namespace platform {

struct AnalyticsSettings {
    std::string queuePath;     // the queue's file; empty keeps it in memory
    std::string collectorUrl;  // the collector's logs address; empty sends nothing
    std::string serviceName = "app";
    std::size_t maxQueued = AnalyticsQueue::kDefaultMaxQueued;
    std::size_t batchSize = 100;
    double retryBase = 1;  // seconds before the first retry; doubles per failure
    double retryCap = 300;
};

class AnalyticsSdk : public WorldSystem {
  public:
    using DependencyCallback = std::function<void(DependencyStatus)>;
    static constexpr std::size_t kMaxEventNameLength = kMaxAnalyticsNameLength;
    // Where an OpenTelemetry collector on this machine takes OTLP/HTTP logs.
    static constexpr std::string_view kDefaultCollectorUrl = "http://127.0.0.1:4318/v1/logs";

    static AnalyticsSdk& of(World& world);
    // The current world's SDK, or none when no world exists.
    static AnalyticsSdk* current();

    ~AnalyticsSdk() override;

    // Opens the queue and sets up sending. Until it is called the queue lives in memory and
    // nothing is sent. Call before the first event.
    void configure(AnalyticsSettings settings);
    const AnalyticsSettings& settings() const { return settings_; }

    // Test settings -----------------------------------------------------------------------------
    DependencyStatus dependencyResult = DependencyStatus::Available;
    float dependencyLatency = 0.25f;  // seconds of unscaled time
    bool failCheckStart = false;
    // The next n log calls fail.
    void failNextLogs(int n) { failuresLeft_ = n; }
    // Every log call with this name fails.
    void refuse(std::string name) { refused_.insert(std::move(name)); }

    // Operations ------------------------------------------------------------------------------
    // Starts the dependency check; false when it could not be started.
    bool checkAndFixDependencies(DependencyCallback onDone);
    // Obtains the default app instance; the SDK must be available.
    void defaultApp();
    bool hasDefaultApp() const { return appCreated_; }
    void setAnalyticsCollectionEnabled(bool on) { collectionEnabled_ = on; }
    bool collectionEnabled() const { return collectionEnabled_; }
    LogEventResult logEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});

    // Records ---------------------------------------------------------------------------------
    // The events accepted in this run, in order: all of them, or in a run that logged more
    // than kRunRecord, at least the latest kRunRecord (the rest are in the queue).
    static constexpr std::size_t kRunRecord = 10'000;
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    std::vector<std::string> eventNames() const;
    int count(std::string_view name) const;
    int dependencyChecksStarted() const { return checksStarted_; }
    int pendingChecks() const { return static_cast<int>(pending_.size()); }
    AnalyticsQueue& queue();
    // None unless a collector address is configured.
    const AnalyticsUploader* uploader() const { return uploader_.get(); }
    // Forgets this run's records and test settings (not the queue).
    void clear();

    void onInput(World& world) override;

  private:
    struct PendingCheck {
        double dueUnscaled;
        long startFrame;
        DependencyCallback onDone;
        std::shared_ptr<DependencyStatus> result;  // written by the worker before it ends
        std::thread worker;
    };
    std::string newEventId();
    void reportDropped();

    World* world_ = nullptr;
    AnalyticsSettings settings_;
    std::unique_ptr<AnalyticsQueue> queue_;
    std::unique_ptr<AnalyticsUploader> uploader_;
    std::vector<PendingCheck> pending_;
    std::vector<AnalyticsEvent> events_;
    std::set<std::string, std::less<>> refused_;
    std::mt19937_64 ids_{std::random_device{}()};
    bool collectionEnabled_ = false;
    bool appCreated_ = false;
    bool available_ = false;
    int failuresLeft_ = 0;
    int checksStarted_ = 0;
    std::size_t droppedUnreported_ = 0;
    std::size_t sentSeen_ = 0;
};

}  // namespace platform
