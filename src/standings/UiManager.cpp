/*
 * Builds the result board in one pass over the rows, giving each its picture, its name and a
 * delayed slide. Awake has to run first, since it clears the request and records the pictures that
 * a rebuild puts back. Update turns the request flag into a single SetLeaderBoard call, and
 * shownRows reads the names back from the labels.
 */
#include "standings/UiManager.h"

#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "standings/DistanceCounter.h"

namespace standings {

platform::Ref<UiManager> UiManager::ins;

namespace {

platform::Text* nameLabel(const platform::Image& row) {
    platform::GameObject* label = row.gameObject().child(0);
    return label ? label->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

void UiManager::Awake() {
    ins = this;
    finishOnce = false;
    // A missing row still adds an empty string, so index k means the same row in rowPictures_ and
    // Myleaders.
    for (const auto& row : Myleaders) rowPictures_.push_back(row ? row->sprite : std::string());
}

void UiManager::Update() {
    if (!finishOnce) return;
    // Cleared before the build, so a board that cannot be built logs once per request and not
    // every frame.
    finishOnce = false;
    SetLeaderBoard();
}

void UiManager::SetLeaderBoard() {
    const int rows = static_cast<int>(Myleaders.size());
    DistanceCounter* counter = Myplayer ? Myplayer->GetComponent<DistanceCounter>() : nullptr;
    // Without a counter the place becomes 0, which the range check below rejects.
    const int place = counter ? counter->rank : 0;
    if (place < 1 || place > rows) {
        platform::Log::error("UiManager: the player's place " + std::to_string(place) + " has no row among " +
                             std::to_string(rows) + "; the leaderboard stays as it is");
        return;
    }
    if (static_cast<int>(NameList.size()) < rows) {
        platform::Log::error("UiManager: " + std::to_string(NameList.size()) + " names for " +
                             std::to_string(rows) + " rows; the leaderboard stays as it is");
        return;
    }
    const int playerRow = place - 1;
    // One name is drawn for every row, the player's included, so k indexes both lists; with 4 rows
    // and place 2, drawn[1] goes unused.
    std::vector<std::string> drawn = GetUniqueRandomElements(NameList, rows);
    for (int k = 0; k < rows; ++k) {
        platform::Image* row = Myleaders[static_cast<size_t>(k)].get();
        if (!row) continue;
        // A rebuild after the place changed gives the old row its own picture back.
        if (k < static_cast<int>(rowPictures_.size())) row->sprite = rowPictures_[static_cast<size_t>(k)];
        platform::Text* label = nameLabel(*row);
        if (k == playerRow) {
            row->sprite = GreenBg;
            if (label) label->text = kPlayerName;
        } else if (label) {
            label->text = drawn[static_cast<size_t>(k)];
        }
        // Row 0 slides for 0.075 s and row 3 for 0.525 s; the shared delay makes them settle from
        // the top down.
        platform::Tween::moveLocalX(row->gameObject(), 0, (static_cast<float>(k) + 0.5f) * kRowStep)
            .setDelay(kSlideDelay)
            .setEase(platform::EaseType::OutBack);
    }
    ++builds_;
}

std::vector<std::string> UiManager::shownRows() const {
    std::vector<std::string> out;
    if (builds_ == 0) return out;
    for (const auto& row : Myleaders) {
        platform::Text* label = row ? nameLabel(*row) : nullptr;
        out.push_back(label ? label->text : std::string());
    }
    return out;
}

}  // namespace standings
