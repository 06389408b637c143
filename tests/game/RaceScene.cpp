/*
 * Builds in code the object tree that race tests play on, and gives those tests short ways to
 * reach into it. Constructing a RaceWorld puts the audio backend, the device and the shared flags
 * in place and registers the scene's builder, but creates no race objects yet. load() then runs
 * the builder with the options as they stand at that moment, followed by one frame, so options
 * have to be set before it. The accessors go through the GameManager or the object tree on each
 * call and therefore need a loaded scene.
 */
#include "game/RaceScene.h"

#include <cassert>

#include "game/LevelButtons.h"

namespace race_test {

using game::Form;
using game::GameManager;
using game::ObjectRef;
using platform::Vec3;

namespace {

GameObject& make(platform::World& w, const std::string& name, GameObject* parent, bool active = true) {
    GameObject& o = w.createObject(name, parent);
    o.SetActive(active);
    return o;
}

// Depth first, a parent before its children, so with a repeated name the first in child order
// wins. The active flag is not looked at: hidden panels and bodies are found too. Null means no
// match in this subtree.
GameObject* findAnywhere(GameObject& o, const std::string& name) {
    if (o.name == name) return &o;
    for (int i = 0; i < o.childCount(); ++i)
        if (GameObject* hit = findAnywhere(*o.child(i), name)) return hit;
    return nullptr;
}

// A racer object with the ten form bodies as children 0..9, each with a base point as its
// own child 0. Only the runner is shown when `runnerShown`.
GameObject& makeRacer(platform::World& w, const std::string& name, GameObject* parent, bool runnerShown,
                      const std::string& prefix) {
    GameObject& racer = make(w, name, parent);
    auto& c = racer.AddComponent<StandInController>();
    c.setEnabled(false);
    racer.AddComponent<StandInMeter>().setEnabled(false);
    // The bodies have to be the racer's first children, in the table's order, because
    // buildRaceScene fetches them by childIndex. Anything else a racer holds must be added after
    // this loop.
    for (const game::FormInfo& f : game::kForms) {
        // The prefix keeps lookups by name apart: a form named Car becomes "Car" under the player
        // but "R1Car" under the first rival.
        GameObject& body = make(w, prefix + f.name, &racer, runnerShown && f.form == Form::Character);
        if (f.bodyTag) body.tag = f.bodyTag;
        make(w, prefix + f.name + "Base", &body);
    }
    return racer;
}

}  // namespace

void buildRaceScene(platform::World& w, const SceneOptions& opt) {
    GameObject& managers = make(w, "Managers", nullptr);
    GameObject& race = make(w, "ShapeGP", nullptr);
    GameObject& cash = make(w, "CashGP", nullptr, false);
    GameObject& cam = make(w, "Main Camera", nullptr);
    cam.AddComponent<platform::Camera>().fieldOfView = 40;
    auto& follow = cam.AddComponent<game::CameraSmoothFollow>();
    follow.rotationDamping = 5;
    follow.heightDamping = 3;
    follow.height = 3;

    // Without this option the scene holds no FirebaseHandler, so the game can also be run with no
    // logger present.
    if (opt.withLogger) make(w, "Firebase", &managers).AddComponent<analytics::FirebaseHandler>();
    auto& gm = make(w, "GameManager", &managers).AddComponent<GameManager>();
    gm.SelectLevel = opt.selectLevel;
    gm.LevelNo = opt.levelNo;
    gm.PlayerCamera = &follow;
    gm.ShapeGP = &race;
    gm.CashGP = &cash;

    GameObject& levels = make(w, "Levels", &race);
    GameObject& marks = make(w, "Marks", &race);
    for (int l = 0; l < game::kLevelCount; ++l) {
        gm.Levels.push_back(&make(w, "Level" + std::to_string(l), &levels, false));
        // Position and turn together identify a mark: x tells the racer, z and the yaw tell the
        // level. For level 2, Shape3Mark2 stands at (6, 0, 200) with a yaw of 2, so a racer put on
        // the wrong mark shows up in its transform.
        const float z = 100.0f * static_cast<float>(l);
        auto mark = [&](const std::string& n, float x) {
            GameObject& m = make(w, n + std::to_string(l), &marks);
            m.transform().setPosition({x, 0, z});
            m.transform().setEulerAngles({0, static_cast<float>(l), 0});
            return ObjectRef(&m);
        };
        // One entry is pushed per level, so index l means the same level in these four lists and
        // in Levels.
        gm.MainPlayerPosition.push_back(mark("PlayerMark", 0));
        gm.Shape1Position.push_back(mark("Shape1Mark", -3));
        gm.Shape2Position.push_back(mark("Shape2Mark", 3));
        gm.Shape3Position.push_back(mark("Shape3Mark", 6));
    }

    GameObject& player = makeRacer(w, "Players", &race, true, "");
    gm.MainPlayer = &player;
    // Each form's table entry names the manager field for its body, so a form added to kForms is
    // wired here without a new line.
    for (const game::FormInfo& f : game::kForms) gm.*f.body = player.child(game::childIndex(f.form));
    // These view points come after the ten bodies, as children 10 and up, and so leave the body
    // indices as they are.
    gm.CharacterTrans = &make(w, "CharacterTrans", &player);
    gm.CarTrans = &make(w, "CarTrans", &player);
    gm.HelicopterTrans = &make(w, "HelicopterTrans", &player);
    gm.BoatTrans = &make(w, "BoatTrans", &player);
    gm.BikeTrans = &make(w, "BikeTrans", &player);
    gm.DrillTrans = &make(w, "DrillTrans", &player);
    gm.RollerTrans = &make(w, "RollerTrans", &player);
    gm.QuadBikeTrans = &make(w, "QuadBikeTrans", &player);
    gm.GliderTrans = &make(w, "GliderTrans", &player);
    gm.SnowTrans = &make(w, "SnowTrans", &player);
    gm.FallTrans = &make(w, "FallTrans", &player);
    // Rivals start with every body hidden, unlike the player, whose runner is shown.
    gm.Shape1 = &makeRacer(w, "Ai-Shapes-1", &race, false, "R1");
    gm.Shape2 = &makeRacer(w, "Ai-Shapes-2", &race, false, "R2");
    gm.Shape3 = &makeRacer(w, "Ai-Shapes-3", &race, false, "R3");

    GameObject& ui = make(w, "Canvas", &race);
    gm.TapPlay = &make(w, "TapPlay", &ui);
    gm.AnimatesButtons = &make(w, "AnimatesButtons", &ui, false);
    gm.WorkingButtons = &make(w, "WorkingButtons", &ui);
    // Active itself but under a hidden parent: these three need only AnimatesButtons switched on,
    // while the form buttons below also start hidden themselves.
    gm.Button1 = &make(w, "Button1", gm.AnimatesButtons.get());
    gm.Button2 = &make(w, "Button2", gm.AnimatesButtons.get());
    gm.Button3 = &make(w, "Button3", gm.AnimatesButtons.get());
    gm.NosButton = &make(w, "NosButton", &ui, false);
    struct Named {
        ObjectRef GameManager::*field;
        const char* name;
    };
    const Named buttons[] = {
        {&GameManager::CarButton, "CarButton"},
        {&GameManager::Car1Button, "Car1Button"},
        {&GameManager::CharacterButton, "CharacterButton"},
        {&GameManager::Character1Button, "Character1Button"},
        {&GameManager::BikeButton, "BikeButton"},
        {&GameManager::Bike1Button, "Bike1Button"},
        {&GameManager::HelicopterButton, "HelicopterButton"},
        {&GameManager::BoatButton, "BoatButton"},
        {&GameManager::DrillButton, "DrillButton"},
        {&GameManager::QuadbikeButton, "QuadbikeButton"},
        {&GameManager::BulldozarButton, "BulldozarButton"},
        {&GameManager::GliderButton, "GliderButton"},
        {&GameManager::GliderButton1, "GliderButton1"},
        {&GameManager::SnowButton, "SnowButton"},
        {&GameManager::Snow1Button, "Snow1Button"},
    };
    // All form buttons start hidden, so any that is active after load() was chosen by the game for
    // the level.
    for (const Named& b : buttons) gm.*b.field = &make(w, b.name, gm.AnimatesButtons.get(), false);

    gm.MultiplierPanel = &make(w, "MultiplierPanel", &ui, false);
    gm.RankPanel = &make(w, "RankPanel", &ui, false);
    gm.UnlockPanel = &make(w, "UnlockPanel", &ui, false);
    gm.UpgradePanel = &make(w, "UpgradePanel", &ui, false);
    gm.UnlockProgressText =
        &make(w, "UnlockProgressText", gm.UnlockPanel.get()).AddComponent<platform::Text>();
    gm.NoThanks = &make(w, "NoThanks", gm.UnlockPanel.get(), false);
    gm.GetButton = &make(w, "GetButton", gm.UnlockPanel.get(), false);
    gm.OkButton = &make(w, "OkButton", gm.UnlockPanel.get(), false);
    for (int i = 0; i < 6; ++i) {
        GameObject& pic = make(w, "Unlock" + std::to_string(i), gm.UnlockPanel.get(), false);
        gm.UnlockImage.push_back(&pic.AddComponent<platform::Image>());
        // The fill is child 0 of its picture and starts empty. The manager's list holds only the
        // picture, so the fill is reached through it.
        make(w, "Unlock" + std::to_string(i) + "Fill", &pic).AddComponent<platform::Image>().fillAmount = 0;
    }
    gm.ProgressValue = opt.progressValue;
    gm.FillRate = opt.fillRate;
    gm.BonusText = &make(w, "BonusText", &ui, false).AddComponent<platform::Text>();
    gm.TotalBonusText = &make(w, "TotalBonusText", &ui).AddComponent<platform::Text>();
    gm.UpgradeCashText = &make(w, "UpgradeCashText", &ui).AddComponent<platform::Text>();
    gm.LevelText = &make(w, "LevelText", &ui).AddComponent<platform::Text>();

    GameObject& sounds = make(w, "Sounds", &race);
    struct Sound {
        game::SoundRef GameManager::*field;
        const char* clip;
    };
    const Sound clips[] = {
        {&GameManager::CardShuffle, "CardShuffle"}, {&GameManager::FootStep, "FootStep"},
        {&GameManager::CarSound, "CarSound"},       {&GameManager::SuccessSound, "SuccessSound"},
        {&GameManager::BaloonSound, "BaloonSound"}, {&GameManager::DrillSound, "DrillSound"},
        {&GameManager::BoatSound, "BoatSound"},     {&GameManager::HelicopterSound, "HelicopterSound"},
        {&GameManager::WindSound, "WindSound"},     {&GameManager::SnowMobileSound, "SnowMobileSound"},
        {&GameManager::BikeSound, "BikeSound"},
    };
    // The clip name serves as both the object's name and the source's clip, which lets a test tell
    // the sounds apart.
    for (const Sound& s : clips)
        gm.*s.field = &make(w, s.clip, &sounds).AddComponent<platform::AudioSource>(s.clip);
    gm.SuccessParticle = &make(w, "SuccessParticle", &race, false);
    gm.WindParticle = &make(w, "WindParticle", &race, false);
}

RaceWorld::RaceWorld() {
    world.makeCurrent();
    platform::setAudioBackend(&audio);
    device = &platform::Device::installNew<platform::FakeDevice>();
    // Nothing answers on port 1: a connectivity probe fails fast without leaving the machine.
    platform::Device::setProbeUrl("http://127.0.0.1:1/");
    // Static state outlives a world, so it is reset here and again in the destructor; otherwise a
    // click left by one test would leak into the next.
    GameManager::RunClick = false;
    ads::MediationHandler::resetStatuses();
    // The builder captures this world and reads its options at each load, so the RaceWorld must
    // stay at the same address while the scene can still be loaded.
    world.registerScene(game::kGamePlayScene, 1, [this](platform::World& w) { buildRaceScene(w, options); });
}

RaceWorld::~RaceWorld() {
    // The backend points at this object's own audio, so it is detached before the members are
    // destroyed.
    platform::setAudioBackend(nullptr);
    platform::Device::reset();
    GameManager::RunClick = false;
}

void RaceWorld::load() {
    world.loadScene(game::kGamePlayScene);
    world.runFrames(1);
}

// The handler is made outside the scene builder and marked to be kept, so it can be added before
// load().
CountingMediation& RaceWorld::addMediation() {
    GameObject& o = world.createObject("AdsManager");
    world.keepAlive(o);
    return o.AddComponent<CountingMediation>();
}

// Looked up anew on each call, because every load() builds another manager; a reference held
// across a reload would refer to the old one.
game::GameManager& RaceWorld::gm() const {
    auto* g = world.findObjectOfType<GameManager>(true);
    assert(g && "the scene is not loaded");
    return *g;
}

GameObject& RaceWorld::object(const std::string& name) const {
    for (auto& r : world.roots())
        if (GameObject* hit = findAnywhere(*r, name)) return *hit;
    assert(false && "no such object");
    // Ends the function without a return value even where asserts are compiled out.
    std::abort();
}

// Expects the racer itself, such as MainPlayer, and not one of its bodies: the controller sits on
// the parent.
StandInController& RaceWorld::controller(GameObject& racer) const {
    auto* c = racer.GetComponent<StandInController>();
    assert(c);
    return *c;
}

GameObject& RaceWorld::body(Form f) const {
    return *(gm().*game::formInfo(f).body);
}

platform::AudioSource& RaceWorld::sound(game::SoundRef GameManager::*field) const {
    return *(gm().*field);
}

game::CameraSmoothFollow& RaceWorld::camera() const {
    return *gm().PlayerCamera;
}

// Sets only the active flags, without going through the game's form switch, so speed, sounds and
// camera target stay as they were and a test sets those itself.
void RaceWorld::showOnly(Form f) {
    for (const game::FormInfo& info : game::kForms) body(info.form).SetActive(info.form == f);
}

}  // namespace race_test
