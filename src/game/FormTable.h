#pragma once
// The ten vehicle forms every racer can take, as data.
//
// A racer object (the player's "Players", the rivals' "Ai-Shapes-1".."3") has the ten form
// bodies as children 0..9 in the order of `Form`; exactly one is shown, and a form is active
// exactly when its child is active. Each row names, for the player's racer, the GameManager
// fields of the form's body, camera point, sound and buttons, the button name passed to
// OnPressChangePlayer, the tag of the body, and what switching to the form does.
#include <array>
#include <optional>
#include <string_view>

#include "game/GameManager.h"

namespace game {

enum class Form {
    Character = 0,
    Car = 1,
    Helicopter = 2,
    Boat = 3,
    Bike = 4,
    Drill = 5,
    Roller = 6,
    QuadBike = 7,
    Glider = 8,
    SnowMobile = 9,
};
inline constexpr int kFormCount = 10;
constexpr int childIndex(Form f) {
    return static_cast<int>(f);
}

// What a switch to the form does to the player's course controller.
enum class ControllerOnSwitch {
    Enable,
    Disable,  // the flight control moves the form
    Unchanged,
    EnableUnlessClimbBegan,  // the Car: disabled while GameManager.ClimbBegan is set
};

struct FormInfo {
    Form form;
    const char* name;        // the form's own name
    const char* buttonName;  // argument of GameManager::OnPressChangePlayer
    const char* bodyTag;     // tag of the player's body; nullptr: none the rules test
    ObjectRef GameManager::*body;
    ObjectRef GameManager::*cameraPoint;
    SoundRef GameManager::*sound;
    std::array<ObjectRef GameManager::*, 2> buttons;  // second may be nullptr
    bool turnedUpright;                               // world Euler (0, 0, 0) when switched to
    ControllerOnSwitch controller;                    // on the player's controller when switched to
    bool keptUprightPlayer;                           // reset upright every frame by the player's controller
    bool keptUprightRivals;                           // reset upright every frame by a rival's controller
    bool rivalsCanTake;
};

using GM = GameManager;
using CS = ControllerOnSwitch;

// clang-format off
inline constexpr std::array<FormInfo, kFormCount> kForms{{
    {Form::Character, "Character", "Character", "PCharacter", &GM::Character, &GM::CharacterTrans,
     &GM::FootStep, {&GM::CharacterButton, &GM::Character1Button}, false, CS::Enable, false, false,
     true},
    {Form::Car, "Car", "Car", "PCar", &GM::Car, &GM::CarTrans, &GM::CarSound,
     {&GM::CarButton, &GM::Car1Button}, true, CS::EnableUnlessClimbBegan, true, true, true},
    {Form::Helicopter, "Helicopter", "Helicopter", nullptr, &GM::Helicopter, &GM::HelicopterTrans,
     &GM::HelicopterSound, {&GM::HelicopterButton, nullptr}, false, CS::Disable, false, false, true},
    {Form::Boat, "Boat", "Boat", "PBoat", &GM::Boat, &GM::BoatTrans, &GM::BoatSound,
     {&GM::BoatButton, nullptr}, true, CS::Unchanged, true, false, true},
    {Form::Bike, "Bike", "Bike", "PBike", &GM::Bike, &GM::BikeTrans, &GM::BikeSound,
     {&GM::BikeButton, &GM::Bike1Button}, true, CS::Enable, true, true, true},
    {Form::Drill, "Drill", "Drill", "PDrill", &GM::Drill, &GM::DrillTrans, &GM::DrillSound,
     {&GM::DrillButton, nullptr}, true, CS::Enable, true, true, true},
    // The Roller follows the Drill's camera point and shares its sound; RollerTrans is kept in
    // the scene but nothing follows it. No level offers the Roller.
    {Form::Roller, "Roller", "Roller", nullptr, &GM::Roller, &GM::DrillTrans, &GM::DrillSound,
     {&GM::BulldozarButton, nullptr}, false, CS::Unchanged, false, false, false},
    // The QuadBike shares the Car's sound.
    {Form::QuadBike, "QuadBike", "QuadBike", "PQuad", &GM::QuadBike, &GM::QuadBikeTrans,
     &GM::CarSound, {&GM::QuadbikeButton, nullptr}, true, CS::Unchanged, true, true, true},
    {Form::Glider, "Glider", "Glider", "PGlide", &GM::Glider, &GM::GliderTrans, &GM::WindSound,
     {&GM::GliderButton, &GM::GliderButton1}, true, CS::Disable, false, false, true},
    // The button name "Snow" selects the SnowMobile.
    {Form::SnowMobile, "SnowMobile", "Snow", "PSnow", &GM::SnowM, &GM::SnowTrans,
     &GM::SnowMobileSound, {&GM::SnowButton, &GM::Snow1Button}, true, CS::Enable, true, false,
     true},
}};
// clang-format on

constexpr const FormInfo& formInfo(Form f) {
    return kForms[static_cast<size_t>(f)];
}

// The form whose button name is exactly `buttonName` (case-sensitive), if any.
constexpr std::optional<Form> formForButton(std::string_view buttonName) {
    for (const FormInfo& f : kForms)
        if (buttonName == f.buttonName) return f.form;
    return std::nullopt;
}

// The form whose player body carries `tag`, if any (the Helicopter and the Roller carry none).
constexpr std::optional<Form> formForBodyTag(std::string_view tag) {
    for (const FormInfo& f : kForms)
        if (f.bodyTag && tag == f.bodyTag) return f.form;
    return std::nullopt;
}

// The form whose body the probes start from: the last of the ten bodies that is shown.
inline std::optional<Form> shownForm(const platform::GameObject& racer) {
    std::optional<Form> f;
    for (int i = 0; i < racer.childCount() && i < kFormCount; ++i)
        if (racer.child(i)->activeInHierarchy()) f = static_cast<Form>(i);
    return f;
}

// The shown body's world position (the racer's own without one).
inline platform::Vec3 shownBodyPosition(const platform::GameObject& racer) {
    std::optional<Form> f = shownForm(racer);
    return f ? racer.child(childIndex(*f))->transform().position() : racer.transform().position();
}

// Whether a switch to `wanted` tests `candidate` as the current form. The candidates are the
// other nine forms in child order, except that the Helicopter and the Roller do not test the
// Glider (no level offers the Glider together with either).
constexpr bool testedAsCurrent(Form wanted, Form candidate) {
    if (candidate == wanted) return false;
    if (candidate == Form::Glider && (wanted == Form::Helicopter || wanted == Form::Roller)) return false;
    return true;
}

// The player's speed after switching from `current` to `wanted`; none: the speed stays.
constexpr std::optional<float> switchSpeed(Form wanted, Form current) {
    switch (wanted) {
        case Form::Character:
            return current == Form::SnowMobile ? 8.0f : 5.0f;
        case Form::Helicopter:
            return (current == Form::Car || current == Form::SnowMobile) ? 8.0f : 5.0f;
        case Form::Boat:
            if (current == Form::SnowMobile) return 8.0f;
            return std::nullopt;
        default:
            return 8.0f;
    }
}

// Only a switch from the runner to the Car places the new body this far along world z
// from the old one (behind it: the course runs towards +z).
constexpr float switchOffsetZ(Form wanted, Form current) {
    return (wanted == Form::Car && current == Form::Character) ? -1.0f : 0.0f;
}

}  // namespace game
