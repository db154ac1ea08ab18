// The coroutine frames of timed sequences: a block given back serves the next frame of its size,
// and frames too large for the lists come from the heap and go back to it.
#include <gtest/gtest.h>

#include <cstring>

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
