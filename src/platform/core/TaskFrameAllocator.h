#pragma once
// The memory of timed sequences' coroutine frames: blocks of a few sizes, kept on lists when a
// sequence ends and handed to the next, so that starting a sequence allocates nothing once the
// game is warmed up.
#include <cstddef>

namespace mc {

/// A block of at least `size` bytes for a coroutine frame; give it back with `freeTaskFrame`.
void* allocateTaskFrame(std::size_t size);
/// Gives back a block from `allocateTaskFrame` of the same `size`.
void freeTaskFrame(void* frame, std::size_t size) noexcept;
/// Gives every size's empty list on this thread a slab (about 256 KiB in all), so that the first
/// sequence of each size in play allocates nothing; the world does it at its first frame.
void reserveTaskFrames();

}  // namespace mc
