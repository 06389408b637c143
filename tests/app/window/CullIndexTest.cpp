// The window finds the cull volumes in view through an index it keeps between frames: what it
// gathers must be exactly what a walk of every object gathers, on the shipped courses and on
// generated ones, through the whole game, and after objects move, come, go, change parents or
// hide; and the index must be kept while nothing it holds changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/window/GameView.h"
#include "content/CourseBuilder.h"
#include "content/CourseData.h"
#include "content/CourseGenerator.h"
#include "content/CourseLayout.h"
#include "content/HubAutopilot.h"
#include "content/HubData.h"
#include "content/PlayerAutopilot.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CullVolume.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/window/SceneCollector.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

using platform::GameObject;
using platform::MeshRenderer;
using platform::Quat;
using platform::Vec3;
using platform::window::DrawInstance;
using platform::window::SceneCollector;
using platform::window::SceneFrame;

namespace {

bool sameSolid(const DrawInstance& a, const DrawInstance& b) {
    return a.model.m == b.model.m && a.color == b.color && a.primitive == b.primitive;
}

// The same draw list: the same solids placed, coloured and ordered the same, the same shadows,
// camera and counts.
void expectSameFrame(const SceneFrame& indexed, const SceneFrame& walked, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(indexed.opaque.size(), walked.opaque.size());
    ASSERT_EQ(indexed.transparent.size(), walked.transparent.size());
    ASSERT_EQ(indexed.shadows.size(), walked.shadows.size());
    for (size_t i = 0; i < walked.opaque.size(); ++i)
        ASSERT_TRUE(sameSolid(indexed.opaque[i], walked.opaque[i])) << "opaque solid " << i;
    for (size_t i = 0; i < walked.transparent.size(); ++i)
        ASSERT_TRUE(sameSolid(indexed.transparent[i], walked.transparent[i])) << "see-through solid " << i;
    for (size_t i = 0; i < walked.shadows.size(); ++i) {
        EXPECT_EQ(indexed.shadows[i].center, walked.shadows[i].center);
        EXPECT_EQ(indexed.shadows[i].radius, walked.shadows[i].radius);
        EXPECT_EQ(indexed.shadows[i].strength, walked.shadows[i].strength);
    }
    EXPECT_EQ(indexed.camera.position, walked.camera.position);
    EXPECT_EQ(indexed.culled, walked.culled);
    EXPECT_EQ(indexed.culledGroups, walked.culledGroups);
}

// Two collectors over one world: one through the index, one walking every object.
struct Gatherers {
    SceneCollector indexed, walked;
    SceneFrame withIndex, byWalk;

    Gatherers() {
        platform::window::WindowOptions game = app::window::gameWindowOptions();
        for (SceneCollector* c : {&indexed, &walked}) {
            c->shadowModels = game.shadowModels;
            c->effectModel = game.effectModel;
            c->aspect = 540.0f / 960.0f;
        }
        walked.useIndex = false;
    }
    // Gathers both; their frames must match.
    void compare(const platform::World& world, const std::string& where) {
        indexed.collect(world, withIndex);
        walked.collect(world, byWalk);
        expectSameFrame(withIndex, byWalk, where);
    }
};

// Along a course from behind its start to past its finish, looking ahead, back, aside and
// down from above: the frames must match at every stand, and some stands must leave volumes out.
void compareAlongCourse(const content::LevelCourse& course, const std::string& origin) {
    platform::World world;
    GameObject& cameraObject = world.createObject("Camera");
    cameraObject.AddComponent<platform::Camera>();
    GameObject& levels = world.createObject("Levels");
    content::BuiltCourse built = content::CourseBuilder::build(world, course, &levels);
    Gatherers g;
    int leftOut = 0;
    size_t drawn = 0;
    const Quat views[] = {Quat::euler({10, 0, 0}), Quat::euler({10, 180, 0}), Quat::euler({0, 90, 0}),
                          Quat::euler({60, 0, 0})};
    for (float z = content::CourseGeometry::kStartZ - 60; z < built.layout.finishZ + 60; z += 23) {
        for (const Quat& view : views) {
            cameraObject.transform().setPosition({2, 6, z});
            cameraObject.transform().setRotation(view);
            g.compare(world,
                      origin + " level " + std::to_string(course.index) + " at z " + std::to_string(z));
            if (testing::Test::HasFatalFailure()) return;
            leftOut += g.withIndex.culledGroups;
            drawn += g.withIndex.solids();
        }
    }
    EXPECT_GT(leftOut, 0) << origin << " level " << course.index << ": no stand left a volume out";
    EXPECT_GT(drawn, 0u) << origin << " level " << course.index << ": nothing drawn anywhere";
}

TEST(CullIndexTest, GathersWhatTheWalkGathersAlongEveryShippedCourse) {
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    for (const content::LevelCourse& course : load.file.levels) compareAlongCourse(course, "shipped");
}

TEST(CullIndexTest, GathersWhatTheWalkGathersAlongGeneratedCourses) {
    for (uint64_t seed : {3u, 16u})
        compareAlongCourse(content::generateCourse(0, seed, {.minLength = 3000}),
                           "generated seed " + std::to_string(seed));
}

// A row of pieces along z, each with its volume around a unit box, under one parent; a
// camera at the origin looks along +z, so the pieces behind it and those past the fog are out
// of view.
struct Row {
    platform::World world;
    GameObject& cameraObject = world.createObject("Camera");
    GameObject& row = world.createObject("Row");
    GameObject& other = world.createObject("Other");
    std::vector<GameObject*> pieces;
    Gatherers g;

    Row() {
        cameraObject.AddComponent<platform::Camera>();
        cameraObject.transform().setPosition({0, 2, 0});
        for (int i = 0; i < 60; ++i) pieces.push_back(&piece(row, -100.0f + 10.0f * static_cast<float>(i)));
        other.transform().setPosition({0, 0, 130});
    }
    GameObject& piece(GameObject& parent, float z) {
        GameObject& p = parent.createChild("Piece");
        p.transform().setPosition({0, 0, z});
        p.AddComponent<MeshRenderer>(MeshRenderer::Primitive::Box, Vec3{1, 1, 1}, platform::Color{});
        p.AddComponent<platform::CullVolume>().setBox({}, {1.5f, 1.5f, 1.5f});
        return p;
    }
    GameObject& at(float z) {
        for (GameObject* p : pieces)
            if (p->transform().position().z == z) return *p;
        ADD_FAILURE() << "no piece at " << z;
        return *pieces.front();
    }
    // A shown box 130 ahead of the piece behind the camera: outside that piece's volume, so
    // shown only while the volume is not in effect.
    GameObject& strayBelowFirst() {
        GameObject& stray = pieces.front()->createChild("Stray");
        stray.transform().setLocalPosition({0, 0, 130});
        stray.AddComponent<MeshRenderer>(MeshRenderer::Primitive::Sphere, Vec3{1, 1, 1}, platform::Color{});
        return stray;
    }
};

TEST(CullIndexTest, FollowsEveryChangeToTheWorld) {
    struct Change {
        const char* name;
        std::function<void(Row&)> before;  // made before the index is first worked out
        std::function<void(Row&)> change;
    };
    const Change changes[] = {
        {.name = "a piece behind the camera moves ahead",
         .before = nullptr,
         .change =
             [](Row& r) {
                 r.pieces.front()->transform().setPosition({0, 0, 15});
             }},
        {.name = "the row moves back",
         .before = nullptr,
         .change =
             [](Row& r) {
                 r.row.transform().setPosition({0, 0, -200});
             }},
        {.name = "the row turns",
         .before = nullptr,
         .change =
             [](Row& r) {
                 r.row.transform().setRotation(Quat::euler({0, 180, 0}));
             }},
        {.name = "a piece is added in view",
         .before = nullptr,
         .change =
             [](Row& r) {
                 r.piece(r.row, 25).transform().setLocalPosition({1, 0, 25});
             }},
        {.name = "a piece in view is destroyed",
         .before = nullptr,
         .change = [](Row& r) { r.world.destroy(r.at(20)); }},
        {.name = "a piece behind the camera takes a parent ahead",
         .before = nullptr,
         .change = [](Row& r) { r.pieces.front()->setParent(&r.other, false); }},
        {.name = "a root piece behind the camera moves ahead",
         .before = [](Row& r) { r.pieces.front()->setParent(nullptr, true); },
         .change =
             [](Row& r) {
                 r.pieces.front()->transform().setPosition({0, 0, 15});
             }},
        {.name = "a piece in view is hidden",
         .before = nullptr,
         .change = [](Row& r) { r.at(40).SetActive(false); }},
        {.name = "a hidden piece is shown",
         .before = [](Row& r) { r.at(40).SetActive(false); },
         .change = [](Row& r) { r.at(40).SetActive(true); }},
        {.name = "the row is hidden and shown again with a piece moved",
         .before = nullptr,
         .change =
             [](Row& r) {
                 r.row.SetActive(false);
                 r.pieces.front()->transform().setPosition({0, 0, 35});
                 r.row.SetActive(true);
             }},
        {.name = "a volume is switched off",
         .before = [](Row& r) { r.strayBelowFirst(); },
         .change = [](Row& r) { r.pieces.front()->GetComponent<platform::CullVolume>()->setEnabled(false); }},
        {.name = "a volume is switched on",
         .before =
             [](Row& r) {
                 r.strayBelowFirst();
                 r.pieces.front()->GetComponent<platform::CullVolume>()->setEnabled(false);
             },
         .change = [](Row& r) { r.pieces.front()->GetComponent<platform::CullVolume>()->setEnabled(true); }},
        {.name = "a volume's box is set anew",
         .before = [](Row& r) { r.strayBelowFirst(); },
         .change =
             [](Row& r) {
                 r.pieces.front()->GetComponent<platform::CullVolume>()->setBox({0, 0, 130}, {2, 2, 2});
             }},
        {.name = "a volume is destroyed",
         .before = [](Row& r) { r.strayBelowFirst(); },
         .change = [](Row& r) { r.world.destroy(*r.pieces.front()->GetComponent<platform::CullVolume>()); }},
        {.name = "a piece is copied and the copy moved ahead",
         .before = nullptr,
         .change =
             [](Row& r) {
                 r.world.instantiate(*r.pieces.front(), &r.row).transform().setLocalPosition({-1, 0, 12});
             }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Row r;
        if (c.before) c.before(r);
        r.g.compare(r.world, "before");
        const SceneFrame walkedBefore = r.g.byWalk;
        c.change(r);
        r.world.step(r.world.fixedFrameTime);  // destroys and re-parentings settle at the frame's end
        r.g.compare(r.world, "after");
        // The change shows in what is drawn, so an index left as it was would be caught.
        bool drawnAlike = walkedBefore.solids() == r.g.byWalk.solids();
        for (size_t i = 0; drawnAlike && i < walkedBefore.opaque.size(); ++i)
            drawnAlike = sameSolid(walkedBefore.opaque[i], r.g.byWalk.opaque[i]);
        EXPECT_FALSE(drawnAlike) << "the change alters nothing drawn";
    }
}

TEST(CullIndexTest, IsKeptWhileNothingItHoldsChanges) {
    // Movers outside the volumes and inside them, and the camera, leave the index as it is.
    Row r;
    platform::World& world = r.world;
    Gatherers& g = r.g;
    GameObject& mover = world.createObject("Mover");
    mover.AddComponent<MeshRenderer>(MeshRenderer::Primitive::Sphere, Vec3{1, 1, 1}, platform::Color{});
    GameObject& inner = r.at(20).createChild("Inner");
    inner.AddComponent<MeshRenderer>(MeshRenderer::Primitive::Box, Vec3{0.5f, 0.5f, 0.5f}, platform::Color{});
    g.compare(world, "first");
    const long rebuilds = g.indexed.index().rebuilds(), refits = g.indexed.index().refits();
    for (int frame = 1; frame <= 10; ++frame) {
        const float t = static_cast<float>(frame);
        mover.transform().setPosition({0, 1, 5 + t});
        inner.transform().setLocalPosition({0, 0.1f * t, 0});
        r.cameraObject.transform().setPosition({0, 2, t});
        world.step(world.fixedFrameTime);
        g.compare(world, "frame " + std::to_string(frame));
    }
    EXPECT_EQ(g.indexed.index().rebuilds(), rebuilds);
    EXPECT_EQ(g.indexed.index().refits(), refits);
    // A move at or above a volume places the spheres again; a new volume works the index out anew.
    r.row.transform().setPosition({0, 0, 1});
    g.compare(world, "row moved");
    EXPECT_EQ(g.indexed.index().refits(), refits + 1);
    r.piece(r.row, 3);
    g.compare(world, "piece added");
    EXPECT_EQ(g.indexed.index().rebuilds(), rebuilds + 1);
}

TEST(CullIndexTest, GathersWhatTheWalkGathersThroughTheGame) {
    // The shipped game played by the autopilot from the tap to play on, past the first race:
    // cars, effects, panels and scene reloads come and go meanwhile.
    testing_support::FreshSave save;
    content::CourseLoad shipped = content::loadCourseFile(content::defaultCourseFile());
    content::HubLoad hub = content::loadHubFile(content::defaultHubFile());
    ASSERT_TRUE(shipped.ok() && hub.ok());
    content::CourseFile courses = shipped.file;
    {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses, hub.file);
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, 0);
        GameObject& pilot = world.createObject("Autopilot");
        world.keepAlive(pilot);
        pilot.AddComponent<content::PlayerAutopilot>().courses = &courses;
        pilot.AddComponent<content::HubAutopilot>().hub = &hub.file;
        world.loadScene(scenes::GamePlayScene::kName);
        Gatherers g;
        int leftOut = 0;
        for (int frame = 0; frame < 7200; ++frame) {
            world.step(world.fixedFrameTime);
            if (frame % 3) continue;
            g.compare(world, "frame " + std::to_string(frame));
            if (HasFatalFailure()) break;
            leftOut += g.withIndex.culledGroups;
        }
        EXPECT_GT(leftOut, 0);
        EXPECT_GE(world.sceneLoads(), 2) << "the run did not reach a reload";
    }
}

TEST(CullIndexTest, GathersWhatTheWalkGathersInTheHub) {
    // The hub entered after level index 2, every building shown, the hub autopilot walking the
    // character (and the camera with it) around the town.
    testing_support::FreshSave save;
    content::CourseLoad shipped = content::loadCourseFile(content::defaultCourseFile());
    content::HubLoad hub = content::loadHubFile(content::defaultHubFile());
    ASSERT_TRUE(shipped.ok() && hub.ok());
    {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, shipped.file, hub.file);
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, 2);
        GameObject& pilot = world.createObject("Autopilot");
        world.keepAlive(pilot);
        pilot.AddComponent<content::HubAutopilot>().hub = &hub.file;
        world.loadScene(scenes::GamePlayScene::kName);
        world.runFrames(1);
        game::GameManager* gm = game::GameManager::Instance.get();
        ASSERT_NE(gm, nullptr);
        gm->OnPressNext();
        world.runFrames(1);
        GameObject* buildings = gm->CashGP ? gm->CashGP->findDescendant("Buildings") : nullptr;
        ASSERT_NE(buildings, nullptr);
        ASSERT_TRUE(buildings->activeInHierarchy()) << "the hub is not shown";
        for (int i = 0; i < buildings->childCount(); ++i) buildings->child(i)->SetActive(true);
        Gatherers g;
        int leftOut = 0;
        size_t drawn = 0;
        for (int frame = 0; frame < 1800; ++frame) {
            world.step(world.fixedFrameTime);
            if (frame % 2) continue;
            g.compare(world, "hub frame " + std::to_string(frame));
            if (HasFatalFailure()) break;
            leftOut += g.withIndex.culledGroups;
            drawn += g.withIndex.solids();
        }
        EXPECT_GT(leftOut, 0) << "no building was left out";
        EXPECT_GT(drawn, 0u);
    }
}

}  // namespace
