#include "platform/core/TaskFrameAllocator.h"

#include <new>

namespace mc {

namespace {

// Frames up to 2 KiB come in steps of 64 bytes; larger ones (rare) go to the heap as they come.
// A list is as long as the most frames of its size alive at once; nothing is handed back.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;
// A list that runs dry takes a whole slab of blocks at once, so that sequences started together
// have their frames side by side and the frame's walk over them reads memory in order.
constexpr std::size_t kSlabBytes = 8192;

struct FreeFrame {
    FreeFrame* next;
};

// Each slab begins with a link to the one made before it: the slabs stay reachable (for the leak
// checker) for as long as the thread lives.
struct alignas(kStep) SlabHeader {
    SlabHeader* previous;
};

thread_local FreeFrame* freeFrames[kClasses] = {};
thread_local SlabHeader* slabs = nullptr;

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

/// Fills the empty list of class `c` from a new slab, lowest address first.
void refill(std::size_t c) {
    const std::size_t block = (c + 1) * kStep;
    const std::size_t count = kSlabBytes / block > 4 ? kSlabBytes / block : 4;
    // Aligned to a cache line: a frame's first line holds what a resume reads.
    auto* slab = static_cast<SlabHeader*>(
        ::operator new(sizeof(SlabHeader) + count * block, std::align_val_t{alignof(SlabHeader)}));
    slab->previous = slabs;
    slabs = slab;
    char* first = reinterpret_cast<char*>(slab + 1);
    for (std::size_t i = count; i-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(first + i * block);
        f->next = freeFrames[c];
        freeFrames[c] = f;
    }
}

}  // namespace

void* allocateTaskFrame(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (!freeFrames[c]) refill(c);
    FreeFrame* f = freeFrames[c];
    freeFrames[c] = f->next;
    return f;
}

void reserveTaskFrames() {
    for (std::size_t c = 0; c < kClasses; ++c)
        if (!freeFrames[c]) refill(c);
}

void freeTaskFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
}

}  // namespace mc
