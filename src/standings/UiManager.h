#pragma once
// UiManager: one per race scene; builds the finish leaderboard of the result panel.
//
// The player's finish trigger sets `finishOnce`; on the next frame the manager clears it and
// builds the board once: the player's row (its place at that moment, from its
// DistanceCounter) gets the highlighted picture `GreenBg` and the name "You", every other row
// k gets name k of four names drawn at random from `NameList`, and the rows slide to x = 0
// with an out-back ease, row k over (k + 0.5) × 0.15 s, all after 3.7 s (the result panel
// opens 3 s after the finish). The board does not follow later changes of place.
//
// A board that cannot be built (a player's place outside the rows, a name pool shorter than
// the rows, no rows) writes one log line and leaves the screen as it is.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Random.h"

namespace platform {
class Image;
}

namespace standings {

class UiManager : public platform::Component {
  public:
    static platform::Ref<UiManager> ins;  // set when the component is created

    platform::Ref<platform::GameObject> Myplayer;  // the player's racer (scene-set)
    // The rows in place order, row 0 first place; child 0 of each carries the name label.
    std::vector<platform::Ref<platform::Image>> Myleaders;
    std::string GreenBg;                               // picture of the player's row
    platform::Ref<platform::GameObject> victoryImage;  // scene-set; unused
    std::vector<std::string> NameList;                 // pool of rival names (scene-set)
    bool finishOnce = false;                           // request to build the board

    // The slide-in: row k moves over (k + 0.5) × kRowStep seconds after kSlideDelay.
    static constexpr float kRowStep = 0.15f;
    static constexpr float kSlideDelay = 3.7f;
    static constexpr const char* kPlayerName = "You";

    void Awake() override;
    void Update() override;

    void SetLeaderBoard();

    // A shuffled copy's first `count` items; the list itself is left as it is.
    template <class T>
    static std::vector<T> GetUniqueRandomElements(const std::vector<T>& list, int count);
    // Fisher-Yates: for each index but the last, swap with a uniform pick at or after it.
    template <class T>
    static void Shuffle(std::vector<T>& list);

    // The names the rows show, row 0 first (empty before the first build).
    std::vector<std::string> shownRows() const;
    int builds() const { return builds_; }

  private:
    std::vector<std::string> rowPictures_;  // each row's own picture, put back on a rebuild
    int builds_ = 0;
};

template <class T>
std::vector<T> UiManager::GetUniqueRandomElements(const std::vector<T>& list, int count) {
    std::vector<T> copy = list;
    Shuffle(copy);
    if (count >= 0 && static_cast<size_t>(count) < copy.size()) copy.resize(static_cast<size_t>(count));
    return copy;
}

template <class T>
void UiManager::Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int index = 0; index < count - 1; ++index) {
        int j = platform::Random::global().range(index, count);
        std::swap(list[static_cast<size_t>(index)], list[static_cast<size_t>(j)]);
    }
}

}  // namespace standings
