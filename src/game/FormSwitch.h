#pragma once
// The player's form switch behind every form button (GameManager::OnPressChangePlayer).
//
// One press, in one call:
//   1. an unknown name skips to step 5;
//   2. the wanted form's common steps: the chase camera follows its camera point, its body is
//      turned upright where the form table says so, the player's course controller is enabled
//      or disabled where it says so, and its sound starts;
//   3. the current form is the first active body among the other forms, in child order (the
//      Helicopter and the Roller do not test the Glider); none active skips to step 5;
//   4. hand-over: the speed of the pair (if it has one), the new body at the old body's world
//      position (the Car one unit behind the runner), the old body hidden and the new shown,
//      the old sound stopped unless the new form shares it;
//   5. the player's controller re-selects its probe origin (Ray), after every press.
// Nothing is kept between presses: the current form is whichever body is active.
#include <optional>
#include <string_view>

#include "game/FormTable.h"

namespace game {

class GameManager;

class FormSwitch {
  public:
    static void apply(GameManager& gm, std::string_view buttonName);

    // The active form among those a switch to `wanted` tests, in child order; none if no
    // tested body is active.
    static std::optional<Form> currentForm(const GameManager& gm, Form wanted);

  private:
    static void commonSteps(GameManager& gm, const FormInfo& wanted);
    static void handOver(GameManager& gm, const FormInfo& wanted, const FormInfo& current);
};

}  // namespace game
