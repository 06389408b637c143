/*
 * Runs one race per scene load, with the level index in PlayerPrefs as the link between loads.
 * Awake and Start turn that index into a course, labels and racer positions, and the play press
 * hands over to StartSequence. levelCompleted begins a chain of delayed calls: ShowRankPanel after
 * 3 s, then ShowUnlockPanel or ShowMultiplierPanel 2 s later. ShowUnlockPanel sets StartFill,
 * which lets Update raise the unlock counter and save it as it goes. OnPressNext advances the
 * saved index, and the next load picks it up.
 */
#include "game/GameManager.h"

#include <cmath>

#include "ads/MediationHandler.h"
#include "analytics/EventCatalogue.h"
#include "game/CameraSmoothFollow.h"
#include "game/CourseController.h"
#include "game/FormSwitch.h"
#include "game/FormTable.h"
#include "game/SavedKeys.h"
#include "game/StartSequence.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/math/Mathf.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace game {

using platform::PlayerPrefs;

platform::Ref<GameManager> GameManager::Instance;
bool GameManager::RunClick = false;

namespace {

// The unlock counter runs at 20 percent per second and shows a value 10 above its count.
constexpr float kCounterRate = 20;
constexpr float kCounterLead = 10;
constexpr float kFillRate = 1.5f;     // approach rate of the picture fill, per second
constexpr float kCounterDone = 100;   // a counter at 100 completes the character
constexpr int kLastUnlockLevel = 11;  // levels 0..11 fill pictures; later ones get the needle
constexpr float kRankPanelDelay = 3;
constexpr float kResultPanelDelay = 2;
constexpr float kNoThanksDelay = 2;

// Gives none both for an index outside the list and for an unset element, so callers need a single
// null check. The size is cast to int to keep the comparison with a negative index signed.
template <class T>
T* entry(const std::vector<platform::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void setText(const TextRef& label, const std::string& text) {
    if (label) label->text = text;
}

void play(const SoundRef& s) {
    if (s) s->Play();
}

void stop(const SoundRef& s) {
    if (s) s->Stop();
}

// A racer that is unset or has no CourseController is skipped, so a scene with fewer rivals still
// runs.
void enableController(const ObjectRef& racer, bool on) {
    if (!racer) return;
    if (auto* c = racer->GetComponent<CourseController>()) c->setEnabled(on);
}

void enableMeter(const ObjectRef& racer) {
    if (!racer) return;
    if (auto* m = racer->GetComponent<RaceMeter>()) m->setEnabled(true);
}

}  // namespace

int GameManager::savedLevel() {
    return PlayerPrefs::GetInt(keys::kCLevel);
}

void GameManager::show(const ObjectRef& o, bool on) {
    if (o) o->SetActive(on);
}

ads::MediationHandler* GameManager::mediation() const {
    return MediationHandler.get();
}

platform::GameObject* GameManager::racer(int number) const {
    switch (number) {
        case 0:
            return MainPlayer.get();
        case 1:
            return Shape1.get();
        case 2:
            return Shape2.get();
        case 3:
            return Shape3.get();
        default:
            return nullptr;
    }
}

CourseController* GameManager::playerController() const {
    return MainPlayer ? MainPlayer->GetComponent<CourseController>() : nullptr;
}

void GameManager::reloadGamePlay() {
    world().loadScene(kGamePlayScene);
}

// Creation -------------------------------------------------------------------------------------

void GameManager::Awake() {
    MediationHandler = ads::MediationHandler::find();
    // The forced level is written to the save itself, so it replaces the player's progress. It
    // happens before Start, whose range check therefore covers LevelNo too.
    if (SelectLevel) PlayerPrefs::SetInt(keys::kCLevel, LevelNo);
    if (PlayerCamera) PlayerCamera->target = CharacterTrans;
}

void GameManager::OnDestroy() {
    // Clears the pointer only while it still refers to this object; a newer manager that has
    // already run Start keeps its place.
    if (Instance.get() == this) Instance = nullptr;
}

// Level set-up, before the first frame.
void GameManager::Start() {
    Instance = this;
    show(UpgradePanel, RunClick);
    // The counter and the picture fill resume from what Update last saved, so progress builds up
    // over several levels.
    StartValue = PlayerPrefs::GetFloat(keys::kTextAmount);
    CurrentRate = PlayerPrefs::GetFloat(keys::kSaveAmount);

    // Every per-level list is indexed with the saved level: a value outside 0..19 (an old or
    // edited save) would index past them, so such a save starts the first level instead.
    if (int saved = savedLevel(); saved < 0 || saved >= kLevelCount) {
        platform::Log::error("GameManager: saved level " + std::to_string(saved) +
                             " is outside 0..19; starting level 0");
        PlayerPrefs::SetInt(keys::kCLevel, 0);
    }

    show(ObjectRef(entry(Levels, savedLevel())), true);
    setText(TotalBonusText, platform::toText(PlayerPrefs::GetFloat(keys::kTotalBonusCollected)));
    // Read after the range check, so a rejected save shows as level 1, matching the course at
    // index 0.
    LevelCount = savedLevel() + 1;
    setText(LevelText, platform::toText(LevelCount));
    setText(UpgradeCashText, platform::toText(PlayerPrefs::GetFloat(keys::kTotalUpgradeCash)));

    placeRacer(MainPlayer, MainPlayerPosition, savedLevel());
    placeRacer(Shape1, Shape1Position, savedLevel());
    placeRacer(Shape2, Shape2Position, savedLevel());
    placeRacer(Shape3, Shape3Position, savedLevel());

    analytics::sendEvent(analytics::GameEvent::StartShapeLevel, savedLevel());
}

// A missing racer, a short list or an unset mark leaves the racer where the scene put it.
void GameManager::placeRacer(const ObjectRef& racer, const ObjectList& marks, int level) {
    platform::GameObject* mark = entry(marks, level);
    if (!racer || !mark) return;
    racer->transform().setPosition(mark->transform().position());
    racer->transform().setRotation(mark->transform().rotation());
}

// Unlock counter, every frame --------------------------------------------------------------------

void GameManager::Update() {
    if (!StartFill) return;
    const int level = savedLevel();
    // Both lists are indexed with the level below, so both lengths are checked. Clearing StartFill
    // makes the error appear once instead of every frame.
    if (level < 0 || level >= static_cast<int>(ProgressValue.size()) ||
        level >= static_cast<int>(FillRate.size())) {
        platform::Log::error("GameManager: no unlock target for level " + std::to_string(level));
        StartFill = false;
        return;
    }
    const float target = ProgressValue[static_cast<size_t>(level)];
    const float dt = platform::Time::deltaTime();

    // Taken before this frame's step. With StartValue at 12.6, floor(22.6) gives 22, which is both
    // the percentage displayed and the value saved.
    const int shown = static_cast<int>(std::floor(StartValue + kCounterLead));
    if (StartValue < target) {
        StartValue += dt * kCounterRate;
        setText(UnlockProgressText, platform::toText(shown) + "%");
        PlayerPrefs::SetFloat(keys::kTextAmount, static_cast<float>(shown));
    } else {
        // Stops the counter from the next frame on; the rest of this call still runs, so the fill
        // moves and is saved one last time. It also means the button's scale tween starts once.
        StartFill = false;
        setText(UnlockProgressText, platform::toText(target) + "%");
        if (OkButton) {
            OkButton->SetActive(true);
            platform::Tween::scale(*OkButton, {1.2f, 1.2f, 1.2f}, 0.2f)
                .setDelay(0)
                .setEase(platform::EaseType::OutElastic);
        }
    }

    // Moves by a share of the remaining gap, so the fill slows as it nears its target. With dt
    // 0.02 the share is 0.03: from 0.5 towards 0.9 it goes to 0.512.
    CurrentRate = platform::Mathf::Lerp(CurrentRate, FillRate[static_cast<size_t>(level)], dt * kFillRate);
    if (level <= kLastUnlockLevel) {
        // Integer division pairs the levels: 4 and 5 both give picture 2, and level 11 gives
        // picture 5.
        if (platform::Image* picture = entry(UnlockImage, level / 2)) {
            picture->gameObject().SetActive(true);
            if (platform::GameObject* fill = picture->gameObject().child(0))
                if (auto* image = fill->GetComponent<platform::Image>()) image->fillAmount = CurrentRate;
        }
    }
    PlayerPrefs::SetFloat(keys::kSaveAmount, CurrentRate);

    // Must stay after the branches above: it hides the OkButton they may just have shown, and its
    // zeros have to overwrite the counter and fill values saved earlier in this same call.
    if (StartValue >= kCounterDone) {
        show(OkButton, false);
        show(GetButton, true);
        INVOKE_OWN(ShowNoThanks, kNoThanksDelay);
        platform::Store::Transaction tx(PlayerPrefs::store());  // the counter restarts whole
        PlayerPrefs::SetFloat(keys::kSaveAmount, 0);
        PlayerPrefs::SetFloat(keys::kTextAmount, 0);
    }
}

void GameManager::ShowNoThanks() {
    show(NoThanks, true);
}

void GameManager::UpdateTexts() {
    setText(TotalBonusText, platform::toText(PlayerPrefs::GetFloat(keys::kTotalBonusCollected)));
}

// Finish and result panels ---------------------------------------------------------------------

void GameManager::levelCompleted() {
    if (levelFinished_) {
        platform::Log::info("GameManager: the race is already finished");
        return;
    }
    // Set before anything is paid or scheduled, so a repeated call returns at the check above.
    levelFinished_ = true;
    {
        // The race's bonus and its payment are saved together.
        platform::Store::Transaction tx(PlayerPrefs::store());
        // Has to be written before the total, because the sum reads it back: a total of 1200
        // becomes 1800.
        PlayerPrefs::SetFloat(keys::kBonusCollected, kRaceBonus);
        PlayerPrefs::SetFloat(keys::kTotalBonusCollected, PlayerPrefs::GetFloat(keys::kTotalBonusCollected) +
                                                              PlayerPrefs::GetFloat(keys::kBonusCollected));
    }
    if (BonusText) {
        BonusText->gameObject().SetActive(true);
        BonusText->text = platform::toText(PlayerPrefs::GetFloat(keys::kBonusCollected));
    }
    setText(TotalBonusText, platform::toText(PlayerPrefs::GetFloat(keys::kTotalBonusCollected)));
    RaceBegan = false;
    SoundsOff();
    INVOKE_OWN(ShowRankPanel, kRankPanelDelay);
}

void GameManager::SoundsOff() {
    play(SuccessSound);
    // Every form's loop stops at the finish, not only the footsteps' and the car's: the drill,
    // bike, boat, helicopter, wind and snowmobile loops would otherwise play on through the
    // result panels.
    for (const FormInfo& f : kForms) stop(this->*f.sound);
}

void GameManager::ShowRankPanel() {
    if (MediationHandler && platform::Device::isOnline()) MediationHandler->LoadInterstitial();
    if (BonusText) BonusText->gameObject().SetActive(false);
    show(WorkingButtons, false);
    show(RankPanel, true);
    // This flow disables the controllers here, three seconds after the finish, and not in
    // levelCompleted.
    enableController(MainPlayer, false);
    enableController(Shape1, false);
    enableController(Shape2, false);
    enableController(Shape3, false);
    // The saved level is still the one just raced, since OnPressNext has not advanced it yet.
    // Level 11 leads to the unlock panel, level 12 to the multiplier.
    if (savedLevel() > kLastUnlockLevel)
        INVOKE_OWN(ShowMultiplierPanel, kResultPanelDelay);
    else
        INVOKE_OWN(ShowUnlockPanel, kResultPanelDelay);
}

void GameManager::ShowUnlockPanel() {
    show(UnlockPanel, true);
    show(RankPanel, false);
    StartFill = true;
}

void GameManager::ShowMultiplierPanel() {
    show(RankPanel, false);
    show(UnlockPanel, false);
    show(MultiplierPanel, true);
}

// Play, the run and the buttons ------------------------------------------------------------------

void GameManager::OnPressPlay() {
    show(UpgradePanel, false);
    show(NosButton, true);
    show(TapPlay, false);
    show(AnimatesButtons, true);
    play(CardShuffle);
    StartCoroutine(StopAnimation());
}

platform::Sequence GameManager::StopAnimation() {
    return StartSequence::run(*this);
}

// Enables controllers and distance meters together but leaves RaceBegan alone; StartSequence sets
// that flag.
void GameManager::StartRun() {
    enableController(MainPlayer, true);
    enableController(Shape1, true);
    enableController(Shape2, true);
    enableController(Shape3, true);
    enableMeter(MainPlayer);
    enableMeter(Shape1);
    enableMeter(Shape2);
    enableMeter(Shape3);
}

// A reload takes effect at the end of the frame, after the rest of the operation; when one
// is called outside a frame (tools, tests) the load happens at once and destroys this
// component, so every operation asks for the reload as its very last step.
void GameManager::OnPressResart() {
    // The saved level is untouched, so the same race loads again, at normal time scale.
    platform::Time::setTimeScale(1);
    reloadGamePlay();
}

void GameManager::OnPressNext() {
    // Kept in a local because the save below overwrites the index, while the event and the hub
    // choice need the level that was played.
    const int played = savedLevel();
    const bool hub = played > 1 && played < keys::kLastLevel;
    if (played > 1) {
        show(CashGP, true);
        show(ShapeGP, false);
    }
    analytics::sendEvent(analytics::GameEvent::NextShapeLevel, played);
    // Saved before the hub is used, so the reload in OnPressRun already finds the next level.
    // Playing 5 saves 6 and waits in the hub; playing 1 saves 2 and reloads at once; playing 19
    // saves 0 and reloads.
    PlayerPrefs::SetInt(keys::kCLevel, played < keys::kLastLevel ? played + 1 : 0);
    if (!hub) reloadGamePlay();
}

void GameManager::OnPressRun() {
    if (MediationHandler) MediationHandler->hideSmallBanner();
    show(CashGP, false);
    show(ShapeGP, true);
    // Being static, the flag outlives the reload that destroys this component, and the new scene's
    // Start reads it to open UpgradePanel.
    RunClick = true;
    reloadGamePlay();
}

void GameManager::OnPressNos() {
    // Presses add up: with NosSpeed at 5, two presses raise moveSpeed by 10.
    if (CourseController* pc = playerController()) pc->moveSpeed += static_cast<float>(NosSpeed);
    show(WindParticle, true);
}

void GameManager::OnPressChangePlayer(std::string ButtonName) {
    FormSwitch::apply(*this, ButtonName);
}

}  // namespace game
