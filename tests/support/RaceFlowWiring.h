#pragma once
// What the race flow (GameManager, the start sequence, the form switch, the chase camera)
// reads of a built "GamePlay" scene, checked field by field: one line per fault, none when the
// scene holds everything. The real scene and the race-flow tests' small scene are both held to
// it, so the small one cannot drift from the real one.
//
//   raceFlowReferenceFaults(gm, 20)   the references: set, of the right count, the bodies in
//                                     child order, the camera points moving with the racer
//   raceFlowButtonFaults(gm)          the button bindings (the real scene binds its buttons;
//                                     the small scene presses operations directly)
#include <string>
#include <vector>

#include "game/CameraSmoothFollow.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace testing_support {

inline bool isWithin(const platform::GameObject* o, const platform::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

inline std::vector<std::string> raceFlowReferenceFaults(const game::GameManager& gm, size_t levelCount) {
    using GM = game::GameManager;
    std::vector<std::string> faults;
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) faults.push_back(what);
    };
    need(static_cast<bool>(gm.PlayerCamera), "PlayerCamera is not set");
    struct Object {
        game::ObjectRef GM::*field;
        const char* name;
    };
    const Object objects[] = {
        {&GM::ShapeGP, "ShapeGP"},
        {&GM::CashGP, "CashGP"},
        {&GM::MainPlayer, "MainPlayer"},
        {&GM::Shape1, "Shape1"},
        {&GM::Shape2, "Shape2"},
        {&GM::Shape3, "Shape3"},
        {&GM::FallTrans, "FallTrans"},
        {&GM::TapPlay, "TapPlay"},
        {&GM::AnimatesButtons, "AnimatesButtons"},
        {&GM::WorkingButtons, "WorkingButtons"},
        {&GM::Button1, "Button1"},
        {&GM::Button2, "Button2"},
        {&GM::Button3, "Button3"},
        {&GM::NosButton, "NosButton"},
        {&GM::MultiplierPanel, "MultiplierPanel"},
        {&GM::RankPanel, "RankPanel"},
        {&GM::UnlockPanel, "UnlockPanel"},
        {&GM::UpgradePanel, "UpgradePanel"},
        {&GM::NoThanks, "NoThanks"},
        {&GM::GetButton, "GetButton"},
        {&GM::OkButton, "OkButton"},
        {&GM::SuccessParticle, "SuccessParticle"},
        {&GM::WindParticle, "WindParticle"},
    };
    for (const Object& o : objects) need(static_cast<bool>(gm.*o.field), std::string(o.name) + " is not set");
    struct Label {
        game::TextRef GM::*field;
        const char* name;
    };
    const Label labels[] = {{&GM::UnlockProgressText, "UnlockProgressText"},
                            {&GM::BonusText, "BonusText"},
                            {&GM::TotalBonusText, "TotalBonusText"},
                            {&GM::UpgradeCashText, "UpgradeCashText"},
                            {&GM::LevelText, "LevelText"}};
    for (const Label& l : labels) need(static_cast<bool>(gm.*l.field), std::string(l.name) + " is not set");
    struct Sound {
        game::SoundRef GM::*field;
        const char* name;
    };
    const Sound sounds[] = {{&GM::CardShuffle, "CardShuffle"},
                            {&GM::SuccessSound, "SuccessSound"},
                            {&GM::BaloonSound, "BaloonSound"}};
    for (const Sound& s : sounds) need(static_cast<bool>(gm.*s.field), std::string(s.name) + " is not set");

    // One course and four start marks per level.
    struct List {
        const game::ObjectList GM::*field;
        const char* name;
    };
    const List lists[] = {{&GM::Levels, "Levels"},
                          {&GM::MainPlayerPosition, "MainPlayerPosition"},
                          {&GM::Shape1Position, "Shape1Position"},
                          {&GM::Shape2Position, "Shape2Position"},
                          {&GM::Shape3Position, "Shape3Position"}};
    for (const List& l : lists) {
        const game::ObjectList& v = gm.*l.field;
        need(v.size() == levelCount, std::string(l.name) + " holds " + std::to_string(v.size()) +
                                         " entries, not " + std::to_string(levelCount));
        for (size_t i = 0; i < v.size(); ++i)
            need(static_cast<bool>(v[i]), std::string(l.name) + "[" + std::to_string(i) + "] is not set");
    }

    // The racers: named as the rules know them, the ten bodies in child order; the player's
    // bodies also in GameManager's fields, each form with its sound, camera point and buttons.
    const game::ObjectRef GM::*racers[4] = {&GM::MainPlayer, &GM::Shape1, &GM::Shape2, &GM::Shape3};
    const char* racerNames[4] = {"Players", "Ai-Shapes-1", "Ai-Shapes-2", "Ai-Shapes-3"};
    for (int r = 0; r < 4; ++r) {
        const platform::GameObject* racer = (gm.*racers[r]).get();
        if (!racer) continue;
        need(racer->name == racerNames[r], "racer " + std::to_string(r) + " is named \"" + racer->name +
                                               "\", not \"" + racerNames[r] + "\"");
        need(racer->childCount() >= game::kFormCount,
             racer->name + " has " + std::to_string(racer->childCount()) + " children, not ten bodies");
    }
    const platform::GameObject* player = gm.MainPlayer.get();
    for (const game::FormInfo& f : game::kForms) {
        const std::string form = f.name;
        const platform::GameObject* body = (gm.*f.body).get();
        need(body != nullptr, form + ": its body field is not set");
        if (body && player && player->childCount() >= game::kFormCount)
            need(player->child(game::childIndex(f.form)) == body,
                 form + ": its body is not child " + std::to_string(game::childIndex(f.form)) +
                     " of the racer");
        need(static_cast<bool>(gm.*f.sound), form + ": its sound is not set");
        const platform::GameObject* point = (gm.*f.cameraPoint).get();
        need(point != nullptr, form + ": its camera point is not set");
        if (point) need(isWithin(point, player), form + ": its camera point does not move with the racer");
        for (const game::FormButton& b : f.buttons)
            if (b.field) need(static_cast<bool>(gm.*b.field), std::string(b.name) + " is not set");
    }

    // The unlock counter: six pictures with a fill image each, targets for levels 0..11.
    need(gm.UnlockImage.size() == 6,
         "UnlockImage holds " + std::to_string(gm.UnlockImage.size()) + " pictures, not 6");
    for (size_t k = 0; k < gm.UnlockImage.size(); ++k) {
        const platform::Image* pic = gm.UnlockImage[k].get();
        const platform::GameObject* fill = pic ? pic->gameObject().child(0) : nullptr;
        need(fill && fill->GetComponent<platform::Image>(),
             "UnlockImage[" + std::to_string(k) + "] has no fill image as child 0");
    }
    need(gm.ProgressValue.size() >= 12, "ProgressValue has no target for each of levels 0..11");
    need(gm.FillRate.size() >= 12, "FillRate has no target for each of levels 0..11");
    return faults;
}

// The names of the operations a button runs when pressed, in order.
inline std::vector<std::string> boundOperations(const game::ObjectRef& o) {
    std::vector<std::string> names;
    const platform::Button* b = o ? o->GetComponent<platform::Button>() : nullptr;
    if (b)
        for (const platform::Button::Listener& l : b->listeners())
            names.push_back(l.argument.empty() ? l.name : l.name + "(" + l.argument + ")");
    return names;
}

inline std::vector<std::string> raceFlowButtonFaults(const game::GameManager& gm) {
    using GM = game::GameManager;
    std::vector<std::string> faults;
    auto expectBound = [&](const game::ObjectRef& o, const std::string& name, const std::string& op) {
        std::vector<std::string> ops = boundOperations(o);
        if (ops != std::vector<std::string>{op})
            faults.push_back(name + " runs " + (ops.empty() ? std::string("nothing") : ops.front()) +
                             (ops.size() > 1 ? " and more" : "") + ", not " + op);
    };
    expectBound(gm.TapPlay, "TapPlay", "OnPressPlay");
    expectBound(gm.NosButton, "NosButton", "OnPressNos");
    for (const game::FormInfo& f : game::kForms)
        for (const game::FormButton& b : f.buttons)
            if (b.field)
                expectBound(gm.*b.field, b.name, std::string("OnPressChangePlayer(") + f.buttonName + ")");
    // The unlock panel's buttons lead on through the ad placements in between (a loading bar,
    // a rewarded video); each must do something.
    const game::ObjectRef GM::*panelButtons[3] = {&GM::OkButton, &GM::GetButton, &GM::NoThanks};
    const char* panelNames[3] = {"OkButton", "GetButton", "NoThanks"};
    for (int i = 0; i < 3; ++i)
        if (boundOperations(gm.*panelButtons[i]).empty())
            faults.push_back(std::string(panelNames[i]) + " runs nothing");
    return faults;
}

}  // namespace testing_support
