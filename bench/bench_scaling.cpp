// How the cost grows with the size of the world: level 0's course generated 1x, 10x and 100x
// as long as the shipped one (content::generateCourse, seeded: every segment within the sizes
// the course check allows), and the cash hub with 1x and 10x its buildings (every building copied nine times
// onto plots beyond the town, all shown). Headless, the autopilot plays at the fixed frame
// time; for each size:
//   frame_us    the median cost of a frame of racing over the first 15 s of the race, or
//               of a frame in the hub over the first 15 s of the visit (the whole frame loop)
//   collect_us  the median cost of gathering the 3-D view from the scene in those frames
//               (what the window does each frame before it draws; SceneCollector)
//   solids      the median count of solids it gathered (what is in view, which the
//               gathering must cost)
//   load_ms     building the "GamePlay" scene from its data, median of 9 loads
// Printed as figures (scale_course_frame_us_100x, ...), with the growth from the smallest
// size as ratios (scale_course_frame_growth: 100x over 1x, goal ≤ 1.5; the same for collect;
// scale_course_load_growth: 100x over 1x, goal ≤ 100, that is at most linear;
// scale_hub_frame_growth: 10x over 1x, goal ≤ 1.5). The table goes to bench/scaling.md and
// the data to bench/scaling.dat, drawn by bench/scaling.gp into bench/scaling.svg.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/GameView.h"
#include "content/CourseCheck.h"
#include "content/CourseData.h"
#include "content/CourseGenerator.h"
#include "content/CourseLayout.h"
#include "content/HubAutopilot.h"
#include "content/HubData.h"
#include "content/PlayerAutopilot.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/window/SceneCollector.h"
#include "scenes/GamePlayScene.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::GameObject;

constexpr double kMeasuredSeconds = 15;
constexpr int kLoads = 9;
constexpr uint64_t kSeed = 16;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Level 0's course, generated (seeded, every segment within the course check's sizes) to at
// least `times` the length of the shipped level 0.
content::CourseFile longerCourse(const content::CourseFile& shipped, int times) {
    content::CourseFile file = shipped;
    const float length = content::layoutCourse(*shipped.level(0)).finishZ;
    for (content::LevelCourse& level : file.levels)
        if (level.index == 0)
            level = content::generateCourse(0, kSeed, {.minLength = length * static_cast<float>(times)});
    return file;
}

bool shown(const game::ObjectRef& o) {
    return o && o->activeInHierarchy();
}

// Nine copies of every hub building, shown, on plots east and west of the town.
void tenfoldHub(platform::World& world) {
    game::GameManager* gm = game::GameManager::Instance;
    GameObject* buildings = gm && gm->CashGP ? gm->CashGP->findDescendant("Buildings") : nullptr;
    if (!buildings) return;
    std::vector<GameObject*> originals;
    for (int i = 0; i < buildings->childCount(); ++i) originals.push_back(buildings->child(i));
    for (int copy = 1; copy <= 9; ++copy) {
        const float dx = (copy % 2 ? 1.0f : -1.0f) * (20.0f + 12.0f * static_cast<float>((copy - 1) / 2));
        for (GameObject* b : originals) {
            GameObject& c = world.instantiate(*b, buildings);
            c.transform().setPosition(b->transform().position() + platform::Vec3{dx, 0, 0});
            c.SetActive(true);
        }
    }
    for (GameObject* b : originals) b->SetActive(true);
}

struct Measured {
    double frameUs = 0;
    double collectUs = 0;
    double loadMs = 0;
    double solids = 0;
    size_t objects = 0;
};

// Plays `level` headless; measures the frames of racing (or, with `hub`, of the first hub
// visit) over kMeasuredSeconds of game time.
Measured measureOnce(const content::CourseFile& courses, const content::HubFile& hub, int level, bool inHub,
                     bool tenfold, bool gather) {
    Measured out;
    auto store = platform::Store::inMemory();
    platform::PlayerPrefs::install(store.get());
    {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses, hub);
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, level);
        std::vector<double> loads;
        for (int i = 0; i < kLoads; ++i) {
            Clock::time_point t0 = Clock::now();
            world.loadScene(scenes::GamePlayScene::kName);  // outside a frame: built at once
            loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            world.step(world.fixedFrameTime);
        }
        out.loadMs = median(loads);
        GameObject& pilot = world.createObject("Autopilot");
        world.keepAlive(pilot);
        pilot.AddComponent<content::PlayerAutopilot>().courses = &courses;
        pilot.AddComponent<content::HubAutopilot>().hub = &hub;
        world.loadScene(scenes::GamePlayScene::kName);

        platform::window::WindowOptions view = app::window::gameWindowOptions();
        platform::window::SceneCollector collector;
        collector.shadowModels = view.shadowModels;
        collector.effectModel = view.effectModel;
        platform::window::SceneFrame frame;

        std::vector<double> frames, collects, solids;
        double since = -1;
        bool tenfoldDone = false;
        for (long n = 0; n < 200000; ++n) {
            Clock::time_point t0 = Clock::now();
            world.step(world.fixedFrameTime);
            const double stepUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            game::GameManager* gm = game::GameManager::Instance;
            const bool wanted = gm && (inHub ? shown(gm->CashGP) && !shown(gm->ShapeGP)
                                             : shown(gm->ShapeGP) && shown(gm->WorkingButtons));
            if (!wanted) {
                if (since >= 0) break;  // the stretch ended before its time
                continue;
            }
            if (inHub && tenfold && !tenfoldDone) {
                tenfoldHub(world);
                tenfoldDone = true;
                continue;
            }
            if (since < 0) {
                since = world.time().time;
                out.objects = world.objectCount();
            }
            if (gather) {
                Clock::time_point c0 = Clock::now();
                frame.clear();
                collector.collect(world, frame);
                collects.push_back(std::chrono::duration<double, std::micro>(Clock::now() - c0).count());
                solids.push_back(static_cast<double>(frame.solids()));
            }
            frames.push_back(stepUs);
            if (world.time().time - since >= kMeasuredSeconds) break;
        }
        out.frameUs = median(frames);
        out.collectUs = median(collects);
        out.solids = median(solids);
    }
    platform::PlayerPrefs::install(nullptr);
    return out;
}

// The frames are timed in a run of their own, and the gathering in a second, identical run
// (the game is deterministic), so neither's cache misses land on the other.
Measured measure(const content::CourseFile& courses, const content::HubFile& hub, int level, bool inHub,
                 bool tenfold) {
    Measured m = measureOnce(courses, hub, level, inHub, tenfold, false);
    const Measured gathered = measureOnce(courses, hub, level, inHub, tenfold, true);
    m.collectUs = gathered.collectUs;
    m.solids = gathered.solids;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::setStderr(false);
    content::CourseLoad shipped = content::loadCourseFile(content::defaultCourseFile());
    content::HubLoad hub = content::loadHubFile(content::defaultHubFile());
    if (!shipped.ok() || !hub.ok()) {
        std::fprintf(stderr, "bench_scaling: the course or hub file has faults\n");
        return 1;
    }
    struct Row {
        std::string what;
        int scale;
        Measured m;
    };
    std::vector<Row> rows;
    // `bench_scaling course N` or `bench_scaling hub N`: that size only (for profiling).
    if (argc > 2) {
        const std::string what = argv[1];
        const int scale = std::atoi(argv[2]);
        Measured m = what == "hub" ? measure(shipped.file, hub.file, 2, true, scale > 1)
                                   : measure(longerCourse(shipped.file, scale), hub.file, 0, false, false);
        std::printf("frame_us: %.2f us\ncollect_us: %.2f us\nsolids: %.0f\nload_ms: %.3f ms\n", m.frameUs,
                    m.collectUs, m.solids, m.loadMs);
        return 0;
    }
    for (int scale : {1, 10, 100}) {
        content::CourseFile file = longerCourse(shipped.file, scale);
        for (const std::string& f : content::courseFaults(*file.level(0), "scaled course"))
            std::fprintf(stderr, "bench_scaling: %s\n", f.c_str());
        rows.push_back({"course", scale, measure(file, hub.file, 0, false, false)});
    }
    for (int scale : {1, 10})
        rows.push_back({"hub", scale, measure(shipped.file, hub.file, 2, true, scale == 10)});

    std::ofstream dat("bench/scaling.dat");
    std::ofstream md("bench/scaling.md");
    dat << "# what scale frame_us collect_us load_ms objects solids\n";
    md << "| World | Size | Frame (us) | Gathering the view (us) | Solids in view | Scene load (ms) | "
          "Objects |\n"
       << "|---|---|---|---|---|---|---|\n";
    for (const Row& r : rows) {
        char line[200];
        std::snprintf(line, sizeof line, "%s %d %.2f %.2f %.3f %zu %.0f\n", r.what.c_str(), r.scale,
                      r.m.frameUs, r.m.collectUs, r.m.loadMs, r.m.objects, r.m.solids);
        dat << line;
        std::snprintf(line, sizeof line, "| %s | %dx | %.1f | %.1f | %.0f | %.2f | %zu |\n", r.what.c_str(),
                      r.scale, r.m.frameUs, r.m.collectUs, r.m.solids, r.m.loadMs, r.m.objects);
        md << line;
        std::printf("scale_%s_frame_us_%dx: %.2f us\n", r.what.c_str(), r.scale, r.m.frameUs);
        std::printf("scale_%s_collect_us_%dx: %.2f us\n", r.what.c_str(), r.scale, r.m.collectUs);
        if (r.what == "course") std::printf("scale_course_load_ms_%dx: %.3f ms\n", r.scale, r.m.loadMs);
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    const Measured& c1 = rows[0].m;
    const Measured& c100 = rows[2].m;
    const Measured& h1 = rows[3].m;
    const Measured& h10 = rows[4].m;
    std::printf("scale_course_frame_growth: %.2f ratio\n", ratio(c100.frameUs, c1.frameUs));
    std::printf("scale_course_collect_growth: %.2f ratio\n", ratio(c100.collectUs, c1.collectUs));
    std::printf("scale_course_load_growth: %.2f ratio\n", ratio(c100.loadMs, c1.loadMs));
    std::printf("scale_hub_frame_growth: %.2f ratio\n", ratio(h10.frameUs, h1.frameUs));
    std::printf("scale_hub_collect_growth: %.2f ratio\n", ratio(h10.collectUs, h1.collectUs));
    return 0;
}
