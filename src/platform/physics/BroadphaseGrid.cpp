/*
 * Bins collider slots into cells along z, with a separate list for those too long or too far out.
 * The caller gets a range from rangeFor, inserts with it, and must pass that same range to remove.
 */
#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

int BroadphaseGrid::cellOf(float z) {
    float q = z * kInverseCellSize;
    if (!(q > -static_cast<float>(kCellLimit))) return -kCellLimit;  // also NaN
    if (q >= static_cast<float>(kCellLimit)) return kCellLimit;
    // Floor, not truncation, keeps negative cells apart from cell 0: z = -1 gives -0.25 and so
    // cell -1.
    return static_cast<int>(std::floor(q));
}

BroadphaseGrid::Range BroadphaseGrid::rangeFor(float minZ, float maxZ) const {
    Range r{cellOf(minZ), cellOf(maxZ), false};
    // A clamped end means the true cell is unknown, so it counts as wide too.
    if (r.first <= -kCellLimit || r.last >= kCellLimit || r.last - r.first + 1 > kMaxSpan) {
        r = Range{0, -1, true};
    }
    return r;
}

void BroadphaseGrid::cover(int first, int last) {
    if (cells_.empty()) {
        base_ = first;
        cells_.resize(static_cast<size_t>(last - first + 1));
        return;
    }
    if (first < base_) {
        // Growing at the front shifts the stored cells, so base_ must move by the same amount.
        cells_.insert(cells_.begin(), static_cast<size_t>(base_ - first), {});
        base_ = first;
    }
    if (last > lastCell()) cells_.resize(static_cast<size_t>(last - base_ + 1));
}

void BroadphaseGrid::insert(uint32_t slot, const Range& range) {
    if (range.wide) {
        wide_.push_back(slot);
        return;
    }
    assert(range.first <= range.last);
    cover(range.first, range.last);
    for (int c = range.first; c <= range.last; ++c) cells_[static_cast<size_t>(c - base_)].push_back(slot);
}

void BroadphaseGrid::erase(std::vector<uint32_t>& list, uint32_t slot) {
    // The last entry fills the gap, so order within a cell is not kept.
    auto it = std::find(list.begin(), list.end(), slot);
    assert(it != list.end() && "slot not in its cell");
    *it = list.back();
    list.pop_back();
}

void BroadphaseGrid::remove(uint32_t slot, const Range& range) {
    if (range.wide) {
        erase(wide_, slot);
        return;
    }
    for (int c = range.first; c <= range.last; ++c) erase(cells_[static_cast<size_t>(c - base_)], slot);
}

}  // namespace platform
