#pragma once
// The broadphase for long straight courses: colliders binned into cells along world z. A
// collider sits in every cell its bounds' z range touches; one that spans more than
// kMaxSpan cells (or lies beyond the grid's reach) goes to a short "wide" list that every
// query tests. A ray walks the cells from its origin towards its end and stops once the
// cells left cannot hold anything closer than its best hit; an overlap test visits only the
// cells of its own z range.
//
// The cell size is a power of two, so the cell of a z value is computed exactly (z·¼ needs
// no rounding), and a collider first binned in cell k has min z ≥ k · kCellSize exactly; the
// ray walk relies on that bound to stop early without missing an equal or closer hit.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class BroadphaseGrid {
  public:
    static constexpr float kCellSize = 4.0f;
    static constexpr float kInverseCellSize = 0.25f;
    static constexpr int kMaxSpan = 256;
    static constexpr int kCellLimit = 1 << 20;

    struct Range {
        int first = 0;
        int last = -1;
        bool wide = false;
        bool operator==(const Range&) const = default;
    };

    Range rangeFor(float minZ, float maxZ) const;
    void insert(uint32_t slot, const Range& range);
    void remove(uint32_t slot, const Range& range);

    // The cell of a z value, clamped to ±kCellLimit.
    static int cellOf(float z);
    static float cellStart(int cell) { return static_cast<float>(cell) * kCellSize; }

    // The cells that may hold colliders; empty when lastCell() < firstCell().
    int firstCell() const { return base_; }
    int lastCell() const { return base_ + static_cast<int>(cells_.size()) - 1; }
    const std::vector<uint32_t>& cell(int c) const {
        int i = c - base_;
        return i >= 0 && i < static_cast<int>(cells_.size()) ? cells_[static_cast<size_t>(i)] : empty_;
    }
    const std::vector<uint32_t>& wide() const { return wide_; }
    size_t cellCount() const { return cells_.size(); }

  private:
    void cover(int first, int last);
    static void erase(std::vector<uint32_t>& list, uint32_t slot);

    std::vector<std::vector<uint32_t>> cells_;  // cells_[i] is cell base_ + i
    int base_ = 0;
    std::vector<uint32_t> wide_;
    std::vector<uint32_t> empty_;
};

}  // namespace platform
