// Physics queries on long courses: ours against Bullet's btCollisionWorld.
//
// A seeded course of N boxes along z (road slabs, walls and thin marker triggers across an
// 18-unit lane). Four racers run down it for 3 600 frames; each frame every racer casts
// three rays (down from 1 above its base, forward up to 50, and a short forward sensor from
// higher up) and one racer's body box is tested against the trigger volumes. The same
// queries run on the same boxes in our PhysicsWorld and in a Bullet collision world.
//
// Printed after the benchmark table, one `name: value unit` line each:
//   physics_frame_us           ours, per frame, N = 1 000 (goal ≤ 1)
//   physics_vs_bullet          Bullet's frame time divided by ours, N = 1 000 (goal ≥ 10)
//   physics_flatness           ours at N = 10 000 divided by ours at N = 100 (goal ≤ 1.5)
//   physics_brute_force_diffs  ray results that differ from our brute-force scan (must be 0)
//   physics_bullet_early_hits  Bullet hits closer than ours by more than 1e-4, N = 1 000
//   physics_step_us            one physics step (refresh, four kinematic bodies, contacts),
//                              N = 1 000, for information
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace platform;

constexpr int kFrames = 3600;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kRacers = 4;

struct CourseBox {
    Vec3 center;
    Vec3 half;
    bool trigger;
};

struct Course {
    std::vector<CourseBox> boxes;
    float length = 0;
};

// Slabs end to end (with a gap now and then), walls standing on some of them and markers
// across the lane, until there are n boxes.
Course makeCourse(int n, uint64_t seed) {
    Random rng(seed);
    Course c;
    float z = 0;
    while (static_cast<int>(c.boxes.size()) < n) {
        float length = rng.range(4.0f, 12.0f);
        float top = rng.range(0, 4) == 0 ? rng.range(-1.0f, 1.0f) : 0.0f;
        c.boxes.push_back({{0, top - 0.5f, z + length / 2}, {9, 0.5f, length / 2}, false});
        if (rng.range(0, 3) == 0 && static_cast<int>(c.boxes.size()) < n) {
            float h = rng.range(1.0f, 5.0f);
            c.boxes.push_back({{0, top + h / 2, z + rng.range(1.0f, length - 1)}, {9, h / 2, 0.5f}, false});
        }
        if (rng.range(0, 2) == 0 && static_cast<int>(c.boxes.size()) < n)
            c.boxes.push_back({{0, top + 2, z + rng.range(0.0f, length)}, {9, 2, 0.05f}, true});
        z += length + (rng.range(0, 5) == 0 ? rng.range(2.0f, 6.0f) : 0.0f);
    }
    c.length = z;
    return c;
}

struct Query {
    bool overlap;
    Vec3 origin;  // the box centre for an overlap
    Vec3 direction;
    float length;
};

const Vec3 kBodyHalf{0.5f, 1, 0.5f};

std::vector<Query> makeQueries(const Course& c) {
    const float lanes[kRacers] = {-6.75f, -2.25f, 2.25f, 6.75f};
    const float speeds[kRacers] = {8, 9, 10, 11};
    std::vector<Query> qs;
    qs.reserve(kFrames * (kRacers * 3 + 1));
    for (int f = 0; f < kFrames; ++f) {
        float t = static_cast<float>(f) * kFrameTime;
        Vec3 pos[kRacers];
        for (int r = 0; r < kRacers; ++r) {
            float z = std::fmod(2.0f + 3.0f * static_cast<float>(r) + speeds[r] * t, c.length);
            pos[r] = {lanes[r], 0, z};
            qs.push_back({false, pos[r] + Vec3{0, 1, 0}, Vec3::down(), 3});
            qs.push_back({false, pos[r] + Vec3{0, 0.5f, 0}, Vec3::forward(), 50});
            qs.push_back({false, pos[r] + Vec3{0, 2.5f, 0}, Vec3::forward(), 5});
        }
        qs.push_back({true, pos[f % kRacers] + Vec3{0, 1, 0}, {}, 0});
    }
    return qs;
}

// Our scene ----------------------------------------------------------------------------------

struct OurScene {
    World world;
    PhysicsWorld& physics;
    std::vector<Collider*> found;

    explicit OurScene(const Course& c) : physics(world.system<PhysicsWorld>()) {
        for (const CourseBox& b : c.boxes) {
            GameObject& o = world.createObject("Box");
            o.transform().setPosition(b.center);
            auto& col = o.AddComponent<BoxCollider>();
            col.size = b.half * 2;
            col.isTrigger = b.trigger;
        }
        physics.syncTransforms();
    }

    int run(const std::vector<Query>& qs) {
        int hits = 0;
        RaycastHit hit;
        for (const Query& q : qs) {
            if (q.overlap)
                hits +=
                    static_cast<int>(physics.overlapBox(q.origin, kBodyHalf, Quat::identity(), true, found));
            else
                hits += physics.raycast(q.origin, q.direction, hit, q.length);
        }
        return hits;
    }
};

// Bullet's scene -----------------------------------------------------------------------------

struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btBoxShape bodyShape{btVector3(kBodyHalf.x, kBodyHalf.y, kBodyHalf.z)};
    btCollisionObject body;

    explicit BulletScene(const Course& c) {
        for (const CourseBox& b : c.boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
            o->setWorldTransform(t);
            if (b.trigger)
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
        body.setCollisionShape(&bodyShape);
    }

    // The trigger volumes the body box touches.
    struct TriggerCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        std::vector<const btCollisionObject*> found;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            const btCollisionObject* other =
                a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
            if ((other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
                std::find(found.begin(), found.end(), other) == found.end())
                found.push_back(other);
            return 0;
        }
    };

    // Distance of the closest hit, or -1.
    float ray(const Query& q) {
        btVector3 from(q.origin.x, q.origin.y, q.origin.z);
        Vec3 e = q.origin + q.direction * q.length;
        btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        return cb.hasHit() ? cb.m_closestHitFraction * q.length : -1.0f;
    }

    int overlap(const Query& q) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(q.origin.x, q.origin.y, q.origin.z));
        body.setWorldTransform(t);
        TriggerCollector cb;
        cb.self = &body;
        world.contactTest(&body, cb);
        return static_cast<int>(cb.found.size());
    }

    int run(const std::vector<Query>& qs) {
        int hits = 0;
        for (const Query& q : qs) hits += q.overlap ? overlap(q) : (ray(q) >= 0);
        return hits;
    }
};

// Benchmarks ---------------------------------------------------------------------------------

constexpr uint64_t kSeed = 7;

// The same queries over the same boxes in our world or in Bullet's.
template <class Scene>
void runQueries(benchmark::State& state) {
    Course c = makeCourse(static_cast<int>(state.range(0)), kSeed);
    std::vector<Query> qs = makeQueries(c);
    Scene scene(c);
    for (auto _ : state) benchmark::DoNotOptimize(scene.run(qs));
    state.counters["per_frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Ours(benchmark::State& state) {
    runQueries<OurScene>(state);
}
void BM_Bullet(benchmark::State& state) {
    runQueries<BulletScene>(state);
}

// One physics step with four kinematic racer bodies (trigger boxes) moving down the course.
void BM_OursStep(benchmark::State& state) {
    Course c = makeCourse(static_cast<int>(state.range(0)), kSeed);
    OurScene scene(c);
    std::vector<GameObject*> racers;
    for (int r = 0; r < kRacers; ++r) {
        GameObject& o = scene.world.createObject("Racer");
        o.AddComponent<Rigidbody>().isKinematic = true;
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = kBodyHalf * 2;
        racers.push_back(&o);
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (int r = 0; r < kRacers; ++r) {
            float z = std::fmod(2.0f + 3.0f * static_cast<float>(r) + 10 * t, c.length);
            racers[static_cast<size_t>(r)]->transform().setPosition(
                {-6.75f + 4.5f * static_cast<float>(r), 1, z});
        }
        scene.physics.onPhysicsStep(scene.world, 0.02f);
    }
}

BENCHMARK(BM_Ours)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bullet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Collects each benchmark's real time per iteration (µs) while printing the usual table.
class FigureReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> micros;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                micros[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

struct Check {
    long diffs = 0;
    long early = 0;
};

// Runs the query sequence once on the given course, holding the broadphase to brute force
// (every `stride`-th frame) and counting Bullet's early hits.
Check check(int n, int stride) {
    Course c = makeCourse(n, kSeed);
    std::vector<Query> qs = makeQueries(c);
    OurScene ours(c);
    BulletScene bullet(c);
    Check out;
    const size_t perFrame = kRacers * 3 + 1;
    for (size_t i = 0; i < qs.size(); ++i) {
        const Query& q = qs[i];
        if (q.overlap || (i / perFrame) % static_cast<size_t>(stride) != 0) continue;
        RaycastHit a, b;
        bool fa = ours.physics.raycast(q.origin, q.direction, a, q.length);
        bool fb = ours.physics.raycastBruteForce(q.origin, q.direction, b, q.length);
        if (fa != fb || a.collider != b.collider || std::memcmp(&a.distance, &b.distance, sizeof(float)) != 0)
            ++out.diffs;
        float d = bullet.ray(q);
        if (d >= 0 && (!fa || d < a.distance - 1e-4f)) ++out.early;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto perFrame = [&](const char* name) {
        auto it = reporter.micros.find(name);
        return it == reporter.micros.end() ? -1.0 : it->second / kFrames;
    };
    double ours100 = perFrame("BM_Ours/100");
    double ours1k = perFrame("BM_Ours/1000");
    double ours10k = perFrame("BM_Ours/10000");
    double bullet1k = perFrame("BM_Bullet/1000");
    std::fflush(stdout);
    std::printf("\n");  // the table's last line may lack its newline
    if (ours1k > 0) std::printf("physics_frame_us: %.3f us\n", ours1k);
    if (ours1k > 0 && bullet1k > 0) std::printf("physics_vs_bullet: %.1f x\n", bullet1k / ours1k);
    if (ours100 > 0 && ours10k > 0) std::printf("physics_flatness: %.2f ratio\n", ours10k / ours100);
    auto step = reporter.micros.find("BM_OursStep/1000");
    if (step != reporter.micros.end()) std::printf("physics_step_us: %.2f us\n", step->second);

    // The checks go with the query benchmarks: a run filtered down to the step (as under
    // callgrind) skips them.
    if (ours1k > 0) {
        Check small = check(100, 1);
        Check mid = check(1000, 1);
        Check large = check(10000, 4);
        std::printf("physics_brute_force_diffs: %ld count\n", small.diffs + mid.diffs + large.diffs);
        std::printf("physics_bullet_early_hits: %ld count\n", mid.early);
    }
    benchmark::Shutdown();
    return 0;
}
