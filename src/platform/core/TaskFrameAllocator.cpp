#include "platform/core/TaskFrameAllocator.h"

#include <new>

namespace mc {

namespace {

// Frames up to 2 KiB come in steps of 64 bytes; larger ones (rare) go to the heap as they come.
// A list is as long as the most frames of its size alive at once; nothing is handed back.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

thread_local FreeFrame* freeFrames[kClasses] = {};

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* allocateTaskFrame(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = freeFrames[c]) {
        freeFrames[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kStep);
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
