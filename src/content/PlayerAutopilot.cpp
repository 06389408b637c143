#include "content/PlayerAutopilot.h"

#include "content/TerrainMatrix.h"
#include "game/CourseController.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace content {

using game::Form;
using game::GameManager;
using platform::GameObject;

namespace {

constexpr double kSwitchPause = 0.3;  // seconds between two form presses
constexpr double kHaltedFor = 0.25;   // stopped this long counts as halted

std::optional<Form> activeForm(const GameObject& racer) {
    std::optional<Form> f;
    for (int i = 0; i < racer.childCount() && i < game::kFormCount; ++i)
        if (racer.child(i)->activeInHierarchy()) f = static_cast<Form>(i);
    return f;
}

bool shown(const game::ObjectRef& o) { return o && o->activeInHierarchy(); }

// The offered form that crosses the terrain fastest; the current one on a tie.
std::optional<Form> bestFor(Terrain t, Form current, const std::vector<Form>& offered) {
    std::optional<Form> best;
    float bestSpeed = 0;
    for (Form f : offered) {
        const Crossing& c = crossing(t, f);
        if (!c.crosses) continue;
        if (!best || c.speed > bestSpeed || (c.speed == bestSpeed && f == current)) {
            best = f;
            bestSpeed = c.speed;
        }
    }
    return best;
}

}  // namespace

std::optional<Form> PlayerAutopilot::wantedForm(const CourseLayout& layout, float z, Form current,
                                                const std::vector<Form>& offered, bool halted) {
    const PlacedSegment* here = layout.at(z);
    if (!here) return std::nullopt;
    // The terrain the racer is on, or the next one once it is close enough to switch for it.
    const PlacedSegment* target = here;
    if (z < here->z0) target = here;  // before the first segment: the run-up road
    const PlacedSegment* next = (z >= here->z0) ? layout.next(here) : here;
    auto wantsFor = [&](const PlacedSegment* s) { return bestFor(s->segment.terrain, current, offered); };
    if (next && next != here) {
        std::optional<Form> nf = wantsFor(next);
        if (nf && *nf != current) {
            bool ahead = next->z0 - z <= kSwitchAhead;
            bool onIt = z >= next->z0 + kOnTerrain || (halted && next->z0 - z <= kSwitchAhead + 1);
            if (switchInFor(*nf) == SwitchIn::Before ? ahead : onIt) return nf;
        }
    }
    if (z < here->z0) {
        // On the road before this segment; switch in for it when close, else ride the road.
        std::optional<Form> sf = wantsFor(here);
        if (sf && *sf != current) {
            bool ahead = here->z0 - z <= kSwitchAhead;
            bool onIt = halted && here->z0 - z <= kSwitchAhead + 1;
            if (switchInFor(*sf) == SwitchIn::Before ? ahead : onIt) return sf;
        }
        return bestFor(Terrain::Road, current, offered);
    }
    std::optional<Form> hf = wantsFor(target);
    if (!hf) return std::nullopt;
    if (*hf == current) return current;
    // Mid-terrain: only change when the current form cannot go on, or the wanted one is
    // switched in on the terrain itself.
    if (!crossing(target->segment.terrain, current).crosses || halted ||
        (switchInFor(*hf) == SwitchIn::OnIt && z >= target->z0 + kOnTerrain))
        return hf;
    return current;
}

std::vector<Form> PlayerAutopilot::offeredForms(const GameManager& gm) const {
    std::vector<Form> out;
    for (const game::FormInfo& f : game::kForms)
        for (auto field : f.buttons)
            if (field && shown(gm.*field)) {
                out.push_back(f.form);
                break;
            }
    return out;
}

void PlayerAutopilot::press(platform::Button& button) { world().system<platform::UiSystem>().queuePress(button); }

bool PlayerAutopilot::pressWhenShown(const game::ObjectRef& object) {
    if (!shown(object)) return false;
    platform::Button* b = object->GetComponent<platform::Button>();
    if (!b || !b->canPress()) return false;
    double now = world().time().time;
    if (shownSince_ < 0) shownSince_ = now;
    if (now - shownSince_ < reactionTime) return true;
    press(*b);
    shownSince_ = -1;
    return true;
}

void PlayerAutopilot::Update() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !courses) return;
    if (gm != scene_) {
        // A new scene life: the previous race (if any) is over.
        if (current_) races_.push_back(*current_);
        current_.reset();
        scene_ = gm;
        shownSince_ = -1;
        wasInHub_ = false;
    }
    if (shown(gm->CashGP) && !shown(gm->ShapeGP)) {
        if (!wasInHub_) ++hubVisits_;
        wasInHub_ = true;
        if (GameObject* run = gm->CashGP->findDescendant("RunButton")) pressWhenShown(game::ObjectRef(run));
        return;
    }
    if (!current_) {
        if (pressWhenShown(gm->TapPlay)) return;
        if (gm->raceBegan()) {
            RaceRecord r;
            r.level = GameManager::savedLevel();
            current_ = r;
            runStart_ = world().time().time;
            const LevelCourse* c = courses->level(r.level);
            layout_ = c ? layoutCourse(*c) : CourseLayout{};
        }
        return;
    }
    if (!current_->finished) {
        if (gm->levelFinished()) {
            current_->finished = true;
            current_->playerTime = world().time().time - runStart_;
            return;
        }
        drive(*gm);
        return;
    }
    // After the finish: move on through the panels' buttons.
    for (const game::ObjectRef* b : {&gm->OkButton, &gm->NoThanks})
        if (pressWhenShown(*b)) return;
    if (shown(gm->MultiplierPanel))
        if (GameObject* next = gm->MultiplierPanel->findDescendant("NextButton")) pressWhenShown(game::ObjectRef(next));
}

void PlayerAutopilot::drive(GameManager& gm) {
    GameObject* racer = gm.MainPlayer.get();
    game::CourseController* pc = gm.playerController();
    if (!racer || !pc) return;
    std::optional<Form> current = activeForm(*racer);
    if (!current) return;
    double now = world().time().time;
    bool stopped = !pc->enabled() || pc->moveSpeed == 0;
    if (!stopped)
        haltedSince_ = -1;
    else if (haltedSince_ < 0)
        haltedSince_ = now;
    bool halted = haltedSince_ >= 0 && now - haltedSince_ >= kHaltedFor;
    if (now - lastSwitch_ < kSwitchPause) return;
    float z = racer->transform().position().z;
    std::optional<Form> want = wantedForm(layout_, z, *current, offeredForms(gm), halted);
    if (!want || *want == *current) return;
    for (auto field : game::formInfo(*want).buttons) {
        if (!field || !shown(gm.*field)) continue;
        if (platform::Button* b = (gm.*field)->GetComponent<platform::Button>()) {
            press(*b);
            lastSwitch_ = now;
            current_->formSwitches++;
            return;
        }
    }
}

}  // namespace content
