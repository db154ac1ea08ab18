/*
 * Runs small pieces of work on a HelperThread and checks its end: finish waits and passes on what
 * the work threw, once, and the destructor waits when finish was not called. The waiting matters
 * because the work writes to locals of the test by reference.
 */
#include "app/window/HelperThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace mc::app {
namespace {

TEST(HelperThreadTest, FinishWaitsForTheWorkAndItsResult) {
    std::atomic<bool> go{false};
    int result = 0;
    HelperThread work([&] {
        while (!go) std::this_thread::yield();
        // A plain int is enough, as it is read only after finish has waited for the thread.
        result = 42;
    });
    go = true;  // the work waits for this, so it runs beside the test's thread, not inside the constructor
    work.finish();
    EXPECT_EQ(result, 42);
}

TEST(HelperThreadTest, WhatTheWorkThrowsIsThrownByFinish) {
    HelperThread work([] { throw std::runtime_error("broken scene"); });
    try {
        work.finish();
        FAIL() << "finish did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken scene");
    }
    EXPECT_NO_THROW(work.finish()) << "thrown once";
}

TEST(HelperThreadTest, DestructionWaitsForUnfinishedWork) {
    std::atomic<bool> done{false};
    {
        HelperThread work([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
    }
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace mc::app
