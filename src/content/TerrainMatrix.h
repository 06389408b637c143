#pragma once
// The game's design sheet: what the terrain rules make of every form on every terrain kind,
// for the player's racer (each kind's row is in its terrain catalogue entry). The terrain x
// form test runs each pair through a one-terrain course with the real rules and checks it
// against the sheet; the autopilot chooses forms by it.
#include "content/CourseData.h"
#include "game/FormTable.h"

namespace content {

struct Crossing {
    bool crosses = false;  // gets to the far end of the terrain by itself
    float speed = 0;       // its speed in the middle of the terrain (0 when it stalls)
    bool goesOn = false;   // and carries on onto the road after it
};

// Where a form is switched in to meet a terrain, as the autopilot does it.
enum class SwitchIn {
    Before,  // 3 units before the terrain starts, on the road
    OnIt,    // once the body is wholly on the terrain, or where the runner was stopped at it
};
SwitchIn switchInFor(game::Form form, Terrain terrain);
inline constexpr float kSwitchAhead = 3.0f;
inline constexpr float kOnTerrain = 1.2f;  // racer past the terrain's start by this much

const Crossing& crossing(Terrain terrain, game::Form form);

}  // namespace content
