// The coroutine frames of timed sequences: a block given back serves the next frame of its size,
// frames taken one after another lie side by side, and frames too large for the lists come from
// the heap and go back to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/TaskFrameAllocator.h"

namespace mc {
namespace {

TEST(TaskFrameAllocatorTest, ABlockGivenBackServesTheNextFrameOfItsSize) {
    void* a = allocateTaskFrame(100);
    std::memset(a, 0xab, 100);
    freeTaskFrame(a, 100);
    // 100 and 120 bytes share a block size; 200 does not.
    void* b = allocateTaskFrame(120);
    EXPECT_EQ(b, a);
    void* c = allocateTaskFrame(200);
    EXPECT_NE(c, a);
    std::memset(c, 0xcd, 200);
    freeTaskFrame(b, 120);
    freeTaskFrame(c, 200);
}

TEST(TaskFrameAllocatorTest, FramesTakenInARowLieSideBySide) {
    // A size no other test's sequences use, so that its list starts empty.
    constexpr std::size_t kSize = 1900, kBlock = 1920;
    std::vector<void*> frames;
    for (int i = 0; i < 64; ++i) frames.push_back(allocateTaskFrame(kSize));
    int adjacent = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(frames[i - 1]);
        const auto b = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (b == a + kBlock) ++adjacent;
        // Blocks never overlap.
        EXPECT_TRUE(b >= a + kBlock || a >= b + kBlock) << i;
    }
    // The slabs hold a few blocks each: most neighbours share one.
    EXPECT_GE(adjacent, 32);
    for (void* p : frames) std::memset(p, 0x3c, kSize);
    for (void* p : frames) freeTaskFrame(p, kSize);
    // Given back, they serve the next frames of the size.
    void* again = allocateTaskFrame(kSize);
    EXPECT_EQ(again, frames.back());
    freeTaskFrame(again, kSize);
}

TEST(TaskFrameAllocatorTest, LargeFramesComeFromTheHeapAndGoBack) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{2048}, std::size_t{2049}, std::size_t{100000}}) {
        void* p = allocateTaskFrame(size);
        ASSERT_NE(p, nullptr) << size;
        std::memset(p, 0x5a, size);
        freeTaskFrame(p, size);
    }
}

}  // namespace
}  // namespace mc
