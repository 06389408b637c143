#include "scenes/GamePlayScene.h"

#include "analytics/FirebaseEventHandler.h"
#include "analytics/FirebaseHandler.h"
#include "content/CourseBuilder.h"
#include "content/CourseLayout.h"
#include "content/NamePool.h"
#include "game/CameraSmoothFollow.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "rivals/RivalSetup.h"
#include "scenes/AdPlacements.h"
#include "scenes/DeferredCourse.h"
#include "scenes/HubAssembly.h"
#include "scenes/RaceBanner.h"
#include "scenes/RaceUi.h"
#include "scenes/RacerAssembly.h"
#include "scenes/SaveNotice.h"
#include "scenes/StallHint.h"
#include "scenes/StandingsUi.h"
#include "scenes/SwitchFeedback.h"

namespace scenes {

using game::GameManager;
using platform::GameObject;

namespace {

constexpr platform::Color kRacerColours[4] = {
    {0.95f, 0.30f, 0.20f, 1}, {0.20f, 0.55f, 0.95f, 1}, {0.30f, 0.80f, 0.35f, 1}, {0.85f, 0.45f, 0.90f, 1}};

// Unlock counter targets (percent) and picture fills per level index 0..11: each picture fills
// over two levels, half on the first and whole on the second.
// The chase camera's lens and its height above the followed camera point.
constexpr float kChaseFieldOfView = 45;
constexpr float kChaseHeight = 8;
constexpr float kProgressValue[12] = {50, 100, 50, 100, 50, 100, 50, 100, 50, 100, 50, 100};
constexpr float kFillRate[12] = {0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 1};

platform::AudioSource& sound(GameObject& parent, const std::string& clip, bool loop) {
    GameObject& o = parent.createChild(clip);
    auto& s = o.AddComponent<platform::AudioSource>(clip);
    s.loop = loop;
    return s;
}

GameObject& effect(GameObject& parent, const std::string& name, platform::Color c) {
    GameObject& o = parent.createChild(name);
    o.AddComponent<platform::MeshRenderer>(platform::MeshRenderer::ofModel(name, c));
    o.SetActive(false);
    return o;
}

}  // namespace

void GamePlayScene::registerWith(platform::World& world, const content::CourseFile& courses,
                                 const content::HubFile& hub) {
    world.registerScene(kName, kBuildIndex, [&courses, &hub](platform::World& w) { build(w, courses, hub); });
}

void GamePlayScene::build(platform::World& world, const content::CourseFile& courses,
                          const content::HubFile& hub) {
    GameObject& managers = world.createObject("GameManager");
    // Both analytics components sit on this root object, so they serve the race and the hub.
    managers.AddComponent<analytics::FirebaseHandler>();
    managers.AddComponent<analytics::FirebaseEventHandler>();
    GameManager& gm = managers.AddComponent<GameManager>();

    GameObject& shape = world.createObject("ShapeGP");
    gm.ShapeGP = &shape;

    // Courses: one per level index, all hidden; set-up shows the saved level's (level 0 for
    // a save outside 0..19). Only that one is built now, the others when first shown.
    GameObject& levels = shape.createChild("Levels");
    std::vector<content::CourseLayout> layouts;  // for the stall hint
    int shown = GameManager::savedLevel();
    if (shown < 0 || shown >= content::kLevelCount) shown = 0;
    for (int i = 0; i < content::kLevelCount; ++i) {
        const content::LevelCourse* course = courses.level(i);
        // The game's course file has all twenty (checked at start); a test's file may hold only
        // the level it races, and the others get a plain road to the finish.
        content::LevelCourse empty{i, {{content::Terrain::Road, 30, 0}, {content::Terrain::Finish, 0, 0}}};
        layouts.push_back(content::layoutCourse(course ? *course : empty));
        if (i != shown) {
            GameObject& later = levels.createChild("Level" + std::to_string(i + 1));
            auto& deferred = later.AddComponent<DeferredCourse>();
            deferred.course = course ? *course : empty;
            deferred.manager = &gm;
            later.SetActive(false);
            for (game::ObjectList* marks :
                 {&gm.MainPlayerPosition, &gm.Shape1Position, &gm.Shape2Position, &gm.Shape3Position})
                marks->push_back(&later);
            gm.Levels.push_back(&later);
            continue;
        }
        content::BuiltCourse built = content::CourseBuilder::build(world, course ? *course : empty, &levels);
        built.root->SetActive(false);
        gm.Levels.push_back(built.root);
        gm.MainPlayerPosition.push_back(built.marks.player);
        gm.Shape1Position.push_back(built.marks.rivals[0]);
        gm.Shape2Position.push_back(built.marks.rivals[1]);
        gm.Shape3Position.push_back(built.marks.rivals[2]);
    }

    // Racers.
    Racer player = RacerAssembly::build(shape, 0, kRacerColours[0]);
    gm.MainPlayer = player.root;
    for (const game::FormInfo& f : game::kForms) {
        size_t i = static_cast<size_t>(game::childIndex(f.form));
        gm.*f.body = player.bodies[i];
        gm.*f.ownPoint = player.cameraPoints[i];
    }
    gm.FallTrans = player.fallPoint;
    game::ObjectRef* shapes[3] = {&gm.Shape1, &gm.Shape2, &gm.Shape3};
    for (int i = 0; i < 3; ++i) {
        Racer rival = RacerAssembly::build(shape, i + 1, kRacerColours[i + 1]);
        rivals::equipRival(*rival.root, i + 1);  // its AIController (off until StartRun), AITrigger, foot box
        *shapes[i] = rival.root;
    }

    // The chase camera.
    GameObject& cam = shape.createChild("ChaseCamera");
    // A narrow lens from well behind: all four racers fit the portrait screen at the start,
    // and the walls between never hide the player. The camera-view button widens it to 60.
    cam.AddComponent<platform::Camera>().fieldOfView = kChaseFieldOfView;
    auto& follow = cam.AddComponent<game::CameraSmoothFollow>();
    follow.rotationDamping = 5;
    follow.heightDamping = 3;
    follow.height = kChaseHeight;
    gm.PlayerCamera = &follow;

    // Sounds and effects.
    GameObject& sounds = shape.createChild("Sounds");
    gm.CardShuffle = &sound(sounds, "CardShuffle", true);
    gm.SuccessSound = &sound(sounds, "SuccessSound", false);
    gm.BaloonSound = &sound(sounds, "BaloonSound", false);
    // Each form's looping sound, one source for the forms that share it.
    for (const game::FormInfo& f : game::kForms)
        if (!(gm.*f.sound)) gm.*f.sound = &sound(sounds, f.soundClip, true);
    gm.SuccessParticle = &effect(*player.follower, "SuccessParticle", {1, 0.9f, 0.3f, 1});
    gm.WindParticle = &effect(*player.follower, "WindParticle", {0.8f, 0.9f, 1, 0.6f});

    gm.ProgressValue.assign(std::begin(kProgressValue), std::end(kProgressValue));
    gm.FillRate.assign(std::begin(kFillRate), std::end(kFillRate));
    RaceUi::build(shape, gm);
    StandingsUi::build(shape, *shape.findChild("RaceCanvas"), gm, kRacerColours,
                       content::gameNamePool().names);

    // What the player is shown and told beyond the rules: the stall hint, the switch's puff,
    // pop and sound, and the start's and the finish's big words.
    GameObject& feedback = shape.createChild("Feedback");
    auto& hint = feedback.AddComponent<StallHint>();
    hint.manager = &gm;
    hint.layouts = std::move(layouts);
    hint.cue = &sound(sounds, "StallCue", false);
    auto& switching = feedback.AddComponent<SwitchFeedback>();
    switching.manager = &gm;
    GameObject& puff = shape.createChild("SwitchPuff");
    // A little see-through, as a puff of smoke is: it never hides the racer.
    puff.AddComponent<platform::MeshRenderer>(
        platform::MeshRenderer::ofModel("BalloonBurst", {0.92f, 0.94f, 1, 0.8f}));
    puff.transform().setLocalScale({2.5f, 2.5f, 2.5f});  // a cloud round the whole body
    puff.SetActive(false);
    switching.puff = &puff;
    switching.sound = &sound(sounds, "SwitchSound", false);
    auto& banner = feedback.AddComponent<RaceBanner>();
    banner.manager = &gm;
    GameObject* canvasObject = shape.findChild("RaceCanvas");
    banner.go = canvasObject->findChild("GoBanner");
    banner.finish = canvasObject->findChild("FinishBanner");

    GameObject& cash = world.createObject("CashGP");
    gm.CashGP = &cash;
    HubAssembly::build(cash, gm, hub);
    cash.SetActive(false);
    AdPlacements::build(*shape.findChild("RaceCanvas"), gm);

    SaveNotice::build(world.createObject("SaveNotice"));
}

}  // namespace scenes
