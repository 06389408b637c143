#pragma once
// The plain values of the ad SDK sandbox: positions and sizes of banners, requests, errors,
// paid-event values, rewards, adapter states and the settings that drive the sandbox.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The ad kinds the sandbox fills, each with its own fill rate, latency and show duration.
enum class AdKind { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdKindCount = 4;
const char* adKindName(AdKind kind);

// A banner's screen anchor.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* adPositionName(AdPosition position);

enum class ScreenOrientation { Portrait, Landscape };

// A banner size in density-independent pixels. Full-width sizes take the screen's width when
// the view is created; the smart and adaptive banners choose their height from it.
struct AdSize {
    static constexpr int kFullWidth = -1;
    enum class Type { Fixed, Smart, AnchoredAdaptive };

    int width = 320;
    int height = 50;
    Type type = Type::Fixed;

    static AdSize Banner() { return {320, 50, Type::Fixed}; }
    static AdSize MediumRectangle() { return {300, 250, Type::Fixed}; }
    static AdSize Leaderboard() { return {728, 90, Type::Fixed}; }
    static AdSize SmartBanner() { return {kFullWidth, 0, Type::Smart}; }
    // An anchored adaptive banner for the current orientation at `width` (kFullWidth: the
    // screen's width).
    static AdSize currentOrientationAnchoredAdaptive(int width) { return {width, 0, Type::AnchoredAdaptive}; }
    bool operator==(const AdSize&) const = default;
};

// One ad request. The game builds a default one (no keywords, extras or targeting); the
// sandbox records with each load whether it was personalised (see AdSdk::personalisedAds).
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// A failed load or a failed show.
struct AdError {
    int code = 0;
    std::string domain = "sandbox.ads";
    std::string message;
    const std::string& GetMessage() const { return message; }
};
using LoadAdError = AdError;

// What an impression earned, reported by the paid event: `value` in micros of `currencyCode`.
struct AdValue {
    std::string currencyCode = "USD";
    std::int64_t value = 0;
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise } precision = Precision::Estimated;
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::Ready;
    std::string description;
    int latencyMs = 0;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters; }
};

// What the sandbox's user does with a shown full-screen ad.
enum class AdUser {
    Watch,       // watches it to the end (a rewarded ad earns its reward), then it closes
    CloseEarly,  // closes it after `closeEarlyAfter` seconds (no reward)
    Click,       // clicks it after a second, then watches it to the end
};

struct AdKindSettings {
    double fill = 1;              // chance that a load returns an ad, 0..1
    float latency = 1;            // seconds (unscaled) from a load to its result
    float duration = 5;           // seconds a shown full-screen ad runs before it may end
    std::int64_t paidMicros = 0;  // value reported by the paid event of each impression
};

struct AdapterSetting {
    std::string name;
    bool ready = true;
    std::string description;
};

// Everything that decides what the sandbox does; tests and the command line set it.
struct AdSdkSettings {
    std::array<AdKindSettings, kAdKindCount> kinds = {
        AdKindSettings{.fill = 1, .latency = 1, .duration = 0, .paidMicros = 120},
        AdKindSettings{.fill = 1, .latency = 1, .duration = 5, .paidMicros = 2500},
        AdKindSettings{.fill = 1, .latency = 1, .duration = 15, .paidMicros = 6000},
        AdKindSettings{.fill = 1, .latency = 1, .duration = 5, .paidMicros = 1800},
    };
    // The SDK's own network adapter first, then the mediated networks.
    std::vector<AdapterSetting> adapters = {
        {.name = "sandbox.ads.MobileAds", .ready = true, .description = "Ready"},
        {.name = "sandbox.mediation.ExchangeAdapter", .ready = true, .description = "Ready"},
    };
    float initLatency = 0.5f;  // seconds from initialize() to its completion
    AdUser user = AdUser::Watch;
    float closeEarlyAfter = 2;  // seconds, for AdUser::CloseEarly
    // True: shown ads end by `user` on their own (headless runs, the autopilot). False: they
    // stay open until closeOpenAd() (a person at the window); a rewarded ad still earns its
    // reward once its duration has run.
    bool autoComplete = true;
    bool failShows = false;  // every show fails with a message instead of opening
    // Chaos for the soaks (all off by default), drawn from a seeded generator of its own so the
    // fills stay what they were: the chance that a show fails; the chance that a result or
    // event of the SDK (a load's result, an ad's events, the earned reward) comes a second
    // time, a little later; the chance that one comes up to `lateBy` seconds after its time;
    // and the device going offline and back online about every `offlineFlipEvery` seconds
    // (unscaled; 0: never).
    double failShowChance = 0;
    double duplicateChance = 0;
    double lateChance = 0;
    float lateBy = 0;
    float offlineFlipEvery = 0;
    int screenWidthDp = 360;
    int screenHeightDp = 640;
    std::uint64_t seed = 1;

    AdKindSettings& kind(AdKind k) { return kinds[static_cast<size_t>(k)]; }
    const AdKindSettings& kind(AdKind k) const { return kinds[static_cast<size_t>(k)]; }
};

}  // namespace platform
