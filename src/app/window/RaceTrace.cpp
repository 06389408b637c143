/*
 * Compares the race with what the previous look saw and logs the differences. A change of
 * GameManager clears all that was remembered except the count of races moved on from.
 */
#include "app/window/RaceTrace.h"

#include "game/GameManager.h"
#include "platform/core/Log.h"

namespace app::window {

void RaceTrace::observe() {
    game::GameManager* gm = game::GameManager::Instance.get();
    if (gm != scene_.get()) {
        // This has to come before the reset, while finished_ still speaks of the manager just
        // left.
        if (finished_) ++movedOn_;
        scene_ = gm;
        finished_ = false;
        racing_ = false;
        form_.reset();
    }
    if (!gm) return;
    finished_ = finished_ || gm->levelFinished();
    const int level = game::GameManager::savedLevel();
    if (gm->raceBegan() != racing_) {
        racing_ = gm->raceBegan();
        platform::Log::info("race: level " + std::to_string(level) + (racing_ ? " starts" : " finished"));
    }
    const platform::GameObject* racer = gm->MainPlayer.get();
    std::optional<game::Form> shown = racer ? game::shownForm(*racer) : std::nullopt;
    if (shown && shown != form_) {
        // The first form seen is only stored; a line needs an earlier form to differ from.
        if (form_)
            platform::Log::info(std::string("race: the player's racer is a ") + game::formInfo(*shown).name);
        form_ = shown;
    }
}

}  // namespace app::window
