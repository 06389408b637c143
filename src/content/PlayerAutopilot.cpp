#include "content/PlayerAutopilot.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsConsentFirstController.h"
#include "ads/RewardedLoadingAds.h"
#include "content/HubAutopilot.h"
#include "content/TerrainMatrix.h"
#include "game/CourseController.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/UiSystem.h"
#include "standings/DistanceCounter.h"
#include "standings/NeddleTrigger.h"
#include "standings/UiManager.h"
#include "standings/UpgradeCharacter.h"

namespace content {

using game::Form;
using game::GameManager;
using platform::GameObject;

namespace {

constexpr double kSwitchPause = 0.3;   // seconds between two form presses
constexpr double kStalledAfter = 0.4;  // no progress for this long: the form cannot go on

bool shown(const game::ObjectRef& o) {
    return o && o->activeInHierarchy();
}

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

// A form the rules left slower than it rides this stretch of road (the car leaves water at 5,
// a bike or a quad bike at 2, and only a switch sets their speed again): another offered form,
// so that the next look switches back at full speed, as a player would. One that rides on if
// there is one; else one that stands still for the pause between two presses, where the road
// left is long enough to win that back. Not near the next terrain, whose markers slow a racer
// on purpose.
std::optional<Form> speedBack(const CourseLayout& layout, float z, Form current, float speed,
                              const std::vector<Form>& offered) {
    const float rear = z - PlayerAutopilot::kBodyReach, front = z + PlayerAutopilot::kBodyReach;
    const PlacedSegment* here = layout.at(rear);
    if (!here || (here->segment.terrain != Terrain::Road && here->segment.terrain != Terrain::Drill))
        return std::nullopt;
    if (const PlacedSegment* next = layout.next(here); next && next->z0 - front <= kSwitchAhead)
        return std::nullopt;
    const Crossing& c = crossing(here->segment.terrain, current);
    if (!c.crosses || speed >= c.speed - 0.5f) return std::nullopt;
    for (Form f : offered) {
        const Crossing& o = crossing(here->segment.terrain, f);
        if (f != current && o.crosses && o.goesOn) return f;
    }
    const float left = (layout.next(here) ? layout.next(here)->z0 : layout.finishZ) - front;
    if (left * (1 / std::max(speed, 1.0f) - 1 / c.speed) < 2 * kSwitchPause) return std::nullopt;
    for (Form f : offered)
        if (f != current) return f;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> RaceRecord::leaderboard() const {
    struct Entry {
        std::string name;
        bool finished;
        double time;
        float distance;
    };
    std::vector<Entry> all;
    all.push_back({"You", finished, playerTime, 0});
    for (const RivalRecord& r : rivals) all.push_back({r.name, r.finished, r.time, r.distance});
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        if (a.finished != b.finished) return a.finished;
        return a.finished ? a.time < b.time : a.distance > b.distance;
    });
    std::vector<std::string> names;
    for (auto& e : all) names.push_back(e.name);
    return names;
}

std::optional<Form> PlayerAutopilot::wantedForm(const CourseLayout& layout, float z, Form current,
                                                const std::vector<Form>& offered, bool stalled, float bodyY) {
    // The body is on a terrain until its rear has left it; what lies ahead is judged from its
    // front.
    const float rear = z - kBodyReach, front = z + kBodyReach;
    auto segmentAt = [&](float zz) -> const PlacedSegment* {
        const PlacedSegment* found = nullptr;
        for (const PlacedSegment& s : layout.segments)
            if (zz >= s.z0 && zz < s.z1) found = &s;
        return found;
    };
    const PlacedSegment* here = segmentAt(rear);
    const PlacedSegment* next =
        here ? layout.next(here) : (layout.segments.empty() ? nullptr : &layout.segments[0]);
    Terrain terrain = here ? here->segment.terrain : Terrain::Road;
    // A glider that has come down over a glide gap's landing road is on plain road.
    if (here && terrain == Terrain::GlideGap && bodyY < CourseGeometry::kGlideDownFloor &&
        rear >= here->z0 + CourseGeometry::kGlideTakeOff + here->segment.length)
        terrain = Terrain::Road;
    auto speedOf = [&](Terrain t, Form f) {
        const Crossing& c = crossing(t, f);
        return c.crosses ? c.speed : 0.0f;
    };

    // Stopped for good: the form in front of the obstacle (or on this terrain) that crosses it.
    if (stalled) {
        std::vector<Form> others;
        for (Form f : offered)
            if (f != current) others.push_back(f);
        bool blockedAhead = next && next->z0 - front <= 2.5f;
        if (auto f = bestFor(blockedAhead ? next->segment.terrain : terrain, current, others)) return f;
        // Nothing on offer is meant for this spot: try another form rather than stand still.
        if (!others.empty()) return others.front();
        return std::nullopt;
    }
    // The starting runner of a level that has no button for it is kept for a stretch ahead
    // that only it crosses (stairs at the start): no button would bring it back.
    if (std::find(offered.begin(), offered.end(), current) == offered.end()) {
        auto onlyCurrentCrosses = [&](const PlacedSegment* s) {
            if (!s || !crossing(s->segment.terrain, current).crosses) return false;
            for (Form f : offered)
                if (crossing(s->segment.terrain, f).crosses) return false;
            return true;
        };
        if (onlyCurrentCrosses(here) || onlyCurrentCrosses(next)) return current;
    }
    // Only the runner comes down a drop with the course; a vehicle would ride on at the old
    // height for the rest of the race, so the runner takes the drop.
    const bool dropAhead = next && next->segment.terrain == Terrain::Drop && next->z0 - front <= kSwitchAhead;
    if ((dropAhead || terrain == Terrain::Drop) &&
        std::find(offered.begin(), offered.end(), Form::Character) != offered.end())
        return Form::Character;
    // A form switched in behind the old body (the car behind the runner) must not land back on
    // the terrain the racer has just left.
    auto landsHere = [&](Form f) {
        const PlacedSegment* at = segmentAt(rear + game::switchOffsetZ(f, current));
        return at == here || !at || crossing(at->segment.terrain, f).crosses;
    };
    // What lies ahead needs a form switched in before it (a runner for stairs, a helicopter or
    // a glider waiting at its wall or take-off): switch it in ahead, as a good player does,
    // rather than ride into the terrain and stall; and keep it while it waits there. A form
    // that also crosses the next terrain is only swapped ahead when that costs nothing here.
    if (next && next->z0 - front <= kSwitchAhead) {
        const Terrain ahead = next->segment.terrain;
        std::optional<Form> nf = bestFor(ahead, current, offered);
        if (nf && switchInFor(*nf, ahead) == SwitchIn::Before) {
            if (*nf == current) return current;
            // A flying form stands still where it is switched in until its sensor sends it on,
            // so it may wait on ground it cannot cross; any other must cross where it appears.
            const bool waits = game::formInfo(*nf).controller == game::ControllerOnSwitch::Disable;
            const bool stallsAhead = !crossing(ahead, current).crosses;
            const bool fitsHere = waits || crossing(terrain, *nf).goesOn;
            // A form that rides this terrain faster but stops where it ends (the boat at the
            // water's edge) is swapped only at that edge.
            const Crossing& c = crossing(terrain, current);
            const bool edgeLater =
                c.crosses && !c.goesOn && speedOf(terrain, current) > speedOf(terrain, *nf);
            if (fitsHere && !edgeLater && landsHere(*nf) &&
                (stallsAhead || speedOf(terrain, *nf) >= speedOf(terrain, current)))
                return nf;
        }
    }
    // A form that stops where this terrain ends: at its far edge, the fastest offered form for
    // the next terrain that goes on from this one.
    if (here && next && crossing(terrain, current).crosses && !crossing(terrain, current).goesOn &&
        next->z0 - front <= kEdgeSwitch) {
        std::vector<Form> goOn, others;
        for (Form f : offered)
            if (f != current) (crossing(terrain, f).goesOn ? goOn : others).push_back(f);
        if (auto f = bestFor(next->segment.terrain, current, goOn)) return f;
        // None does: the one for what follows, switched in at the edge (past a snow's volume).
        if (auto f = bestFor(next->segment.terrain, current, others)) return f;
    }
    // A faster form for this terrain: at once, or once the body is wholly on it for forms that
    // are switched in on the terrain itself.
    // Nor is a form taken for this terrain that would stop at its edge a moment later.
    auto stopsSoon = [&](Form f) {
        return !crossing(terrain, f).goesOn && next && next->z0 - front <= kSwitchAhead;
    };
    if (std::optional<Form> hf = bestFor(terrain, current, offered);
        hf && *hf != current && landsHere(*hf) && !stopsSoon(*hf)) {
        if (!crossing(terrain, current).crosses) return hf;
        if (speedOf(terrain, *hf) > speedOf(terrain, current) &&
            (switchInFor(*hf, terrain) == SwitchIn::Before || here))
            return hf;
    }
    return current;
}

std::vector<Form> revealedForms(const GameManager& gm) {
    std::vector<Form> out;
    for (const game::FormInfo& f : game::kForms)
        for (const game::FormButton& b : f.buttons)
            if (b.field && shown(gm.*b.field)) {
                out.push_back(f.form);
                break;
            }
    return out;
}

void PlayerAutopilot::press(platform::Button& button) {
    world().system<platform::UiSystem>().queuePress(button);
}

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

void PlayerAutopilot::answerConsent() {
    // As a player would: tick the box, then OK.
    auto* consent = world().findObjectOfType<ads::AdsConsentFirstController>();
    if (!consent) return;
    for (const platform::Ref<GameObject>* panel :
         {&consent->consentad_untickpanel, &consent->consenttad_tickpanel}) {
        if (!shown(*panel)) continue;
        const bool ticked = panel == &consent->consenttad_tickpanel;
        if (GameObject* b = (*panel)->findDescendant(ticked ? "OkButton" : "TickBox"))
            pressWhenShown(game::ObjectRef(b));
        return;
    }
}

void PlayerAutopilot::Update() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) answerConsent();
    if (!gm || !courses) return;
    if (scene_.get() != gm) {
        // A new scene life: the previous race (if any) is over.
        if (current_) races_.push_back(*current_);
        current_.reset();
        scene_ = gm;
        shownSince_ = -1;
        wasInHub_ = false;
        upgradeTried_ = progressTaken_ = false;
        upgradePressed_.clear();
        claimAt_ = -1;
        claimedAt_ = -1;
    }
    if (shown(gm->CashGP) && !shown(gm->ShapeGP)) {
        // A hub shown in the frame that asked for a reload (after the last level the game
        // starts over) is gone before anyone sees it: that is no visit.
        if (world().sceneLoadPending()) return;
        if (!wasInHub_ && current_) hubVisits_.push_back(current_->level);
        wasInHub_ = true;
        // A hub autopilot beside this one plays the hub and presses run itself.
        if (gameObject().GetComponent<HubAutopilot>()) return;
        if (GameObject* run = gm->CashGP->findDescendant("RunButton")) pressWhenShown(game::ObjectRef(run));
        return;
    }
    if (!current_) {
        if (upgradeFirst(*gm)) return;
        if (pressWhenShown(gm->TapPlay)) return;
        if (gm->raceBegan()) {
            RaceRecord r;
            r.level = GameManager::savedLevel();
            r.upgrade = upgradePressed_;
            for (const game::ObjectRef* shape : {&gm->Shape1, &gm->Shape2, &gm->Shape3})
                r.rivals.push_back({*shape ? (*shape)->name : std::string("?"), false, 0, 0});
            current_ = r;
            runStart_ = world().time().time;
            const LevelCourse* c = courses->level(r.level);
            layout_ = c ? layoutCourse(*c) : CourseLayout{};
        }
        return;
    }
    watchRivals(*gm);
    if (!current_->finished) {
        if (gm->levelFinished()) {
            current_->finished = true;
            current_->playerTime = world().time().time - runStart_;
            current_->playerRank = 1;
            for (const RivalRecord& r : current_->rivals) current_->playerRank += r.finished ? 1 : 0;
            return;
        }
        drive(*gm);
        return;
    }
    // After the finish: note the standings, then move on through the panels' buttons.
    watchStandings(*gm);
    for (const game::ObjectRef* b : {&gm->OkButton, &gm->NoThanks})
        if (pressWhenShown(*b)) return;
    claimMultiplier(*gm);
    declineWithoutVideo(*gm);
}

bool PlayerAutopilot::upgradeFirst(GameManager& gm) {
    if (upgradeTried_ || !shown(gm.UpgradePanel)) return false;
    auto* up = gm.UpgradePanel->GetComponent<standings::UpgradeCharacter>();
    if (!up) {
        upgradeTried_ = true;
        return false;
    }
    if (up->offered().empty()) return true;  // the panel has not made its first offer yet
    // A player looks at the offer a moment before deciding.
    const double now = world().time().time;
    if (shownSince_ < 0) shownSince_ = now;
    if (now - shownSince_ < upgradeLookTime) return true;
    platform::Button* cash =
        shown(up->CashButton) ? up->CashButton->GetComponent<platform::Button>() : nullptr;
    const float balance = platform::PlayerPrefs::GetFloat(game::keys::kTotalUpgradeCash);
    shownSince_ = -1;
    upgradeTried_ = true;
    if (!cash || !cash->canPress() || balance < static_cast<float>(up->IntCost)) return false;
    platform::Log::info("autopilot: upgrades " + up->offered() + " for " + platform::toText(up->IntCost));
    upgradePressed_ = up->offered();
    press(*cash);
    return true;
}

void PlayerAutopilot::watchStandings(GameManager& gm) {
    if (!progressTaken_ && shown(gm.RankPanel)) {
        // The rank panel opens as the racers are stopped: how far each rival got.
        const game::ObjectRef* shapes[3] = {&gm.Shape1, &gm.Shape2, &gm.Shape3};
        for (size_t i = 0; i < current_->rivals.size() && i < 3; ++i) {
            RivalRecord& r = current_->rivals[i];
            const auto* counter =
                *shapes[i] ? (*shapes[i])->GetComponent<standings::DistanceCounter>() : nullptr;
            r.progress = r.finished ? 1.0f : counter ? counter->fraction() : 0.0f;
        }
        progressTaken_ = true;
    }
    if (current_->board.empty())
        if (standings::UiManager* ui = standings::UiManager::ins.get(); ui && ui->builds() > 0) {
            current_->board = ui->shownRows();
            auto you =
                std::find(current_->board.begin(), current_->board.end(), standings::UiManager::kPlayerName);
            current_->place =
                you == current_->board.end() ? 0 : static_cast<int>(you - current_->board.begin()) + 1;
        }
    if (standings::NeddleTrigger* needle = standings::NeddleTrigger::Instance.get();
        needle && needle->rewardTaken())
        current_->multiplier = needle->Multiplier;
}

void PlayerAutopilot::claimMultiplier(GameManager& gm) {
    if (!shown(gm.MultiplierPanel)) return;
    GameObject* claim = gm.MultiplierPanel->findDescendant("ClaimButton");
    platform::Button* b =
        claim && claim->activeInHierarchy() ? claim->GetComponent<platform::Button>() : nullptr;
    if (!b || !b->canPress()) return;
    const double now = world().time().time;
    if (claimAt_ < 0) claimAt_ = now + platform::Random::global().range(claimAfterMin, claimAfterMax);
    if (now < claimAt_) return;
    platform::Log::info("autopilot: claims the bonus needle");
    press(*b);
    claimAt_ = 1e300;  // once per panel
    claimedAt_ = now;
}

void PlayerAutopilot::declineWithoutVideo(GameManager& gm) {
    // The claim runs through a rewarded video; with none to be had (offline, no fill) the
    // needle is never taken, and a player declines instead.
    if (claimedAt_ < 0 || !shown(gm.MultiplierPanel)) return;
    standings::NeddleTrigger* needle = standings::NeddleTrigger::Instance.get();
    if (needle && needle->rewardTaken()) return;
    ads::RewardedLoadingAds* panel = ads::RewardedLoadingAds::ins.get();
    if (panel && panel->isActiveAndEnabled()) {
        claimedAt_ = world().time().time;  // its bar is still running
        return;
    }
    if (world().time().time - claimedAt_ < kNoVideoAfter) return;
    if (GameObject* no = gm.MultiplierPanel->findDescendant("NoThanksButton"))
        if (pressWhenShown(game::ObjectRef(no)))
            platform::Log::info("autopilot: no video for the needle, declines");
}

void PlayerAutopilot::watchRivals(GameManager& gm) {
    const game::ObjectRef* shapes[3] = {&gm.Shape1, &gm.Shape2, &gm.Shape3};
    for (size_t i = 0; i < current_->rivals.size() && i < 3; ++i) {
        RivalRecord& r = current_->rivals[i];
        GameObject* racer = shapes[i]->get();
        if (!racer || r.finished) continue;
        float z = game::shownBodyPosition(*racer).z;
        r.distance = z - CourseGeometry::kStartZ;
        if (layout_.finishZ > 0 && z >= layout_.finishZ) {
            r.finished = true;
            r.time = world().time().time - runStart_;
        }
    }
}

void PlayerAutopilot::drive(GameManager& gm) {
    GameObject* racer = gm.MainPlayer.get();
    game::CourseController* pc = gm.playerController();
    if (!racer || !pc) return;
    std::optional<Form> current = game::shownForm(*racer);
    if (!current) return;
    double now = world().time().time;
    // Bodies can sit ahead of or behind the racer object's origin (a car switched in behind
    // the runner), so the course is read at the shown body.
    platform::Vec3 at = game::shownBodyPosition(*racer);
    float bodyY = at.y;
    if (progressAt_ < 0 || std::abs(at.z - progressZ_) > 0.01f || std::abs(bodyY - progressY_) > 0.01f) {
        progressAt_ = now;
        progressZ_ = at.z;
        progressY_ = bodyY;
    }
    bool stalled = now - progressAt_ >= kStalledAfter;
    if (now - lastSwitch_ < kSwitchPause) return;

    // A form that stalled is not tried again on the same stretch of course.
    const PlacedSegment* here = layout_.at(at.z - kBodyReach);
    if (here != bannedOn_) {
        banned_.clear();
        bannedOn_ = here;
    }
    if (stalled) banned_.push_back(*current);
    std::vector<Form> offered;
    auto unbanned = [&] {
        offered.clear();
        for (Form f : revealedForms(gm))
            if (f == *current || std::find(banned_.begin(), banned_.end(), f) == banned_.end())
                offered.push_back(f);
    };
    unbanned();
    // Stalled with every other form tried here (a casual player's wrong pick among them):
    // try them again rather than stand still.
    if (stalled && offered.size() <= 1) {
        banned_ = {*current};
        unbanned();
    }

    std::optional<Form> want = wantedForm(layout_, at.z, *current, offered, stalled, at.y);
    if (!stalled && want == current && pc->isActiveAndEnabled())
        if (std::optional<Form> f = speedBack(layout_, at.z, *current, pc->moveSpeed, offered)) want = f;
    if (!want || *want == *current) {
        pending_.reset();
        return;
    }
    bool wrong = false;
    if (skill == Skill::Casual) {
        // Reacts late; a change of mind meanwhile is a new reaction.
        if (!pending_ || pending_->wanted != *want) {
            const double pressAt = now + casualRandom_.range(kCasualReactMin, kCasualReactMax);
            pending_ = PendingPress{*want, pressAt, casualRandom_.value01() < kCasualWrongChance};
        }
        if (now < pending_->at) return;
        if (pending_->wrong)
            for (Form f : offered)
                if (f != *want && f != *current) {
                    want = f;
                    wrong = true;
                    break;
                }
        pending_.reset();
    }
    platform::Log::info(std::string("autopilot: ") + game::formInfo(*current).name + " -> " +
                        game::formInfo(*want).name + (stalled ? " (stalled)" : "") +
                        (wrong ? " (wrong)" : "") + " at z " + platform::toText(at.z));
    for (const game::FormButton& fb : game::formInfo(*want).buttons) {
        if (!fb.field || !shown(gm.*fb.field)) continue;
        if (platform::Button* b = (gm.*fb.field)->GetComponent<platform::Button>()) {
            press(*b);
            lastSwitch_ = now;
            progressAt_ = now;
            current_->formSwitches++;
            if (stalled) current_->stalledSwitches++;
            if (wrong) current_->wrongPicks++;
            return;
        }
    }
}

}  // namespace content
