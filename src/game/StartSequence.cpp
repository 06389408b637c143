/*
 * Plays the opening of a race as one coroutine over the GameManager's objects, ending in the
 * hand-over to StartRun. It suspends at each wait, so gm must outlive the sequence and its
 * references are read afresh after each wait.
 */
#include "game/StartSequence.h"

#include "game/GameManager.h"
#include "game/LevelButtons.h"
#include "platform/audio/AudioSource.h"

namespace game {

platform::Sequence StartSequence::run(GameManager& gm) {
    const int level = GameManager::savedLevel();
    // Comes before the cast to size_t, which would turn -1 into a huge index.
    if (level < 0 || level >= kLevelCount) co_return;
    const LevelButtonRow& buttons = kLevelButtons[static_cast<size_t>(level)];

    for (const ObjectRef* rival : {&gm.Shape1, &gm.Shape2, &gm.Shape3})
        if (*rival)
            if (platform::GameObject* runner = (*rival)->child(0)) runner->SetActive(true);
    co_await platform::WaitForSeconds{kFirstCardDelay};

    for (size_t card = 0; card < kCards.size(); ++card) {
        if (card > 0) co_await platform::WaitForSeconds{kNextCardDelay};
        if (const ObjectRef& placeholder = gm.*kCards[card]) placeholder->SetActive(false);
        // A null entry in the row leaves that card without a button.
        if (buttons[card])
            if (const ObjectRef& button = gm.*buttons[card]) button->SetActive(true);
    }

    if (gm.CardShuffle) gm.CardShuffle->Stop();
    if (gm.FootStep) gm.FootStep->Play();
    gm.StartRun();
    gm.RaceBegan = true;
}

}  // namespace game
