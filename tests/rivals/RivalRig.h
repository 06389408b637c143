#pragma once
// A small race for the rival tests: a GameManager holding the three rival racer objects, each
// built by the scene's own RacerAssembly and equipped by rivals::equipRival, on a course made
// of hand-placed volumes or of content::CourseBuilder segments with the rival markers.
//
// The GameManager sits on a hidden object so its own set-up never runs; the rig publishes it as
// the shared instance itself. The rivals stand in their lanes at z = 0, runner shown,
// controllers disabled until a test enables them.
#include <array>
#include <string>
#include <vector>

#include "content/CourseBuilder.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "rivals/AIController.h"
#include "rivals/AITrigger.h"
#include "rivals/RivalSetup.h"
#include "scenes/RacerAssembly.h"
#include "support/Volume.h"

namespace rivals_test {

using game::Form;
using platform::GameObject;
using platform::Vec3;

// The rivals run in the course's own rival lanes, where the rival markers are.
inline constexpr const float (&kLanes)[3] = content::CourseBuilder::kRivalLanes;

class RivalRig {
  public:
    platform::World world;
    GameObject& managerHolder = world.createObject("GameManagerHolder");
    game::GameManager& gm;
    GameObject& racers = world.createObject("Racers");
    std::array<GameObject*, 3> rivals{};
    std::array<rivals::AIController*, 3> ai{};
    std::vector<std::string> calls;  // every delayed call that ran, "name@time"

    RivalRig() : gm(addManager()) {
        game::GameManager::Instance = &gm;
        game::ObjectRef* shapes[3] = {&gm.Shape1, &gm.Shape2, &gm.Shape3};
        for (size_t i = 0; i < 3; ++i) {
            const int index = static_cast<int>(i) + 1;
            scenes::Racer r = scenes::RacerAssembly::build(racers, index, {1, 1, 1, 1});
            rivals[i] = r.root;
            ai[i] = &rivals::equipRival(*r.root, index);
            r.root->transform().setPosition({kLanes[i], 0, 0});
            *shapes[i] = r.root;
        }
        world.setCallTrace([this](const std::string& name) {
            calls.push_back(name + "@" + std::to_string(world.time().time));
        });
    }
    ~RivalRig() { game::GameManager::Instance = nullptr; }
    RivalRig(const RivalRig&) = delete;
    RivalRig& operator=(const RivalRig&) = delete;

    GameObject& rival(int i) { return *rivals[static_cast<size_t>(i)]; }
    rivals::AIController& controller(int i) { return *ai[static_cast<size_t>(i)]; }
    GameObject& body(int i, Form f) { return *rival(i).child(game::childIndex(f)); }
    platform::Animator& runnerAnim(int i) {
        return *body(i, Form::Character).GetComponent<platform::Animator>();
    }
    platform::Rigidbody& runnerBody(int i) {
        return *body(i, Form::Character).GetComponent<platform::Rigidbody>();
    }
    GameObject& triggerObject(int i) { return *rival(i).findChild("AITrigger"); }
    rivals::AITrigger& trigger(int i) { return *triggerObject(i).GetComponent<rivals::AITrigger>(); }

    // Shows exactly the body of form f, as a form change leaves the rival, and re-aims the
    // probe at it.
    void become(int i, Form f) {
        for (int k = 0; k < game::kFormCount; ++k)
            body(i, static_cast<Form>(k)).SetActive(k == game::childIndex(f));
        controller(i).ChangingRay();
    }
    Form shownForm(int i) {
        for (int k = game::kFormCount - 1; k >= 0; --k)
            if (body(i, static_cast<Form>(k)).activeInHierarchy()) return static_cast<Form>(k);
        return Form::Roller;  // none shown: never a rival's form
    }
    int shownCount(int i) {
        int n = 0;
        for (int k = 0; k < game::kFormCount; ++k)
            n += body(i, static_cast<Form>(k)).activeInHierarchy() ? 1 : 0;
        return n;
    }
    // World position of the shown body's base (0.5 below its origin).
    Vec3 basePosition(int i) { return body(i, shownForm(i)).transform().position() - Vec3{0, 0.5f, 0}; }

    // A tagged box spanning [lo, hi].
    GameObject& volume(const std::string& tag, Vec3 lo, Vec3 hi, bool trigger = true) {
        return testing_support::makeVolume(world, tag, lo, hi, trigger);
    }
    // A lane-wide road whose top is at height `top`, from z0 to z1.
    GameObject& road(float top, float z0, float z1, const std::string& tag = "Road") {
        return volume(tag, {-10, top - 1, z0}, {10, top, z1}, false);
    }

    // Runs frames until `done` holds or `seconds` of game time have passed; the time taken.
    template <class Pred>
    double runUntil(Pred done, double seconds) {
        const double start = world.time().time;
        while (!done() && world.time().time - start < seconds) world.runFrames(1);
        return world.time().time - start;
    }
    // Stands the three rivals in their lanes at z on the ground at height 0 and lets them drive.
    void startAll(float z) {
        for (int i = 0; i < 3; ++i) {
            rival(i).transform().setPosition({kLanes[i], 0, z});
            controller(i).setEnabled(true);
        }
    }
    // What passTimes follows: the rival object, or the body it shows (which lags behind it on a
    // climb or a fall).
    enum class Follow { Rival, ShownBody };
    float z(int i, Follow f) {
        GameObject& o = f == Follow::Rival ? rival(i) : body(i, shownForm(i));
        return o.transform().position().z;
    }
    struct Nothing {
        void operator()(int) const {}
    };
    // Runs frames until every rival is past `pastZ` or `seconds` have passed. Each frame calls
    // `watch(i)` for every rival, and `passed(i)` in the frame rival i first is past. The game
    // time at which each passed, or -1.
    struct Times {
        double at[3] = {-1, -1, -1};
        double operator[](int i) const { return at[i]; }
    };
    template <class Watch = Nothing, class Passed = Nothing>
    Times passTimes(float pastZ, double seconds, Follow follow, Watch watch = {}, Passed passed = {}) {
        Times times;
        double(&at)[3] = times.at;
        runUntil(
            [&] {
                bool all = true;
                for (int i = 0; i < 3; ++i) {
                    watch(i);
                    if (at[i] < 0 && z(i, follow) > pastZ) {
                        at[i] = world.time().time;
                        passed(i);
                    }
                    all = all && at[i] >= 0;
                }
                return all;
            },
            seconds);
        return times;
    }
    // Game time at which the delayed call `name` first ran, or -1.
    double callTime(const std::string& name) const {
        for (const std::string& c : calls)
            if (c.rfind(name + "@", 0) == 0) return std::stod(c.substr(name.size() + 1));
        return -1;
    }

  private:
    game::GameManager& addManager() {
        managerHolder.SetActive(false);
        return managerHolder.AddComponent<game::GameManager>();
    }
};

}  // namespace rivals_test
