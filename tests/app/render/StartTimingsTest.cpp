/*
 * Takes the process-wide start record through its whole life in one test: a phase before enabling,
 * then a phase on a joined helper thread, a mark and the first frame, then two prints. The order
 * matters, because what is kept or printed depends on whether enabling and printing have already
 * happened.
 */
#include "app/render/StartTimings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

namespace mc::app {
namespace {

std::string printed(StartTimings& timings) {
    std::FILE* f = std::tmpfile();
    timings.print(f);
    // The write position after printing is the text's length, so it is read before the rewind.
    std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    return text;
}

// One test: the record is the process's own, and enabling it cannot be undone.
TEST(StartTimingsTest, RecordsOnlyOnceEnabledAndPrintsOnce) {
    StartTimings& timings = StartTimings::instance();
    { StartPhase ignored("before enabling"); }
    EXPECT_EQ(printed(timings), "");

    timings.enable();
    // Taken before the helper starts but marked after it ends, so the main line comes first only
    // if lines go by begin time.
    const auto begin = StartTimings::Clock::now();
    std::thread([] { StartPhase phase("on a helper"); }).join();
    timings.mark("on the main thread", begin);
    timings.firstFrame();
    const std::string text = printed(timings);
    EXPECT_EQ(text.find("before enabling"), std::string::npos) << text;
    EXPECT_NE(text.find("main entered"), std::string::npos) << text;
    const auto helper = text.find("on a helper");
    const auto main = text.find("on the main thread");
    ASSERT_NE(helper, std::string::npos) << text;
    ASSERT_NE(main, std::string::npos) << text;
    EXPECT_LT(main, helper) << "in the order the phases began:\n" << text;
    EXPECT_NE(text.find("(helper thread)", helper), std::string::npos) << text;
    // The first tag after the main line must be the helper's own, so the main line carries none.
    EXPECT_EQ(text.find("(helper thread)", main), text.find("(helper thread)", helper)) << text;
    EXPECT_NE(text.find("first frame"), std::string::npos) << text;
    EXPECT_GE(timings.msSinceStart(begin), 0.0);

    timings.mark("after printing", begin);
    EXPECT_EQ(printed(timings), "") << "printed once";
}

}  // namespace
}  // namespace mc::app
