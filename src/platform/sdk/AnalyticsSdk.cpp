#include "platform/sdk/AnalyticsSdk.h"

#include <algorithm>
#include <cassert>

namespace platform {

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
    return "UnavailableOther";
}

AnalyticsSdk& AnalyticsSdk::of(World& world) {
    AnalyticsSdk& sdk = world.system<AnalyticsSdk>();
    sdk.world_ = &world;
    return sdk;
}

AnalyticsSdk* AnalyticsSdk::current() {
    World* w = World::current();
    return w ? &of(*w) : nullptr;
}

void AnalyticsSdk::checkAndFixDependencies(DependencyCallback onDone) {
    assert(world_ && "reach the SDK through AnalyticsSdk::of(world)");
    ++checksStarted_;
    pending_.push_back({world_->time().unscaledTime + std::max(0.0f, dependencyLatency),
                        world_->time().frameCount, std::move(onDone)});
}

void AnalyticsSdk::defaultApp() {
    // The real SDK refuses to create its app before the dependencies are in place.
    assert(available_ && "the default app needs an available SDK");
    appCreated_ = true;
}

bool AnalyticsSdk::logEvent(std::string_view name) {
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return false;
    }
    if (name.empty() || name.size() > kMaxEventNameLength) return false;
    AnalyticsEvent e;
    e.name = std::string(name);
    e.collected = collectionEnabled_;
    if (world_) {
        e.gameTime = world_->time().time;
        e.frame = world_->time().frameCount;
    }
    events_.push_back(std::move(e));
    return true;
}

std::vector<std::string> AnalyticsSdk::eventNames() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

int AnalyticsSdk::count(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const AnalyticsEvent& e) { return e.name == name; }));
}

std::vector<AnalyticsEvent> AnalyticsSdk::takeQueued() {
    std::vector<AnalyticsEvent> out;
    for (auto& e : events_) {
        if (!e.collected || e.sent) continue;
        e.sent = true;
        out.push_back(e);
    }
    return out;
}

void AnalyticsSdk::clear() {
    pending_.clear();
    events_.clear();
    collectionEnabled_ = appCreated_ = available_ = false;
    failuresLeft_ = checksStarted_ = 0;
}

void AnalyticsSdk::onInput(World& world) {
    world_ = &world;
    if (pending_.empty()) return;
    // Take the due checks out first: a completion may start another check.
    std::vector<PendingCheck> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        bool ready = it->startFrame < world.time().frameCount && it->dueUnscaled <= world.time().unscaledTime;
        if (ready) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : due) {
        available_ = available_ || dependencyResult == DependencyStatus::Available;
        if (c.onDone) c.onDone(dependencyResult);
    }
}

}  // namespace platform
