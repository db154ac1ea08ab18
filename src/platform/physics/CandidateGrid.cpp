/*
 * Files items by the x/z cells they cover, using a counting sort into one flat index array that
 * queries read bucket by bucket. Items with non-finite bounds or too many cells go to `large_`
 * instead. Distinct cells can share a bucket and an item can fill several, so a bucket only
 * proposes items. `build` appends to `large_`, so `clear` must come before the next round of adds.
 */
#include "platform/physics/CandidateGrid.h"

#include <algorithm>
#include <cmath>

namespace mc::phys {

namespace {

// Cells further out than this share the outermost row: bounds beyond it still meet correctly,
// they only share buckets.
constexpr float kReach = 1.0e6f;

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

bool CandidateGrid::bounded(const btVector3& low, const btVector3& high) { return finite(low) && finite(high); }

int CandidateGrid::cellOf(float coordinate) {
    // Clamping first keeps the cast within int range. Floor, not truncation, puts -1 in cell -1
    // rather than in cell 0 beside +1.
    const float cell = std::floor(std::clamp(coordinate, -kReach, kReach) / kCellSize);
    return static_cast<int>(cell);
}

std::uint32_t CandidateGrid::bucketOf(int x, int z) {
    const auto ux = static_cast<std::uint32_t>(x), uz = static_cast<std::uint32_t>(z);
    return ((ux * 73856093u) ^ (uz * 19349663u)) & (kBuckets - 1);
}

void CandidateGrid::clear() {
    items_.clear();
    large_.clear();
    cells_.clear();
}

void CandidateGrid::add(const btCollisionObject* object, const btVector3& low, const btVector3& high,
                        std::uint32_t layerBits, std::uint32_t mask) {
    items_.push_back({object, low, high, layerBits, mask});
}

void CandidateGrid::build() {
    starts_.assign(kBuckets + 1, 0u);
    seen_.assign(items_.size(), 0u);
    queries_ = 0;
    // Twice over the items: count each bucket's share, then fill the buckets in place.
    auto eachCell = [&](auto&& use) {
        for (std::uint32_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            if (!finite(item.low) || !finite(item.high)) continue;
            const int x0 = cellOf(item.low.x()), x1 = cellOf(item.high.x());
            const int z0 = cellOf(item.low.z()), z1 = cellOf(item.high.z());
            // The same limit as in the loop below, so an item is either in buckets or in `large_`.
            if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) continue;
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z) use(i, bucketOf(x, z));
        }
    };
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        const bool bounded = finite(item.low) && finite(item.high);
        const long long cells = bounded ? static_cast<long long>(cellOf(item.high.x()) - cellOf(item.low.x()) + 1) *
                                              (cellOf(item.high.z()) - cellOf(item.low.z()) + 1)
                                        : 0;
        if (!bounded || cells > kMaxCells) large_.push_back(i);
    }
    // Counting one slot up lets the running sum give starts: counts 2, 0, 3 become 0, 2, 2, 5.
    eachCell([&](std::uint32_t, std::uint32_t bucket) { ++starts_[bucket + 1]; });
    for (std::uint32_t b = 0; b < kBuckets; ++b) starts_[b + 1] += starts_[b];
    cells_.resize(starts_[kBuckets]);
    // Each bucket fills from its start; `starts_` is put back afterwards.
    eachCell([&](std::uint32_t i, std::uint32_t bucket) { cells_[starts_[bucket]++] = i; });
    // Filling moved each start to its bucket's end (2, 2, 5, 5), so shifting up one slot restores
    // 0, 2, 2, 5.
    for (std::uint32_t b = kBuckets; b > 0; --b) starts_[b] = starts_[b - 1];
    starts_[0] = 0;
}

}  // namespace mc::phys
