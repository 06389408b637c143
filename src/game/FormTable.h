#pragma once
// The ten vehicle forms every racer can take, as data.
//
// A racer object (the player's "Players", the rivals' "Ai-Shapes-1".."3") has the ten form
// bodies as children 0..9 in the order of `Form`; exactly one is shown, and a form is active
// exactly when its child is active. Each row names, for the player's racer, the GameManager
// fields of the form's body, camera point, sound and buttons, the button name passed to
// OnPressChangePlayer, the tag of the body, and what switching to the form does; and what the
// scene and the window make of it: the names of its camera point, sound clip, button objects
// (with the card each replaces), model and icon, and whether it casts a shadow. The assembly,
// the window glue and the autopilot read these rows and nothing else, so a new form is one
// row (the compiler checks that it is complete) plus its rules and its art.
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

// A form button: which GameManager field holds it, the object's name, and the card (0..2:
// Button1..Button3) whose place it always takes when the start sequence reveals it.
struct FormButton {
    ObjectRef GameManager::*field = nullptr;  // nullptr: the form has no such button
    const char* name = nullptr;
    int card = 0;
};

struct FormInfo {
    Form form;
    const char* name;        // the form's own name, also its body's object name
    const char* buttonName;  // argument of GameManager::OnPressChangePlayer
    const char* bodyTag;     // tag of the player's body; nullptr: none the rules test
    ObjectRef GameManager::*body;
    ObjectRef GameManager::*cameraPoint;  // what the chase camera follows while the form is active
    ObjectRef GameManager::*ownPoint;     // the camera point object the player's body carries
    const char* ownPointName;             // that object's name
    SoundRef GameManager::*sound;         // the sound source played while the form is active
    const char* soundClip;                // the clip that source plays (the window synthesises it)
    std::array<FormButton, 2> buttons;    // the second may be empty
    const char* model;                    // the body's model (content/StockModels)
    bool castsShadow;                     // the window draws a blob shadow under the body
    const char* icon;                     // the buttons' picture is "form:<icon>" (window FormIcons)
    bool turnedUpright;                   // world Euler (0, 0, 0) when switched to
    ControllerOnSwitch controller;        // on the player's controller when switched to
    bool keptUprightPlayer;               // reset upright every frame by the player's controller
    bool keptUprightRivals;               // reset upright every frame by a rival's controller
    bool rivalsCanTake;
};

using GM = GameManager;
using CS = ControllerOnSwitch;

inline constexpr std::array<FormInfo, kFormCount> kForms{{
    {.form = Form::Character,
     .name = "Character",
     .buttonName = "Character",
     .bodyTag = "PCharacter",
     .body = &GM::Character,
     .cameraPoint = &GM::CharacterTrans,
     .ownPoint = &GM::CharacterTrans,
     .ownPointName = "CharacterTrans",
     .sound = &GM::FootStep,
     .soundClip = "FootStep",
     .buttons = {{{&GM::CharacterButton, "CharacterButton", 2},
                  {&GM::Character1Button, "Character1Button", 0}}},
     .model = "Character",
     .castsShadow = true,
     .icon = "Character",
     .turnedUpright = false,
     .controller = CS::Enable,
     .keptUprightPlayer = false,
     .keptUprightRivals = false,
     .rivalsCanTake = true},
    {.form = Form::Car,
     .name = "Car",
     .buttonName = "Car",
     .bodyTag = "PCar",
     .body = &GM::Car,
     .cameraPoint = &GM::CarTrans,
     .ownPoint = &GM::CarTrans,
     .ownPointName = "CarTrans",
     .sound = &GM::CarSound,
     .soundClip = "CarSound",
     .buttons = {{{&GM::CarButton, "CarButton", 1}, {&GM::Car1Button, "Car1Button", 2}}},
     .model = "Car",
     .castsShadow = true,
     .icon = "Car",
     .turnedUpright = true,
     .controller = CS::EnableUnlessClimbBegan,
     .keptUprightPlayer = true,
     .keptUprightRivals = true,
     .rivalsCanTake = true},
    {.form = Form::Helicopter,
     .name = "Helicopter",
     .buttonName = "Helicopter",
     .bodyTag = nullptr,
     .body = &GM::Helicopter,
     .cameraPoint = &GM::HelicopterTrans,
     .ownPoint = &GM::HelicopterTrans,
     .ownPointName = "HelicopterTrans",
     .sound = &GM::HelicopterSound,
     .soundClip = "HelicopterSound",
     .buttons = {{{&GM::HelicopterButton, "HelicopterButton", 0}, {}}},
     .model = "Helicopter",
     .castsShadow = true,
     .icon = "Helicopter",
     .turnedUpright = false,
     .controller = CS::Disable,
     .keptUprightPlayer = false,
     .keptUprightRivals = false,
     .rivalsCanTake = true},
    {.form = Form::Boat,
     .name = "Boat",
     .buttonName = "Boat",
     .bodyTag = "PBoat",
     .body = &GM::Boat,
     .cameraPoint = &GM::BoatTrans,
     .ownPoint = &GM::BoatTrans,
     .ownPointName = "BoatTrans",
     .sound = &GM::BoatSound,
     .soundClip = "BoatSound",
     .buttons = {{{&GM::BoatButton, "BoatButton", 2}, {}}},
     .model = "Boat",
     .castsShadow = true,
     .icon = "Boat",
     .turnedUpright = true,
     .controller = CS::Unchanged,
     .keptUprightPlayer = true,
     .keptUprightRivals = false,
     .rivalsCanTake = true},
    {.form = Form::Bike,
     .name = "Bike",
     .buttonName = "Bike",
     .bodyTag = "PBike",
     .body = &GM::Bike,
     .cameraPoint = &GM::BikeTrans,
     .ownPoint = &GM::BikeTrans,
     .ownPointName = "BikeTrans",
     .sound = &GM::BikeSound,
     .soundClip = "BikeSound",
     .buttons = {{{&GM::BikeButton, "BikeButton", 2}, {&GM::Bike1Button, "Bike1Button", 1}}},
     .model = "Bike",
     .castsShadow = true,
     .icon = "Bike",
     .turnedUpright = true,
     .controller = CS::Enable,
     .keptUprightPlayer = true,
     .keptUprightRivals = true,
     .rivalsCanTake = true},
    {.form = Form::Drill,
     .name = "Drill",
     .buttonName = "Drill",
     .bodyTag = "PDrill",
     .body = &GM::Drill,
     .cameraPoint = &GM::DrillTrans,
     .ownPoint = &GM::DrillTrans,
     .ownPointName = "DrillTrans",
     .sound = &GM::DrillSound,
     .soundClip = "DrillSound",
     .buttons = {{{&GM::DrillButton, "DrillButton", 1}, {}}},
     .model = "Drill",
     .castsShadow = true,
     .icon = "Drill",
     .turnedUpright = true,
     .controller = CS::Enable,
     .keptUprightPlayer = true,
     .keptUprightRivals = true,
     .rivalsCanTake = true},
    // The Roller follows the Drill's camera point and shares its sound; its own RollerTrans is
    // kept in the scene but nothing follows it. No level offers the Roller.
    {.form = Form::Roller,
     .name = "Roller",
     .buttonName = "Roller",
     .bodyTag = nullptr,
     .body = &GM::Roller,
     .cameraPoint = &GM::DrillTrans,
     .ownPoint = &GM::RollerTrans,
     .ownPointName = "RollerTrans",
     .sound = &GM::DrillSound,
     .soundClip = "DrillSound",
     .buttons = {{{&GM::BulldozarButton, "BulldozarButton", 2}, {}}},
     .model = "Roller",
     .castsShadow = true,
     .icon = "Roller",
     .turnedUpright = false,
     .controller = CS::Unchanged,
     .keptUprightPlayer = false,
     .keptUprightRivals = false,
     .rivalsCanTake = false},
    // The QuadBike shares the Car's sound.
    {.form = Form::QuadBike,
     .name = "QuadBike",
     .buttonName = "QuadBike",
     .bodyTag = "PQuad",
     .body = &GM::QuadBike,
     .cameraPoint = &GM::QuadBikeTrans,
     .ownPoint = &GM::QuadBikeTrans,
     .ownPointName = "QuadBikeTrans",
     .sound = &GM::CarSound,
     .soundClip = "CarSound",
     .buttons = {{{&GM::QuadbikeButton, "QuadbikeButton", 1}, {}}},
     .model = "QuadBike",
     .castsShadow = true,
     .icon = "QuadBike",
     .turnedUpright = true,
     .controller = CS::Unchanged,
     .keptUprightPlayer = true,
     .keptUprightRivals = true,
     .rivalsCanTake = true},
    {.form = Form::Glider,
     .name = "Glider",
     .buttonName = "Glider",
     .bodyTag = "PGlide",
     .body = &GM::Glider,
     .cameraPoint = &GM::GliderTrans,
     .ownPoint = &GM::GliderTrans,
     .ownPointName = "GliderTrans",
     .sound = &GM::WindSound,
     .soundClip = "WindSound",
     .buttons = {{{&GM::GliderButton, "GliderButton", 0}, {&GM::GliderButton1, "GliderButton1", 2}}},
     .model = "Glider",
     .castsShadow = true,
     .icon = "Glider",
     .turnedUpright = true,
     .controller = CS::Disable,
     .keptUprightPlayer = false,
     .keptUprightRivals = false,
     .rivalsCanTake = true},
    // The button name "Snow" selects the SnowMobile.
    {.form = Form::SnowMobile,
     .name = "SnowMobile",
     .buttonName = "Snow",
     .bodyTag = "PSnow",
     .body = &GM::SnowM,
     .cameraPoint = &GM::SnowTrans,
     .ownPoint = &GM::SnowTrans,
     .ownPointName = "SnowTrans",
     .sound = &GM::SnowMobileSound,
     .soundClip = "SnowMobileSound",
     .buttons = {{{&GM::SnowButton, "SnowButton", 1}, {&GM::Snow1Button, "Snow1Button", 0}}},
     .model = "SnowMobile",
     .castsShadow = true,
     .icon = "SnowMobile",
     .turnedUpright = true,
     .controller = CS::Enable,
     .keptUprightPlayer = true,
     .keptUprightRivals = false,
     .rivalsCanTake = true},
}};

namespace detail {

constexpr bool same(const char* a, const char* b) {
    return std::string_view(a) == std::string_view(b);
}

// Every row stands at its form's child index, names everything a form needs and shares no
// name that must be unique: a new form is a row here (plus its model, icon and sound recipe
// under the names it gives, and its rules).
constexpr bool formTableComplete() {
    for (size_t i = 0; i < kForms.size(); ++i) {
        const FormInfo& f = kForms[i];
        if (static_cast<size_t>(f.form) != i) return false;
        if (!f.name || !f.buttonName || !f.body || !f.cameraPoint || !f.ownPoint || !f.ownPointName ||
            !f.sound || !f.soundClip || !f.model || !f.icon || !f.buttons[0].field)
            return false;
        for (const FormButton& b : f.buttons)
            if ((b.field == nullptr) != (b.name == nullptr) || b.card < 0 || b.card > 2) return false;
        for (size_t j = 0; j < i; ++j) {
            const FormInfo& g = kForms[j];
            if (same(f.name, g.name) || same(f.buttonName, g.buttonName) || f.body == g.body ||
                f.ownPoint == g.ownPoint || same(f.ownPointName, g.ownPointName))
                return false;
            if (f.bodyTag && g.bodyTag && same(f.bodyTag, g.bodyTag)) return false;
            if ((f.sound == g.sound) != same(f.soundClip, g.soundClip)) return false;  // one clip per source
            for (const FormButton& a : f.buttons)
                for (const FormButton& b : g.buttons)
                    if (a.field && b.field && (a.field == b.field || same(a.name, b.name))) return false;
        }
    }
    return true;
}
static_assert(formTableComplete(), "kForms: a row out of order, a field not set, or a name used twice");

}  // namespace detail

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
