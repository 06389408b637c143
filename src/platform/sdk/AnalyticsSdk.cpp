/*
 * Accepts events, stores them in a queue and lets an optional uploader send them, while dependency
 * checks wait for their answer. An accepted logEvent() call goes into the queue first and then
 * into this run's list; onInput(), run once a frame, later offers queued events to the uploader.
 * The same step delivers the answers of checks parked in pending_, which is what makes available_
 * true and defaultApp() permitted. The uploader holds a reference to the queue, so it has to go
 * before the queue is replaced or destroyed.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace platform {

namespace {

// Nanoseconds since the Unix epoch. The system clock can be set back or forward, so this stamps
// events, while waits are measured in the world's unscaled time.
std::int64_t wallNowNano() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Compares ASCII ranges instead of using the locale's rules, so each byte of an accented letter
// counts as no letter and makes a name invalid.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

LogEventResult failed(AnalyticsFailure failure, std::string message) {
    return {failure, std::move(message)};
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator is not handled.
    return "UnavailableOther";
}

const char* analyticsFailureName(AnalyticsFailure failure) {
    switch (failure) {
        case AnalyticsFailure::None:
            return "None";
        case AnalyticsFailure::InvalidName:
            return "InvalidName";
        case AnalyticsFailure::InvalidParameter:
            return "InvalidParameter";
        case AnalyticsFailure::Refused:
            return "Refused";
    }
    return "Refused";
}

// Reports the first rule broken, in the order empty, length, first letter, other characters.
// "Level_Start" gives an empty string; "1up" fails on its first character. The empty case must
// come first because front() needs a character.
std::string analyticsNameFault(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxAnalyticsNameLength)
        return "the name has " + std::to_string(name.size()) + " characters, more than " +
               std::to_string(kMaxAnalyticsNameLength);
    if (!isLetter(name.front())) return "the name does not start with a letter";
    for (char c : name)
        if (!isLetter(c) && !isDigit(c) && c != '_')
            return "the name has a character other than letters, digits and _";
    return {};
}

// AnalyticsSdk ----------------------------------------------------------------------------------

AnalyticsSdk& AnalyticsSdk::of(World& world) {
    AnalyticsSdk& sdk = world.system<AnalyticsSdk>();
    // Refreshed on each lookup, since checkAndFixDependencies() reads the clock through this
    // pointer.
    sdk.world_ = &world;
    return sdk;
}

AnalyticsSdk* AnalyticsSdk::current() {
    World* w = World::current();
    return w ? &of(*w) : nullptr;
}

AnalyticsSdk::~AnalyticsSdk() {
    // Destroying a thread that is still joinable ends the program, so each worker is joined first.
    // The callbacks of checks still waiting are not called.
    for (PendingCheck& c : pending_)
        if (c.worker.joinable()) c.worker.join();
    uploader_.reset();  // abandons a POST in flight; its events stay queued
    // The queue is still alive here, as members are destroyed after this body, so drops not yet
    // logged get their line.
    reportDropped();
}

void AnalyticsSdk::configure(AnalyticsSettings settings) {
    assert(settings.maxQueued > 0 && settings.batchSize > 0);
    settings_ = std::move(settings);
    // The old uploader refers to the old queue, so it goes before the queue is replaced. Events in
    // an earlier in-memory queue are not carried over.
    uploader_.reset();
    queue_ = AnalyticsQueue::open(settings_.queuePath, settings_.maxQueued);
    if (!settings_.collectorUrl.empty()) {
        uploader_ = std::make_unique<AnalyticsUploader>(*queue_, AnalyticsUploader::Settings{
                                                                     .url = settings_.collectorUrl,
                                                                     .serviceName = settings_.serviceName,
                                                                     .batchSize = settings_.batchSize,
                                                                     .retryBase = settings_.retryBase,
                                                                     .retryCap = settings_.retryCap,
                                                                 });
    }
}

AnalyticsQueue& AnalyticsSdk::queue() {
    // Before configure() the first use opens an in-memory queue with the default limit, so logging
    // works without any setup.
    if (!queue_) queue_ = AnalyticsQueue::open("", settings_.maxQueued);
    return *queue_;
}

bool AnalyticsSdk::checkAndFixDependencies(DependencyCallback onDone) {
    assert(world_ && "reach the SDK through AnalyticsSdk::of(world)");
    if (failCheckStart) return false;
    // A negative latency counts as zero. A check started at 10.0 s with a latency of 0.25 is due
    // at 10.25. The result sits behind a shared pointer, so the worker's target stays put while
    // the check is moved between vectors.
    PendingCheck check{world_->time().unscaledTime + std::max(0.0f, dependencyLatency),
                       world_->time().frameCount, std::move(onDone),
                       std::make_shared<DependencyStatus>(DependencyStatus::UnavailableOther), std::thread()};
    try {
        // The check itself: the sandbox's dependencies are whatever the test configured.
        check.worker = std::thread([result = check.result, answer = dependencyResult] { *result = answer; });
    } catch (const std::system_error&) {
        // The thread could not be started: the check and its callback are discarded, and
        // checksStarted_ stays as it was.
        return false;
    }
    ++checksStarted_;
    pending_.push_back(std::move(check));
    return true;
}

void AnalyticsSdk::defaultApp() {
    // The real SDK refuses to create its app before the dependencies are in place.
    assert(available_ && "the default app needs an available SDK");
    appCreated_ = true;
}

std::string AnalyticsSdk::newEventId() {
    // Two 64-bit values of 16 hex digits each, zero-padded, plus the terminator: 16 + 16 + 1 = 33.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(ids_()),
                  static_cast<unsigned long long>(ids_()));
    return text;
}

LogEventResult AnalyticsSdk::logEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    // Forced failures come before the name checks, so each call uses one up, even a call whose
    // name is invalid. After failNextLogs(2) the third call is judged normally.
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return failed(AnalyticsFailure::Refused, "the SDK failed the call");
    }
    if (refused_.contains(name)) return failed(AnalyticsFailure::Refused, "the SDK refused the event");
    if (std::string fault = analyticsNameFault(name); !fault.empty())
        return failed(AnalyticsFailure::InvalidName,
                      "invalid event name \"" + std::string(name) + "\": " + fault);
    // All parameters are checked before anything is stored, so a fault in the last one leaves no
    // partial event. A text value of size 100 passes and one of 101 is refused.
    for (const AnalyticsParameter& p : parameters) {
        if (std::string fault = analyticsNameFault(p.name); !fault.empty())
            return failed(AnalyticsFailure::InvalidParameter,
                          "invalid parameter name \"" + p.name + "\": " + fault);
        const auto* text = std::get_if<std::string>(&p.value);
        if (text && text->size() > kMaxAnalyticsTextValueLength)
            return failed(AnalyticsFailure::InvalidParameter,
                          "the value of parameter " + p.name + " has more than " +
                              std::to_string(kMaxAnalyticsTextValueLength) + " characters");
    }
    AnalyticsEvent e{newEventId(), std::string(name), std::move(parameters), wallNowNano()};
    // Pushed before the event is moved into events_, because the move empties it. Drops are only
    // added up here and logged later, so a full queue does not write a line per event.
    droppedUnreported_ += queue().push(e);
    // The run's record keeps the latest events only: a run that logs for a week stays small.
    if (events_.size() >= 2 * kRunRecord) events_.erase(events_.begin(), events_.begin() + kRunRecord);
    events_.push_back(std::move(e));
    return {};
}

std::vector<std::string> AnalyticsSdk::eventNames() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

// Counts within events_, so events trimmed from a long run are no longer included.
int AnalyticsSdk::count(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const AnalyticsEvent& e) { return e.name == name; }));
}

void AnalyticsSdk::clear() {
    // Joined before pending_ is emptied, for the same reason as in the destructor; their callbacks
    // are dropped uncalled.
    for (PendingCheck& c : pending_)
        if (c.worker.joinable()) c.worker.join();
    pending_.clear();
    events_.clear();
    refused_.clear();
    // The queue, the uploader and the count of unreported drops are left alone, so the next report
    // still includes earlier drops.
    collectionEnabled_ = appCreated_ = available_ = failCheckStart = false;
    failuresLeft_ = checksStarted_ = 0;
}

void AnalyticsSdk::reportDropped() {
    if (droppedUnreported_ == 0) return;
    Log::error("analytics queue full (" + std::to_string(queue().maxQueued()) + " events): dropped the " +
               std::to_string(droppedUnreported_) + " oldest");
    droppedUnreported_ = 0;
}

void AnalyticsSdk::onInput(World& world) {
    world_ = &world;
    if (!pending_.empty()) {
        // Take the due checks out first: a completion may start another check.
        std::vector<PendingCheck> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            bool ready =
                it->startFrame < world.time().frameCount && it->dueUnscaled <= world.time().unscaledTime;
            if (ready) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (PendingCheck& c : due) {
            // The join also makes the worker's write visible to this thread, so the result must
            // not be read before it.
            c.worker.join();  // its one assignment is long done
            // Once true it stays true, even if a later check reports otherwise. It is set before
            // the callback so that the callback can call defaultApp().
            available_ = available_ || *c.result == DependencyStatus::Available;
            if (c.onDone) c.onDone(*c.result);
        }
    }
    if (uploader_) {
        // A batch accepted since the last frame (its answer came in this frame's posted work)
        // ends a spell of dropping once the queue has room again.
        if (uploader_->sentTotal() != sentSeen_) {
            sentSeen_ = uploader_->sentTotal();
            // If the queue is still full, the count is kept and looked at again after the next
            // batch that moves events.
            if (queue_->size() < queue_->maxQueued()) reportDropped();
        }
        double now = world.time().unscaledTime;
        // Set even when nothing is sent, because a failed answer counts its wait from the last
        // time given here.
        uploader_->setTime(now);
        // The reachability question costs a system call: ask it only when a batch could go.
        if (collectionEnabled_ && uploader_->due(now) && queue_->size() > 0 && Device::isOnline())
            uploader_->send(now);
    }
}

}  // namespace platform
