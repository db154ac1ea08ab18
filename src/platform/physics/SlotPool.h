#pragma once
// Numbered slots for the records of a physics world: a record keeps its address while it lives,
// a freed slot is reused (the most recently freed first) under a new generation, so an old handle
// never names the new record. A freed slot keeps its record's memory, and with it whatever storage
// the record holds for its Bullet objects, so that a world whose bodies come and go stops
// allocating once it has held its largest number of them.
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace mc::phys {

/// Owns records of type `T` by slot. Handles are (index, generation) pairs; generation 0 is never
/// given. `T` is default-constructible; the pool never resets a record: its owner leaves a record
/// it removes in the state a new one should start in.
template <class T>
class SlotPool {
public:
    /// Where `add` put a record.
    struct Slot {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    /// Takes a free slot (or a new one) and returns its handle; `at(slot.index)` is its record,
    /// as its last owner left it or new.
    Slot add() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(items_.size());
            items_.push_back(std::make_unique<T>());
            generations_.push_back(0);
            live_.push_back(false);
        }
        live_[index] = true;
        return Slot{index, ++generations_[index]};
    }

    /// The record in slot `index`, live or not.
    T& at(std::uint32_t index) const {
        assert(index < items_.size());
        return *items_[index];
    }

    /// The record of a live handle, or null.
    T* find(std::uint32_t index, std::uint32_t generation) const {
        if (generation == 0 || index >= items_.size() || !live_[index] || generations_[index] != generation)
            return nullptr;
        return items_[index].get();
    }

    /// Frees slot `index` (which must be live); its record stays for the slot's next use.
    void remove(std::uint32_t index) {
        assert(index < items_.size() && live_[index]);
        live_[index] = false;
        free_.push_back(index);
    }

    /// Calls `f(T&)` for every live record, in slot order.
    template <class F>
    void forEach(F&& f) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (live_[i]) f(*items_[i]);
    }

private:
    std::vector<std::unique_ptr<T>> items_;   ///< by slot, kept after removal
    std::vector<std::uint32_t> generations_;  ///< by slot, kept after removal
    std::vector<bool> live_;                  ///< by slot
    std::vector<std::uint32_t> free_;
};

}  // namespace mc::phys
