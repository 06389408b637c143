// One frame of a scene of 1,000 objects carrying 200 components (goal: at most 20 µs).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/World.h"

using namespace platform;

namespace {

// Turns at 90 degrees per second of frame time, 1.5 degrees in a 1/60 s frame, so each component
// writes its transform every frame.
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += Time::deltaTime() * 90;
        transform().setLocalEulerAngles({0, angle, 0});
    }
};

// Each root has nine children, giving 100 + 900 = 1,000 objects. Children 0, 4 and 8 get a spinner
// until 200 exist: roots 0 to 65 take 198 and root 66 the last two.
void buildScene(World& world) {
    World::BuildScope scope(world);
    int made = 0;
    for (int r = 0; r < 100; ++r) {
        GameObject& root = world.createObject("root" + std::to_string(r));
        for (int c = 0; c < 9; ++c) {
            GameObject& child = root.createChild("child");
            if (made < 200 && (c % 4 == 0 || c == 8)) {
                child.AddComponent<Spinner>();
                ++made;
            }
        }
    }
}

void BM_Frame(benchmark::State& state) {
    World world;
    buildScene(world);
    // Run before the timed loop, so one-time work in the first two frames stays out of the figure.
    world.runFrames(2);
    for (auto _ : state) world.step(1.0f / 60);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
