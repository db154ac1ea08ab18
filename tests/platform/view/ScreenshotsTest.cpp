// Screenshot requests: plain file names only, kept for the frame that asked, traced.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"
#include "platform/view/Screenshots.h"

namespace mc::test {
namespace {

using ScreenshotsTest = WorldFixture;

TEST_F(ScreenshotsTest, OnlyPlainFileNamesAreAccepted) {
    struct Case {
        const char* name;
        bool plain;
    };
    // A name without an extension passes. Either kind of slash is refused, and so are two dots in
    // a row, even inside a name as in "x..png".
    for (Case c : {Case{"image0.png", true}, Case{"shot", true}, Case{"", false}, Case{"..", false},
                   Case{"../image0.png", false}, Case{"a/b.png", false}, Case{"/tmp/x.png", false},
                   Case{"a\\b.png", false}, Case{"..\\x.png", false}, Case{"x..png", false}}) {
        EXPECT_EQ(Screenshots::isPlainFileName(c.name), c.plain) << "'" << c.name << "'";
    }
    // The explicit length of 7 keeps the embedded zero byte. Built from the literal alone, the
    // string would end after "a" and be a plain name.
    EXPECT_FALSE(Screenshots::isPlainFileName(std::string("a\0b.png", 7)));
}

TEST_F(ScreenshotsTest, ARefusedNameQueuesAndTracesNothing) {
    Screenshots& s = Screenshots::of(world);
    // The refusal is reported by the return value, and the two checks below show that it has no
    // side effect.
    EXPECT_FALSE(s.request("../../etc/passwd", 4));
    EXPECT_TRUE(s.pending().empty());
    EXPECT_TRUE(traced("screenshot").empty());
}

TEST_F(ScreenshotsTest, RequestsAreTracedAndKeptOnlyForTheFrameThatMadeThem) {
    Screenshots& s = Screenshots::of(world);
    EXPECT_EQ(&Screenshots::of(world), &s);  // one service per world
    run(1);
    ASSERT_TRUE(s.request("image0.png", 4));
    ASSERT_TRUE(s.request("image1.png", 2));
    // Asserted before indexing, because entry 1 exists only if both requests were traced.
    ASSERT_EQ(traced("screenshot").size(), 2u);
    EXPECT_EQ(traced("screenshot")[1]["file"], "image1.png");
    EXPECT_EQ(traced("screenshot")[1]["multiple"], 2);

    // Taking hands over the requests in the order they were made and empties the queue, so the
    // second take below finds nothing.
    const auto taken = s.takePending();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].fileName, "image0.png");
    EXPECT_EQ(taken[0].multiple, 4);
    EXPECT_EQ(taken[0].pathIn("/data/user").string(), "/data/user/image0.png");
    EXPECT_TRUE(s.takePending().empty());

    // Nobody draws a headless run: a request not taken is gone after its frame.
    ASSERT_TRUE(s.request("image2.png", 4));
    // Running one more frame without taking must drop the request, so it cannot leak into a later
    // picture.
    run(1);
    EXPECT_TRUE(s.pending().empty());
    EXPECT_TRUE(s.takePending().empty());
}

}  // namespace
}  // namespace mc::test
