// The engine sound: its pitch climbs with the car's speed, reaches the top at the top speed,
// goes to the device as a rate, and the sound stops while the car does not drive.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/audio/Audio.h"
#include "platform/draw/EngineSound.h"
#include "platform/physics/CarFixture.h"

namespace mc {
namespace {

/// A device that keeps the rate each voice was last given.
class RateDevice : public AudioBackend {
public:
    // Voice numbers count up from 0 and are not reused, so next - 1 is the voice of the latest
    // play.
    int play(const std::string&, bool, float) override {
        playing[next] = true;
        return next++;
    }
    void stop(int voice) override { playing[voice] = false; }
    bool isPlaying(int voice) const override {
        const auto it = playing.find(voice);
        return it != playing.end() && it->second;
    }
    void setPaused(bool) override {}
    int playThroughPause(const std::string&, float) override { return -1; }
    void setMuted(bool) override {}
    void setRate(int voice, float rate) override { rates[voice] = rate; }

    std::map<int, bool> playing;
    std::map<int, float> rates;
    int next = 0;
};

class EngineSoundTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        Audio::of(world).setBackend(&device);
    }
    // The audio holds the address of a member of this fixture, so it lets go of the device before
    // the base tears down its part.
    void TearDown() override {
        Audio::of(world).setBackend(nullptr);
        CarFixture::TearDown();
    }

    EngineSound& engineOf(VehicleController& v) {
        AudioSource& s = v.object().add<AudioSource>();
        s.clip = "engine";
        s.loop = true;
        EngineSound& e = v.object().add<EngineSound>();
        e.vehicle = &v;
        e.source = &s;
        return e;
    }

    RateDevice device;
};

TEST_F(EngineSoundTest, ThePitchFollowsTheSpeedUpToTheTop) {
    EngineSound e;
    e.idlePitch = 0.7f;
    e.topPitch = 1.8f;
    e.topSpeed = 30.0f;
    e.throttlePitch = 0.1f;
    struct Case {
        float speed, pedal, pitch;
    };
    // Half the top speed gives 0.7 + 0.5 * (1.8 - 0.7) = 1.25, the same in reverse, and 60 is held
    // at the value for 30. The pedal adds 0.1 times its size whichever way it points, so -0.5
    // gives 0.75. It is added after the limit on speed, so the last case passes topPitch and
    // reaches 1.9.
    for (Case c : {Case{0.0f, 0.0f, 0.7f}, Case{15.0f, 0.0f, 1.25f}, Case{-15.0f, 0.0f, 1.25f}, Case{30.0f, 0.0f, 1.8f},
                   Case{60.0f, 0.0f, 1.8f}, Case{0.0f, 1.0f, 0.8f}, Case{0.0f, -0.5f, 0.75f}, Case{30.0f, 1.0f, 1.9f}})
        EXPECT_NEAR(e.pitchFor(c.speed, c.pedal), c.pitch, 1e-5f) << c.speed << " " << c.pedal;
}

TEST_F(EngineSoundTest, TheDeviceHearsTheEngineRiseAsTheCarSpeedsUpAndFallSilentWhenItStops) {
    street();
    VehicleController& v = car();
    EngineSound& e = engineOf(v);
    steps(50);
    AudioSource& s = *e.source.get();
    ASSERT_TRUE(s.isPlaying());
    // With a single rate known, the first entry of the map must be the engine's voice.
    ASSERT_EQ(device.rates.size(), 1u);
    const int voice = device.rates.begin()->first;
    EXPECT_NEAR(device.rates[voice], e.idlePitch, 0.02f);
    driver().throttle = 1.0f;
    float last = device.rates[voice];
    // Each round must beat the one before, so a pitch that sticks fails here; it must also match
    // the car's speed and pedal at that moment.
    for (int i = 0; i < 5; ++i) {
        steps(40);
        EXPECT_GT(device.rates[voice], last) << "after " << (i + 1) * 40 << " steps";
        last = device.rates[voice];
        EXPECT_NEAR(last, e.pitchFor(v.forwardSpeed(), v.car()->pedal()), 0.02f);
    }
    v.setEnabled(false);
    steps(1);
    // Source and device are asked separately, since a source could report itself stopped while its
    // voice played on.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(device.isPlaying(voice));
}

TEST_F(EngineSoundTest, APitchOutsideTheRangeIsKeptInIt) {
    Object& o = object("Speaker");
    AudioSource& s = o.add<AudioSource>();
    s.clip = "engine";
    s.loop = true;
    steps(1);
    s.play();
    const int voice = device.next - 1;
    s.setPitch(100.0f);
    EXPECT_EQ(device.rates[voice], AudioSource::kMaxPitch);
    s.setPitch(0.0f);
    EXPECT_EQ(device.rates[voice], AudioSource::kMinPitch);
    // NaN fails every ordered comparison, so limits alone may not catch it; the expected rate is
    // 1, not one of the limits.
    s.setPitch(std::nanf(""));
    EXPECT_EQ(device.rates[voice], 1.0f);
}

}  // namespace
}  // namespace mc
