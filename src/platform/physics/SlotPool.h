#pragma once
// Numbered slots for the records of a physics world: a record keeps its address while it lives,
// a freed slot is reused (the most recently freed first) under a new generation, so an old handle
// never names the new record.
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace mc::phys {

/// Owns records of type `T` by slot. Handles are (index, generation) pairs; generation 0 is never given.
template <class T>
class SlotPool {
public:
    /// Where `add` put a record.
    struct Slot {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    /// Takes `item` into a free slot (or a new one) and returns its handle.
    Slot add(std::unique_ptr<T> item) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(items_.size());
            items_.emplace_back();
            generations_.push_back(0);
        }
        items_[index] = std::move(item);
        return Slot{index, ++generations_[index]};
    }

    /// The record of a live handle, or null.
    T* find(std::uint32_t index, std::uint32_t generation) const {
        if (generation == 0 || index >= items_.size() || generations_[index] != generation) return nullptr;
        return items_[index].get();
    }

    /// Deletes the record in slot `index` (which must hold one) and frees the slot.
    void remove(std::uint32_t index) {
        assert(index < items_.size() && items_[index]);
        items_[index].reset();
        free_.push_back(index);
    }

    /// Calls `f(T&)` for every live record, in slot order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& item : items_)
            if (item) f(*item);
    }

private:
    std::vector<std::unique_ptr<T>> items_;   ///< by slot; null when free
    std::vector<std::uint32_t> generations_;  ///< by slot, kept after removal
    std::vector<std::uint32_t> free_;
};

}  // namespace mc::phys
