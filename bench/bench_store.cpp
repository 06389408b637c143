// The cost of saving: one committed write of the saved game state, against the simple
// alternative of rewriting a JSON file of the same keys safely (write a temporary file, fsync
// it, rename it over the old one) on every change. Both work in the same folder, on the same
// disk: RACER_BENCH_DIR, else a scratch folder under the working directory.
//
// Each write is timed on its own; the counters report the median write ("median_us"), which
// leaves out the rare write that also folds the journal into the main file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's saved keys: a few ints, the cash floats, and per-character upgrade keys.
struct Key {
    std::string name;
    bool isFloat;
};

std::vector<Key> gameKeys() {
    std::vector<Key> keys;
    for (const char* k : {"CLevel", "DropUnlock", "SocietyUnlock", "Reward", "ConsentAd"})
        keys.push_back({k, false});
    for (const char* k : {"BonusCollected", "TotalBonusCollected", "TextAmount", "SaveAmount",
                          "TotalUpgradeCash", "UpgradeCash", "CollectedCash", "Cost", "Progress"})
        keys.push_back({k, true});
    for (int c = 1; c <= 6; ++c) {
        keys.push_back({"Character" + std::to_string(c), false});
        keys.push_back({"Character" + std::to_string(c) + "Cost", false});
    }
    return keys;
}

class ScratchFolder {
  public:
    ScratchFolder() {
        const char* base = std::getenv("RACER_BENCH_DIR");
        fs::path root = base && *base ? fs::path(base) : fs::current_path();
        fs::create_directories(root);
        std::string tmpl = (root / "bench-store-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("bench_store: mkdtemp");
            std::exit(1);
        }
        path_ = tmpl;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

ScratchFolder& scratch() {
    static ScratchFolder folder;
    return folder;
}

double medianMicros(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    auto mid = samples.begin() + static_cast<long>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end());
    return *mid;
}

void reportWrites(benchmark::State& state, std::vector<double>& samples) {
    double sum = 0;
    for (double s : samples) sum += s;
    state.counters["mean_us"] = samples.empty() ? 0 : sum / static_cast<double>(samples.size());
    state.counters["median_us"] = medianMicros(samples);
}

void BM_StoreWrite(benchmark::State& state) {
    const std::vector<Key> keys = gameKeys();
    const std::string path = scratch().file("store-write.db");
    auto store = platform::Store::open(path);
    std::vector<double> samples;
    samples.reserve(1 << 20);
    size_t n = 0;
    for (auto _ : state) {
        const Key& k = keys[n % keys.size()];
        const int v = static_cast<int>(n++);
        auto t0 = Clock::now();
        if (k.isFloat)
            store->setFloat(k.name, static_cast<float>(v) * 50.0f);
        else
            store->setInt(k.name, v);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    if (store->pending()) state.SkipWithError("store writes did not reach the file");
    reportWrites(state, samples);
}
BENCHMARK(BM_StoreWrite);

std::string jsonOf(const std::vector<Key>& keys, const std::vector<double>& values) {
    std::string out = "{\n";
    char buf[64];
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].isFloat)
            std::snprintf(buf, sizeof buf, "%.9g", values[i]);
        else
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(values[i]));
        out += "  \"" + keys[i].name + "\": " + buf + (i + 1 < keys.size() ? ",\n" : "\n");
    }
    return out + "}\n";
}

bool rewriteJson(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

void BM_JsonRewrite(benchmark::State& state) {
    const std::vector<Key> keys = gameKeys();
    const std::string path = scratch().file("save.json");
    std::vector<double> values(keys.size(), 0.0);
    std::vector<double> samples;
    samples.reserve(1 << 16);
    size_t n = 0;
    for (auto _ : state) {
        const size_t i = n % keys.size();
        values[i] = static_cast<double>(n++) * (keys[i].isFloat ? 50.0 : 1.0);
        auto t0 = Clock::now();
        if (!rewriteJson(path, jsonOf(keys, values))) {
            state.SkipWithError("cannot rewrite the JSON file");
            break;
        }
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    reportWrites(state, samples);
}
BENCHMARK(BM_JsonRewrite);

// Reads come from the cache in memory.
void BM_StoreRead(benchmark::State& state) {
    const std::vector<Key> keys = gameKeys();
    auto store = platform::Store::inMemory();
    for (size_t i = 0; i < keys.size(); ++i) store->setFloat(keys[i].name, static_cast<float>(i));
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->getFloat(keys[n++ % keys.size()].name));
}
BENCHMARK(BM_StoreRead);

}  // namespace

BENCHMARK_MAIN();
