// The gun's and the laser's energy bars: the 0.9 charge a shot needs, the green from 0.99, the
// drain and refill steps per frame; the laser's shots, its beam object and its line.
#include <gtest/gtest.h>

#include "game/weapons/Laser.h"
#include "game/weapons/Shoot.h"
#include "game/weapons/WeaponsFixture.h"
#include "platform/draw/LineRenderer.h"
#include "platform/ui/Ui.h"

namespace mc::test {
namespace {

const Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const Color kWhite(1.0f);

class EnergyBarsTest : public WeaponsFixture {
protected:
    void SetUp() override {
        WeaponsFixture::SetUp();
        container();
        bar = &make("Bar").add<Image>();
    }
    game::Shoot& gun() {
        Object& o = staged("Gun");
        auto& g = o.add<game::Shoot>();
        g.filling = bar;
        g.m_Shell = &shellTemplate();
        g.m_FireTransform = &make("Muzzle");
        o.setActive(true);
        frames(1);
        return g;
    }
    game::Laser& laser() {
        Object& o = staged("Laser", Vec3(0.0f, 1.0f, 0.0f));
        o.add<LineRenderer>();
        auto& l = o.add<game::Laser>();
        l.filling = bar;
        Object& beam = make("Beam", Vec3(0.0f), &o);
        beam.setActive(false);
        o.setActive(true);
        return l;
    }
    Object& beam() { return at("Laser/Beam"); }
    LineRenderer& line() { return *at("Laser").get<LineRenderer>(); }
    Image* bar = nullptr;
};

TEST_F(EnergyBarsTest, TheGunFiresFromAChargeOfPointNineAndDrainsAtOnce) {
    game::Shoot& g = gun();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    bar->setFillAmount(0.89f);
    g.Firing();
    EXPECT_EQ(shells(), 0u);
    frames(1);
    EXPECT_NEAR(bar->fillAmount(), 0.8905f, 1e-6f);  // not draining: it refills

    bar->setFillAmount(0.9f);
    g.Firing();
    EXPECT_EQ(shells(), 1u);
    frames(1);
    EXPECT_NEAR(bar->fillAmount(), 0.89f, 1e-6f);
    EXPECT_EQ(bar->color, kWhite);
    g.Firing();  // below 0.9 now
    EXPECT_EQ(shells(), 1u);
}

TEST_F(EnergyBarsTest, TheBarIsGreenOnlyFromPointNineNineUp) {
    gun();
    struct Case {
        float fill;
        Color colour;
    };
    for (const Case c : {Case{1.0f, kGreen}, Case{0.99f, kGreen}, Case{0.985f, kWhite}, Case{0.9f, kWhite}}) {
        bar->setFillAmount(c.fill);
        frames(1);  // coloured by the fill before this frame's refill
        EXPECT_EQ(bar->color, c.colour) << c.fill;
    }
}

TEST_F(EnergyBarsTest, AfterAShotTheBarEmptiesInAHundredFramesThenRefillsByFramesNotSeconds) {
    game::Shoot& g = gun();
    g.Firing();
    int frame = 0;
    while (bar->fillAmount() > 0.0105f && frame < 200) {
        frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame, 99, 1);
    frames(1);  // the drain's last frame goes on to the refill
    const float low = bar->fillAmount();
    frames(100, 0.2f);  // long frames refill no faster than short ones
    EXPECT_NEAR(bar->fillAmount() - low, 100 * 0.0005f, 1e-4f);
}

TEST_F(EnergyBarsTest, TheLasersFirstShotAfterALongIdleComesInTheFirstFrameAfterThePress) {
    game::Laser& l = laser();
    frames(1);
    EXPECT_FALSE(line().enabled());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    gameSeconds(5.0);
    l.StartShootgun();
    frames(1);
    EXPECT_TRUE(line().enabled());
    EXPECT_TRUE(beam().activeSelf());
    // The line runs the full range from the laser along its forward axis, whatever is in the way.
    block("Wall", Vec3(0.0f, 1.0f, 3.0f));
    ASSERT_EQ(line().pointCount(), 2);
    EXPECT_EQ(line().points[0], Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(line().points[1], Vec3(0.0f, 1.0f, 100.0f));
    frames(2);  // shown for 0.15 s x 0.2
    EXPECT_FALSE(line().enabled());
}

TEST_F(EnergyBarsTest, ShotsComeWhileTheBarStaysAtPointNineAndTheBeamStaysOnUntilTheDrainEnds) {
    game::Laser& l = laser();
    gameSeconds(1.0);
    l.StartShootgun();
    int shots = 0;
    int beamFrames = 0;
    bool shown = false;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        if (line().enabled() && !shown) ++shots;
        shown = line().enabled();
        if (beam().activeSelf()) ++beamFrames;
    }
    EXPECT_GE(shots, 1);  // one or two: the second comes 0.15 s on, just when the bar reaches 0.9
    EXPECT_LE(shots, 2);
    EXPECT_NEAR(beamFrames, 99, 2);
    EXPECT_FALSE(beam().activeSelf());
    EXPECT_LE(bar->fillAmount(), 0.02f);
}

TEST_F(EnergyBarsTest, ReleasingMidDrainHidesTheBeamAtOnceAndRefillsFromThere) {
    game::Laser& l = laser();
    frames(1);
    gameSeconds(1.0);
    l.StartShootgun();
    frames(30);
    ASSERT_TRUE(beam().activeSelf());
    const float at = bar->fillAmount();
    EXPECT_NEAR(at, 0.7f, 1e-4f);
    l.StopShootgun();
    EXPECT_FALSE(beam().activeSelf());
    frames(1);
    EXPECT_NEAR(bar->fillAmount(), at + 0.0005f, 1e-6f);
    // A press with the bar below 0.9 drains it without a shot.
    l.StartShootgun();
    frames(10);
    EXPECT_FALSE(beam().activeSelf());
    EXPECT_FALSE(line().enabled());
}

}  // namespace
}  // namespace mc::test
