#pragma once
// The form buttons each level offers, as data: the start sequence turns the three cards
// Button1..Button3, one after the other, into these buttons. Each button object always takes
// the place of the same card (which is why some forms have two button objects):
//   Button1: Character1Button, HelicopterButton, GliderButton, Snow1Button
//   Button2: CarButton, DrillButton, SnowButton, QuadbikeButton, Bike1Button
//   Button3: BoatButton, BikeButton, CharacterButton, Car1Button, GliderButton1
// Level 0 offers two buttons (its third card only disappears). No level offers the Roller.
#include <array>

#include "game/FormTable.h"
#include "game/GameManager.h"

namespace game {

using ButtonField = ObjectRef GameManager::*;
using LevelButtonRow = std::array<ButtonField, 3>;  // first, second, third (may be nullptr)

// clang-format off
inline constexpr std::array<LevelButtonRow, kLevelCount> kLevelButtons{{
    {&GameManager::Character1Button, &GameManager::CarButton, nullptr},                // 0
    {&GameManager::Character1Button, &GameManager::DrillButton, &GameManager::BoatButton},  // 1
    {&GameManager::HelicopterButton, &GameManager::CarButton, &GameManager::BoatButton},    // 2
    {&GameManager::GliderButton, &GameManager::SnowButton, &GameManager::BikeButton},       // 3
    {&GameManager::Character1Button, &GameManager::CarButton, &GameManager::BoatButton},    // 4
    {&GameManager::GliderButton, &GameManager::QuadbikeButton, &GameManager::CharacterButton},  // 5
    {&GameManager::HelicopterButton, &GameManager::DrillButton, &GameManager::Car1Button},  // 6
    {&GameManager::GliderButton, &GameManager::CarButton, &GameManager::BoatButton},        // 7
    {&GameManager::HelicopterButton, &GameManager::CarButton, &GameManager::BikeButton},    // 8
    {&GameManager::Character1Button, &GameManager::DrillButton, &GameManager::Car1Button},  // 9
    {&GameManager::Character1Button, &GameManager::CarButton, &GameManager::BoatButton},    // 10
    {&GameManager::Character1Button, &GameManager::Bike1Button, &GameManager::BoatButton},  // 11
    {&GameManager::GliderButton, &GameManager::CarButton, &GameManager::BoatButton},        // 12
    {&GameManager::HelicopterButton, &GameManager::CarButton, &GameManager::BikeButton},    // 13
    {&GameManager::Snow1Button, &GameManager::DrillButton, &GameManager::BikeButton},       // 14
    {&GameManager::Character1Button, &GameManager::CarButton, &GameManager::BoatButton},    // 15
    {&GameManager::GliderButton, &GameManager::CarButton, &GameManager::CharacterButton},   // 16
    {&GameManager::Snow1Button, &GameManager::DrillButton, &GameManager::GliderButton1},    // 17
    {&GameManager::Character1Button, &GameManager::CarButton, &GameManager::BoatButton},    // 18
    {&GameManager::Character1Button, &GameManager::QuadbikeButton, &GameManager::Car1Button},  // 19
}};
// clang-format on

namespace detail {

// The card a form button always replaces; -1 for a field that is no form's button.
constexpr int cardOf(ButtonField field) {
    for (const FormInfo& f : kForms)
        for (const FormButton& b : f.buttons)
            if (b.field && b.field == field) return b.card;
    return -1;
}

// Every level offers at least two buttons (a row left out would offer none), and every
// button a level offers is a form's button standing in the card it always replaces.
constexpr bool levelButtonsFitTheCards() {
    for (const LevelButtonRow& row : kLevelButtons) {
        if (!row[0] || !row[1]) return false;
        for (size_t k = 0; k < row.size(); ++k) {
            if (!row[k]) continue;
            if (cardOf(row[k]) != static_cast<int>(k)) return false;
        }
    }
    return true;
}
static_assert(levelButtonsFitTheCards(),
              "kLevelButtons: a level with fewer than two buttons, a button that is no form's, or one in "
              "another card's place");

}  // namespace detail

// The three cards, in reveal order.
inline constexpr std::array<ButtonField, 3> kCards{&GameManager::Button1, &GameManager::Button2,
                                                   &GameManager::Button3};

// Times of the start sequence, seconds of game time: the first card turns 1.5 s after the play
// press, the next two 0.5 s apart, and the run starts with the third.
inline constexpr float kFirstCardDelay = 1.5f;
inline constexpr float kNextCardDelay = 0.5f;

}  // namespace game
