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

// The most bills the hub draws for one stack (the pile, the hands): a saved amount beyond
// them (a damaged or edited save) is kept whole, only not drawn bill by bill.
inline constexpr int kMaxBillsDrawn = 1000;
// The most cash the hub takes from a save: a float counts bills of 50 exactly only up to
// about 3.3e7 (beyond, taking a bill may leave the amount as it was), and play comes nowhere
// near this.
inline constexpr float kMaxCash = 30000000;

struct HubCounters {
    static int dropUnlock();
    // `societies` is the number of societies in the scene (at least 1).
    static int societyUnlock(int societies);
    static bool completed();

    // A saved amount of cash ("TotalBonusCollected", "CollectedCash"), which play keeps at
    // whole bills of `bill` from 0 to kMaxCash. Another value is damage: one error line says
    // so (once per damaged value) and the hub uses the nearest such amount (fewer whole bills
    // for a part bill); the save keeps the value until the hub writes the key.
    static float cash(const char* key, float bill);
    // How many bills of `bill` draw `amount`: a part bill counts as one, nothing for an amount
    // that is not positive, at most kMaxBillsDrawn.
    static int billsDrawn(float amount, float bill);
};

}  // namespace hub
