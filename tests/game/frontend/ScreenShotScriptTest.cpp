// The screenshot key: each press of "f" asks for "image<A>.png" at four times the screen's
// resolution, A counting from 0.
#include <gtest/gtest.h>

#include "game/frontend/PresentationFixture.h"
#include "game/frontend/ScreenShotScript.h"
#include "platform/view/Screenshots.h"

namespace mc::test {
namespace {

using game::ScreenShotScript;

using ScreenShotScriptTest = PresentationFixture;

TEST_F(ScreenShotScriptTest, TwoPressesAskForPicturesNumberedZeroAndOne) {
    make("Shooter").add<ScreenShotScript>();
    frames(2);

    Input& in = world().input();
    in.beginFrame();
    in.setKey("f", true);
    world().frame(kFrame);
    // The request is for the frame just drawn: the window takes it after drawing.
    auto pending = Screenshots::of(world()).pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fileName, "image0.png");
    EXPECT_EQ(pending[0].multiple, 4);

    // Held down it asks once; other keys ask for nothing.
    for (int i = 0; i < 5; ++i) {
        in.beginFrame();
        world().frame(kFrame);
    }
    in.beginFrame();
    in.setKey("f", false);
    in.setKey("p", true);
    world().frame(kFrame);
    tapKey("f");

    const auto shots = traced("screenshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]["file"], "image0.png");
    EXPECT_EQ(shots[1]["file"], "image1.png");
    EXPECT_EQ(shots[1]["multiple"], 4);
}

TEST_F(ScreenShotScriptTest, ANewScriptStartsCountingAtZeroAgain) {
    Object& first = make("Shooter");
    first.add<ScreenShotScript>();
    tapKey("f");
    tapKey("f");
    world().destroy(first);
    frames(1);

    make("Shooter").add<ScreenShotScript>();
    tapKey("f");
    const auto shots = traced("screenshot");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[2]["file"], "image0.png");
}

}  // namespace
}  // namespace mc::test
