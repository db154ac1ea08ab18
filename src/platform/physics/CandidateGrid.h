#pragma once
// A flat grid over the ground plane (x and z) of the Bullet objects that some small trigger may
// meet, rebuilt each step from the bounds the broadphase keeps, so that each small trigger finds
// its few neighbours without walking the broadphase's trees past objects of layers it never
// meets. For the world's own sources.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace mc::phys {

/// The objects of one step near which small triggers are measured. Holds no memory it does not
/// keep from step to step once the counts have settled.
class CandidateGrid {
public:
    /// Forgets every object (keeps the memory).
    void clear();
    /// Adds an object with its bounds (world units), on the layers of `layerBits` and meeting
    /// those of `mask`; `object` must outlive the next `clear`.
    void add(const btCollisionObject* object, const btVector3& low, const btVector3& high, std::uint32_t layerBits,
             std::uint32_t mask);
    /// Sorts the added objects into their cells; call once after the last `add`.
    void build();
    /// Calls `found(object)` once for each added object whose bounds meet the box `low`..`high`
    /// (edges touching count, as for the broadphase) and whose layers meet `layerBits` and `mask`
    /// both ways, in no particular order.
    template <class Found>
    void query(const btVector3& low, const btVector3& high, std::uint32_t layerBits, std::uint32_t mask, Found&& found);

    /// Width of a cell, world units.
    static constexpr float kCellSize = 4.0f;
    /// An object that covers more cells than this is tested by every query instead.
    static constexpr int kMaxCells = 16;

private:
    struct Item {
        const btCollisionObject* object = nullptr;
        btVector3 low;
        btVector3 high;
        std::uint32_t layerBits = 0;
        std::uint32_t mask = 0;
    };
    static constexpr std::uint32_t kBuckets = 4096;  // a power of two
    static int cellOf(float coordinate);
    static bool bounded(const btVector3& low, const btVector3& high);
    static std::uint32_t bucketOf(int x, int z);
    static bool meets(const Item& item, const btVector3& low, const btVector3& high) {
        return item.low.x() <= high.x() && item.high.x() >= low.x() && item.low.y() <= high.y() &&
               item.high.y() >= low.y() && item.low.z() <= high.z() && item.high.z() >= low.z();
    }

    std::vector<Item> items_;
    std::vector<std::uint32_t> large_;    ///< items tested by every query
    std::vector<std::uint32_t> starts_;   ///< per bucket, where its items begin in `cells_`
    std::vector<std::uint32_t> cells_;    ///< item indices, bucket by bucket
    std::vector<std::uint32_t> seen_;     ///< per item, the last query that found it
    std::uint32_t queries_ = 0;
};

template <class Found>
void CandidateGrid::query(const btVector3& low, const btVector3& high, std::uint32_t layerBits, std::uint32_t mask,
                          Found&& found) {
    auto take = [&](const Item& item) {
        if ((item.layerBits & mask) != 0 && (layerBits & item.mask) != 0 && meets(item, low, high)) found(item.object);
    };
    if (++queries_ == 0) {
        // The counter wrapped: no item may look already seen.
        std::fill(seen_.begin(), seen_.end(), 0u);
        queries_ = 1;
    }
    for (const std::uint32_t i : large_) {
        seen_[i] = queries_;
        take(items_[i]);
    }
    if (!bounded(low, high)) {
        // Endless or broken bounds: the cells cannot be named, so every item is looked at.
        for (std::uint32_t i = 0; i < items_.size(); ++i)
            if (seen_[i] != queries_) take(items_[i]);
        return;
    }
    const int x0 = cellOf(low.x()), x1 = cellOf(high.x());
    const int z0 = cellOf(low.z()), z1 = cellOf(high.z());
    // A query wider than the grid's reach visits each bucket once at most.
    const bool wide = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<long long>(kBuckets);
    auto visit = [&](std::uint32_t bucket) {
        for (std::uint32_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k) {
            const std::uint32_t i = cells_[k];
            if (seen_[i] == queries_) continue;
            seen_[i] = queries_;
            take(items_[i]);
        }
    };
    if (wide) {
        for (std::uint32_t b = 0; b < kBuckets; ++b) visit(b);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) visit(bucketOf(x, z));
}

}  // namespace mc::phys
