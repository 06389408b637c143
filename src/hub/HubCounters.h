#pragma once
// The hub's saved counters as indexes, bounds-checked in one place.
//
// "DropUnlock" is the index of the drop area open for payment (0..14) and "SocietyUnlock"
// the index of the society shown (0 to the last society of the scene). Every use of either
// as an index goes through here: a saved value outside its range is damage to that key, so
// one error line says so (once per damaged value) and the nearest valid index is used; the
// save itself is left as it is until the next purchase writes the key.
//
// "HubCompleted" records that the last drop area has been bought: "DropUnlock" stays at 14
// after that purchase, so without it the last building would be offered again.
#include "game/SavedKeys.h"

namespace hub {

// Drop areas of the hub, indexed by "DropUnlock".
inline constexpr int kLastDropArea = game::keys::kDropUnlockMax;
inline constexpr int kDropAreaCount = kLastDropArea + 1;

struct HubCounters {
    static int dropUnlock();
    // `societies` is the number of societies in the scene (at least 1).
    static int societyUnlock(int societies);
    static bool completed();
};

}  // namespace hub
