// The player's form switch, over every (current, wanted) pair a level offers: speed, the shown
// body and where it appears, the sounds, the camera target and the course controller.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "game/LevelButtons.h"
#include "game/RaceScene.h"

using game::Form;
using game::GameManager;
using race_test::RaceWorld;

namespace {

// What a switch must do, written out per wanted form.
struct Expect {
    const char* button;
    game::ObjectRef GameManager::*camera;
    game::SoundRef GameManager::*sound;
    std::optional<bool> enabled;  // none: left as it was
    bool upright;
};

Expect expectFor(Form wanted) {
    using G = GameManager;
    switch (wanted) {
        case Form::Character:
            return {"Character", &G::CharacterTrans, &G::FootStep, true, false};
        case Form::Car:
            return {"Car", &G::CarTrans, &G::CarSound, true, true};
        case Form::Helicopter:
            return {"Helicopter", &G::HelicopterTrans, &G::HelicopterSound, false, false};
        case Form::Boat:
            return {"Boat", &G::BoatTrans, &G::BoatSound, std::nullopt, true};
        case Form::Bike:
            return {"Bike", &G::BikeTrans, &G::BikeSound, true, true};
        case Form::Drill:
            return {"Drill", &G::DrillTrans, &G::DrillSound, true, true};
        case Form::Roller:
            return {"Roller", &G::DrillTrans, &G::DrillSound, std::nullopt, false};
        case Form::QuadBike:
            return {"QuadBike", &G::QuadBikeTrans, &G::CarSound, std::nullopt, true};
        case Form::Glider:
            return {"Glider", &G::GliderTrans, &G::WindSound, false, true};
        case Form::SnowMobile:
            return {"Snow", &G::SnowTrans, &G::SnowMobileSound, true, true};
    }
    return {};
}

// The player's speed after a switch, written out: row the form switched to, column the form
// switched from (child order). kSame: the speed stays as it was; kNone: not a switch.
constexpr float kSame = -1, kNone = -2;
// clang-format off
constexpr float kSpeedAfter[game::kFormCount][game::kFormCount] = {
    //           from:   Chr    Car    Heli   Boat   Bike   Drill  Roller Quad   Glider Snow
    /* to Character  */ {kNone, 5,     5,     5,     5,     5,     5,     5,     5,     8},
    /* to Car        */ {8,     kNone, 8,     8,     8,     8,     8,     8,     8,     8},
    /* to Helicopter */ {5,     8,     kNone, 5,     5,     5,     5,     5,     5,     8},
    /* to Boat       */ {kSame, kSame, kSame, kNone, kSame, kSame, kSame, kSame, kSame, 8},
    /* to Bike       */ {8,     8,     8,     8,     kNone, 8,     8,     8,     8,     8},
    /* to Drill      */ {8,     8,     8,     8,     8,     kNone, 8,     8,     8,     8},
    /* to Roller     */ {8,     8,     8,     8,     8,     8,     kNone, 8,     8,     8},
    /* to QuadBike   */ {8,     8,     8,     8,     8,     8,     8,     kNone, 8,     8},
    /* to Glider     */ {8,     8,     8,     8,     8,     8,     8,     8,     kNone, 8},
    /* to SnowMobile */ {8,     8,     8,     8,     8,     8,     8,     8,     8,     kNone},
};
// clang-format on

// Where the new body is put along z from the old one: only the Car switched in for the
// runner stands 1 behind it; every other switch puts the new body where the old one was.
struct Offset {
    Form from, to;
    float dz;
};
constexpr Offset kOffsets[] = {{.from = Form::Character, .to = Form::Car, .dz = -1}};

float expectedOffset(Form wanted, Form current) {
    for (const Offset& o : kOffsets)
        if (o.from == current && o.to == wanted) return o.dz;
    return 0;
}

Form formOfButton(game::ObjectRef GameManager::*b) {
    for (const game::FormInfo& f : game::kForms)
        for (const game::FormButton& fb : f.buttons)
            if (fb.field && fb.field == b) return f.form;
    ADD_FAILURE();
    return Form::Character;
}

struct Pair {
    Form current;
    Form wanted;
    bool startEnabled;
};

void PrintTo(const Pair& p, std::ostream* os) {
    *os << game::formInfo(p.current).name << " to " << game::formInfo(p.wanted).name << ", controller "
        << (p.startEnabled ? "on" : "off");
}

// Every ordered pair of distinct forms some level lets the player hold, with the runner the
// race starts as; each once with the controller on and once off.
std::vector<Pair> offeredPairs() {
    std::set<std::pair<int, int>> pairs;
    for (const auto& row : game::kLevelButtons) {
        std::set<Form> forms = {Form::Character};
        for (auto b : row)
            if (b) forms.insert(formOfButton(b));
        for (Form a : forms)
            for (Form b : forms)
                if (a != b) pairs.insert({static_cast<int>(a), static_cast<int>(b)});
    }
    std::vector<Pair> out;
    for (auto [a, b] : pairs)
        for (bool on : {false, true}) out.push_back({static_cast<Form>(a), static_cast<Form>(b), on});
    return out;
}

std::string pairName(const ::testing::TestParamInfo<Pair>& info) {
    return std::string(game::formInfo(info.param.current).name) + "To" +
           game::formInfo(info.param.wanted).name + (info.param.startEnabled ? "On" : "Off");
}

class FormSwitchPairs : public ::testing::TestWithParam<Pair> {};

TEST_P(FormSwitchPairs, HandsOverBodySpeedSoundCameraAndController) {
    const Pair p = GetParam();
    RaceWorld w;
    w.load();
    GameManager& gm = w.gm();
    auto& pc = w.controller(*gm.MainPlayer);
    gm.MainPlayer->transform().setPosition({2, 0, 40});
    w.showOnly(p.current);
    platform::GameObject& oldBody = w.body(p.current);
    platform::GameObject& newBody = w.body(p.wanted);
    oldBody.transform().setPosition({2, 3, 41});
    newBody.transform().setEulerAngles({0, 30, 10});
    pc.moveSpeed = 3;
    pc.setEnabled(p.startEnabled);
    const Expect cur = expectFor(p.current);
    const Expect want = expectFor(p.wanted);
    w.sound(cur.sound).Play();
    const int rays = pc.rays;

    gm.OnPressChangePlayer(want.button);

    const float speed = kSpeedAfter[game::childIndex(p.wanted)][game::childIndex(p.current)];
    ASSERT_NE(speed, kNone);
    EXPECT_EQ(pc.moveSpeed, speed == kSame ? 3 : speed);
    EXPECT_FALSE(oldBody.activeSelf());
    EXPECT_TRUE(newBody.activeSelf());
    EXPECT_EQ(newBody.transform().position(),
              (platform::Vec3{2, 3, 41 + expectedOffset(p.wanted, p.current)}));
    EXPECT_TRUE(w.sound(want.sound).isPlaying());
    EXPECT_EQ(w.sound(cur.sound).isPlaying(), cur.sound == want.sound);
    EXPECT_EQ(w.camera().target.get(), (gm.*want.camera).get());
    EXPECT_EQ(pc.enabled(), want.enabled.value_or(p.startEnabled));
    if (want.upright)
        EXPECT_EQ(newBody.transform().rotation(), platform::Quat::identity());
    else
        EXPECT_NEAR(newBody.transform().eulerAngles().y, 30, 1e-3);
    EXPECT_EQ(pc.rays, rays + 1);
}

INSTANTIATE_TEST_SUITE_P(OfferedPairs, FormSwitchPairs, ::testing::ValuesIn(offeredPairs()), pairName);

// Every pair, offered by a level or not: the form table's speeds and offsets are the sheet's.
TEST(FormSwitchSheet, EverySwitchSpeedAndOffsetIsTheWrittenOne) {
    for (const game::FormInfo& to : game::kForms)
        for (const game::FormInfo& from : game::kForms) {
            if (to.form == from.form) continue;
            SCOPED_TRACE(std::string(from.name) + " to " + to.name);
            const float speed = kSpeedAfter[game::childIndex(to.form)][game::childIndex(from.form)];
            EXPECT_EQ(game::switchSpeed(to.form, from.form),
                      speed == kSame ? std::nullopt : std::optional(speed));
            EXPECT_EQ(game::switchOffsetZ(to.form, from.form), expectedOffset(to.form, from.form));
        }
}

struct FormSwitch : ::testing::Test {
    RaceWorld w;
    void SetUp() override { w.load(); }
    race_test::StandInController& pc() { return w.controller(*w.gm().MainPlayer); }
};

TEST_F(FormSwitch, SharedSoundKeepsPlaying) {
    struct Case {
        Form from, to;
        game::SoundRef GameManager::*sound;
    };
    for (Case c : {Case{Form::QuadBike, Form::Car, &GameManager::CarSound},
                   Case{Form::Car, Form::QuadBike, &GameManager::CarSound},
                   Case{Form::Drill, Form::Roller, &GameManager::DrillSound},
                   Case{Form::Roller, Form::Drill, &GameManager::DrillSound}}) {
        w.showOnly(c.from);
        w.sound(c.sound).Play();
        w.gm().OnPressChangePlayer(expectFor(c.to).button);
        EXPECT_TRUE(w.sound(c.sound).isPlaying()) << game::formInfo(c.from).name;
        EXPECT_TRUE(w.body(c.to).activeSelf());
    }
    EXPECT_EQ(w.camera().target.get(), w.gm().DrillTrans.get()) << "the Drill and the Roller share a view";
}

TEST_F(FormSwitch, ActiveFormsOwnButtonRepeatsOnlyTheCommonSteps) {
    w.showOnly(Form::Boat);
    w.body(Form::Boat).transform().setEulerAngles({0, 45, 0});
    w.gm().PlayerCamera->target = w.gm().FallTrans;
    pc().moveSpeed = 2;
    pc().setEnabled(false);
    w.gm().OnPressChangePlayer("Boat");
    EXPECT_TRUE(w.body(Form::Boat).activeSelf());
    EXPECT_EQ(w.body(Form::Boat).transform().rotation(), platform::Quat::identity());
    EXPECT_EQ(w.camera().target.get(), w.gm().BoatTrans.get());
    EXPECT_TRUE(w.sound(&GameManager::BoatSound).isPlaying());
    EXPECT_EQ(pc().moveSpeed, 2);
    EXPECT_FALSE(pc().enabled());
}

TEST_F(FormSwitch, UnknownNameOnlyReselectsTheProbe) {
    for (const char* name : {"snow", "", "Bulldozer", "Character "}) {
        const int rays = pc().rays;
        w.gm().OnPressChangePlayer(name);
        EXPECT_EQ(pc().rays, rays + 1) << name;
        EXPECT_TRUE(w.body(Form::Character).activeSelf());
        EXPECT_EQ(w.camera().target.get(), w.gm().CharacterTrans.get());
        EXPECT_EQ(pc().moveSpeed, 5);
    }
}

TEST_F(FormSwitch, CarStaysStoppedWhileAClimbIsUnderWay) {
    w.gm().ClimbBegan = true;
    pc().setEnabled(true);
    w.gm().OnPressChangePlayer("Car");
    EXPECT_FALSE(pc().enabled());
    EXPECT_EQ(pc().moveSpeed, 8);
}

// No level offers the Glider with the Helicopter: that switch does not see the Glider.
TEST_F(FormSwitch, HelicopterFromTheGliderLeavesTheGliderShown) {
    w.showOnly(Form::Glider);
    pc().moveSpeed = 3;
    w.gm().OnPressChangePlayer("Helicopter");
    EXPECT_TRUE(w.body(Form::Glider).activeSelf());
    EXPECT_FALSE(w.body(Form::Helicopter).activeSelf());
    EXPECT_EQ(pc().moveSpeed, 3);
    EXPECT_EQ(w.camera().target.get(), w.gm().HelicopterTrans.get());
}

TEST_F(FormSwitch, NoActiveBodyRunsOnlyTheCommonSteps) {
    w.showOnly(Form::Character);
    w.body(Form::Character).SetActive(false);
    w.gm().OnPressChangePlayer("Bike");
    EXPECT_FALSE(w.body(Form::Bike).activeSelf());
    EXPECT_EQ(pc().moveSpeed, 5);
    EXPECT_EQ(w.camera().target.get(), w.gm().BikeTrans.get());
}

}  // namespace
