// Ad chaos soak: seeded headless game runs (a few levels each, from the splash, through the
// game's own buttons) with the ad sandbox misbehaving as real networks do: random fill per ad
// kind, load latencies up to 30 s, failed shows, users closing ads early or clicking them,
// duplicated and late callbacks, and the device going offline and online.
//
//   ad_chaos_soak [--runs N] [--seed S] [--jobs J]
//   ad_chaos_soak --only SEED           one run, its debug log on standard error
//
// Every run must keep these, checked each frame by a watcher that lives through the scene
// loads: no interstitial or app-open ad while a race runs; no loading panel (interstitial or
// rewarded) open longer than its bar takes at its slowest (8.33 s of game time); every reward
// the sandbox's user earned granted exactly once (the game's dispatcher counts its grants);
// and the game reaches the next race every time (every race of the run finished, none stuck
// for 600 s of game time). Prints one line per failing run and the totals: runs, failures
// (goal 0), and how often each ad path was taken.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "ads/InterstitialMatching.h"
#include "ads/RewardedLoadingAds.h"
#include "ads/RewardedVideoAdz.h"
#include "app/AutoplayRun.h"
#include "content/AdsSettings.h"
#include "content/CourseData.h"
#include "content/HubData.h"
#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/math/Random.h"
#include "platform/sdk/AdSdk.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"
#include "support/FreshSave.h"

namespace {

// The slowest a loading bar fills: 0.1 x 1.2 a second; a frame of slack.
constexpr double kPanelBound = 1 / (0.1 * 1.2) + 0.05;

struct Totals {
    long runs = 0, failures = 0, races = 0, earned = 0, granted = 0, interstitials = 0, appOpens = 0,
         rewarded = 0, flips = 0, panels = 0;
    void add(const Totals& o) {
        runs += o.runs, failures += o.failures, races += o.races, earned += o.earned, granted += o.granted;
        interstitials += o.interstitials, appOpens += o.appOpens, rewarded += o.rewarded;
        flips += o.flips, panels += o.panels;
    }
};

// Lives on a kept-alive object: sees every frame of the run.
class ChaosWatch : public platform::Component {
  public:
    std::vector<std::string> faults;
    long granted = 0;
    long panels = 0;

    void Update() override {
        platform::World& w = world();
        platform::AdSdk& sdk = platform::AdSdk::of(w);
        game::GameManager* gm = game::GameManager::Instance.get();
        const platform::FullScreenAd* open = sdk.openAd();
        if (gm && gm->raceBegan() && open &&
            (open->kind() == platform::AdKind::Interstitial || open->kind() == platform::AdKind::AppOpen))
            fault(std::string("a full-screen ") + platform::adKindName(open->kind()) +
                  " ad while a race runs");
        watchPanel(ads::InterstitialMatching::ins.get(), interstitialPanel_, "interstitial");
        watchPanel(ads::RewardedLoadingAds::ins.get(), rewardedPanel_, "rewarded");
        // The dispatcher is rebuilt with each scene: add up what each one granted.
        ads::RewardedVideoAdz* dispatcher = ads::RewardedVideoAdz::ins.get();
        if (dispatcher != dispatcher_) {
            granted += dispatcherGranted_;
            dispatcher_ = dispatcher;
            dispatcherGranted_ = 0;
        }
        if (dispatcher) dispatcherGranted_ = dispatcher->rewardsGranted();
    }
    long totalGranted() const { return granted + dispatcherGranted_; }

  private:
    struct Panel {
        const platform::Component* which = nullptr;
        double openFor = 0;
    };
    void watchPanel(const platform::Component* panel, Panel& seen, const char* name) {
        const bool up = panel && panel->isActiveAndEnabled();
        if (!up) {
            seen = {};
            return;
        }
        if (seen.which != panel) {
            seen = {panel, 0};
            ++panels;
        }
        seen.openFor += world().time().deltaTime;
        if (seen.openFor > kPanelBound)
            fault(std::string("the ") + name + " loading panel open for more than " +
                  std::to_string(kPanelBound) + " s");
    }
    void fault(const std::string& what) {
        platform::Log::info("chaos watch: " + what + " at " + std::to_string(world().time().time) + " s");
        if (faults.size() < 3 && (faults.empty() || faults.back() != what)) faults.push_back(what);
    }

    Panel interstitialPanel_, rewardedPanel_;
    const ads::RewardedVideoAdz* dispatcher_ = nullptr;
    long dispatcherGranted_ = 0;
};

struct Data {
    content::CourseFile courses;
    content::HubFile hub;
    content::AdsSettings ads;
};

// The chaos of run `seed`, drawn from it.
void chaos(std::mt19937_64& rng, platform::AdSdkSettings& sdk) {
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (auto& kind : sdk.kinds) {
        const int f = pick(4);
        kind.fill = f == 0 ? 0.0 : f == 1 ? 1.0 : u(0, 1);
        kind.latency = static_cast<float>(pick(3) == 0 ? u(0, 1) : u(0, 30));
        if (pick(3) == 0) kind.duration = static_cast<float>(u(0, 20));
    }
    sdk.initLatency = static_cast<float>(u(0, 5));
    const platform::AdUser users[] = {platform::AdUser::Watch, platform::AdUser::CloseEarly,
                                      platform::AdUser::Click};
    sdk.user = users[pick(3)];
    sdk.closeEarlyAfter = static_cast<float>(u(0, 5));
    sdk.failShowChance = pick(2) ? u(0, 0.5) : 0;
    sdk.duplicateChance = pick(2) ? u(0, 0.6) : 0;
    sdk.lateChance = pick(2) ? u(0, 0.6) : 0;
    sdk.lateBy = static_cast<float>(u(0, 30));
    sdk.offlineFlipEvery = pick(3) ? static_cast<float>(u(2, 60)) : 0;
}

Totals oneRun(const Data& data, std::uint64_t seed) {
    Totals t;
    t.runs = 1;
    std::mt19937_64 rng(seed);
    content::AdsSettings ads = data.ads;
    chaos(rng, ads.sdk);
    ads.sdk.seed = seed;
    ads.sdk.autoComplete = true;
    ads.consent.autoAnswer = true;
    const int first = static_cast<int>(rng() % 20);
    const int last = std::min(19, first + 1 + static_cast<int>(rng() % 2));

    testing_support::FreshSave save{testing_support::FreshSave::Log::AsItIs};  // main sets the log
    platform::Device::installNew<platform::FakeDevice>();
    platform::Device::setOfflineOverride(false);
    platform::Device::setProbeUrl("http://127.0.0.1:1/");
    platform::Random::global().setSeed(seed);
    game::GameManager::RunClick = false;
    ads::AdmobAdsManager::resetShared();
    std::vector<std::string> faults;
    {
        platform::World world;
        world.makeCurrent();
        scenes::SplashScene::configureSdks(world, ads);
        scenes::SplashScene::registerWith(world, ads);
        scenes::GamePlayScene::registerWith(world, data.courses, data.hub);
        platform::GameObject& watcher = world.createObject("ChaosWatch");
        world.keepAlive(watcher);
        ChaosWatch& watch = watcher.AddComponent<ChaosWatch>();
        app::AutoplayPlan plan;
        plan.firstLevel = first;
        plan.lastLevel = last;
        plan.seed = seed;
        plan.firstScene = scenes::SplashScene::kName;
        app::AutoplayResult result = app::runAutoplay(world, data.courses, data.hub, plan);
        watch.Update();  // the last frame's grants
        faults = watch.faults;
        if (!result.completed)
            faults.push_back("the run did not complete: " +
                             (result.failure.empty() ? std::string("a race not finished") : result.failure));
        const platform::AdSdk& sdk = platform::AdSdk::of(world);
        t.races = static_cast<long>(result.levels.size());
        t.earned = sdk.rewardsEarned();
        t.granted = watch.totalGranted();
        t.interstitials = sdk.shows(platform::AdKind::Interstitial);
        t.appOpens = sdk.shows(platform::AdKind::AppOpen);
        t.rewarded = sdk.shows(platform::AdKind::Rewarded);
        t.flips = sdk.offlineFlips();
        t.panels = watch.panels;
        if (t.granted != t.earned)
            faults.push_back(std::to_string(t.earned) + " rewards earned, " + std::to_string(t.granted) +
                             " granted");
    }
    platform::Device::setOfflineOverride(false);
    if (!faults.empty()) {
        t.failures = 1;
        std::string line = "FAIL seed " + std::to_string(seed) + " (levels " + std::to_string(first) + "-" +
                           std::to_string(last) + "):";
        for (const std::string& f : faults) line += " " + f + ";";
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return t;
}

int arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = arg(argc, argv, "--runs", 2000);
    const int seed = arg(argc, argv, "--seed", 1);
    const int jobs = std::max(1, arg(argc, argv, "--jobs", 4));
    const int only = arg(argc, argv, "--only", 0);  // one seed, its debug log on stderr
    Data data;
    content::CourseLoad courses = content::loadCourseFile(content::defaultCourseFile());
    content::HubLoad hub = content::loadHubFile(content::defaultHubFile());
    content::AdsSettingsLoad ads = content::loadAdsSettingsFile(content::defaultAdsSettingsFile());
    if (!courses.ok() || !hub.ok() || !ads.ok()) {
        std::fprintf(stderr, "ad_chaos_soak: the shipped data files have faults\n");
        return 2;
    }
    data = {courses.file, hub.file, ads.settings};
    platform::Log::setStderr(false);
    if (only) {
        platform::Log::setStderr(true);
        platform::Log::setStderrInfo(true);
        Totals t = oneRun(data, static_cast<std::uint64_t>(only));
        return t.failures ? 1 : 0;
    }

    // Each job plays every jobs-th seed and reports its totals through a pipe.
    std::vector<std::pair<pid_t, int>> children;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0) return 2;
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The runs' own lines (a line per race) are not the soak's.
            if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDOUT_FILENO);
            Totals mine;
            for (int i = j; i < runs; i += jobs) mine.add(oneRun(data, static_cast<std::uint64_t>(seed + i)));
            if (write(fds[1], &mine, sizeof mine) != static_cast<ssize_t>(sizeof mine)) _exit(3);
            _exit(0);
        }
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    Totals all;
    int crashed = 0;
    for (auto [pid, fd] : children) {
        Totals part;
        const bool got = read(fd, &part, sizeof part) == static_cast<ssize_t>(sizeof part);
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "FAIL a job ended with status %d (a crash)\n", status);
            ++crashed;
        }
        all.add(part);
    }
    std::printf("ad chaos soak: runs: %ld, failures: %ld%s\n", all.runs, all.failures + crashed,
                crashed ? " (jobs crashed)" : "");
    std::printf(
        "races %ld, interstitials shown %ld, app-open %ld, rewarded %ld, rewards earned %ld, granted %ld, "
        "loading panels %ld, offline flips %ld\n",
        all.races, all.interstitials, all.appOpens, all.rewarded, all.earned, all.granted, all.panels,
        all.flips);
    return all.failures + crashed ? 1 : 0;
}
