#pragma once
// A lion rig for the touch joystick's tests: a body with a capsule mover and the body clips, wings
// with their clip player, the running sound, the sprint effect and the knob at viewport
// (0.15, 0.25) on a 1280 × 720 screen, with nothing else in the world. Each frame is one fixed
// step, so distances and turns count in steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/control/joystick.h"
#include "game/frontend/MainmenuScript.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Ui.h"

namespace mc::test {

class JoystickFixture : public GameFixture {
  public:
    /// The knob's resting place in viewport coordinates, and its centre in screen pixels.
    static constexpr Vec3 kRest{0.15f, 0.25f, 0.1f};
    static constexpr Vec2 kCentre{192.0f, 180.0f};
    /// One fixed step of body motion at speed factor 1 with the default base speed.
    static constexpr float kWalkStep = 1.5f * Clock::kFixedStep;
    /// The length of the body's "Jump" clip, in seconds.
    static constexpr float kJumpLength = 1.0f;

    /// A finger `offset` pixels from the knob's centre.
    static Vec2 fromCentre(Vec2 offset) { return kCentre + offset; }

  protected:
    void SetUp() override {
        GameFixture::SetUp();
        body = &world().createObject("Lion");
        mover = &body->add<CharacterMover>();
        mover->setCenter(Vec3(0.0f, 1.0f, 0.0f));
        bodyClips = &body->add<ClipPlayer>();
        bodyClips->clips = {{"idle", 2.0f, true},
                            {"walk", 1.0f, true},
                            {"run", 0.8f, true},
                            {"Jump", kJumpLength, false},
                            {"Attack01", 2.4f, false}};
        bodyClips->play("idle");

        wingsObject = &world().createObject("Wings", body);
        wings = &wingsObject->add<ClipPlayer>();
        wings->clips = {{"wingswalk", 0.6f, true}};

        runningSound = &world().createObject("RunningSound");
        runningSound->add<AudioSource>().loop = true;
        runningSound->setActive(false);
        sprintEffect = &world().createObject("SprintEffect");
        sprintAudio = &sprintEffect->add<AudioSource>();
        sprintAudio->loop = true;
        sprintAudio->playOnEnable = true;
        sprintEffect->setActive(false);

        knob = &world().createObject("Joystick");
        knob->setLocalPosition(kRest);
        if (knobElement) {
            element = &knob->add<ScreenElement>();
            element->pixelSize = Vec2(120.0f, 120.0f);
        }
        stick = &knob->add<game::joystick>();
        stick->player = {body};
        stick->player1 = body;
        stick->runingsound = runningSound;
        stick->fastruuning = sprintEffect;
        stick->Unicorn = wings;
    }

    /// Runs the first step with no finger down, so that the joystick has started.
    void start() { steps(1); }
    /// Runs `n` frames of one fixed step each.
    void steps(int n) { frames(n, Clock::kFixedStep); }
    /// Puts fingers at `positions` (pixels from the bottom-left), in list order, with finger ids
    /// 0, 1, ... unless `ids` gives them.
    void touch(const std::vector<Vec2>& positions, std::vector<int> ids = {}) {
        std::vector<Touch> list;
        for (std::size_t i = 0; i < positions.size(); ++i)
            list.push_back({ids.empty() ? static_cast<int>(i) : ids[i], TouchPhase::Moved, positions[i]});
        world().input().setTouches(list);
    }
    /// Holds fingers at `positions` for `n` steps.
    void hold(const std::vector<Vec2>& positions, int n) {
        touch(positions);
        steps(n);
    }
    /// Makes sure the stick will follow `finger`: a finger on the knob captures it itself; for one
    /// off the knob, a first step with the finger on the knob's centre captures it.
    void grab(Vec2 finger) {
        if (!element->contains(finger, 1280, 720)) hold({kCentre}, 1);
    }
    /// Every finger leaves the screen and one step runs.
    void liftAll() { hold({}, 1); }

    /// The knob's displacement from its resting place, in viewport units.
    Vec2 knobDeflection() const { return Vec2(knob->localPosition()) - Vec2(kRest); }
    /// The body's turn about the vertical, degrees in −180..180, positive to the right.
    float yaw() const {
        const float y = quatToEuler(body->rotation()).y;
        return y > 180.0f ? y - 360.0f : y;
    }
    /// How often the game's log got `line`.
    int logged(const std::string& line) const {
        int n = 0;
        for (const auto& l : trace) n += l["event"] == "log" && l["line"] == line;
        return n;
    }
    /// How often clip `clip` was played on the body.
    int played(const std::string& clip) const {
        int n = 0;
        for (const auto& l : trace)
            n += l["event"] == "clip_played" && l["path"] == "Lion" && l["clip"] == clip;
        return n;
    }
    /// Calls one of the joystick's operations as a button would.
    void press(const char* operation) { ASSERT_TRUE(world().call(*stick, operation)) << operation; }

    /// Set before `SetUp` to build the knob without its on-screen element.
    bool knobElement = true;
    Object* body = nullptr;
    CharacterMover* mover = nullptr;
    ClipPlayer* bodyClips = nullptr;
    Object* wingsObject = nullptr;
    ClipPlayer* wings = nullptr;
    Object* runningSound = nullptr;
    Object* sprintEffect = nullptr;
    AudioSource* sprintAudio = nullptr;
    Object* knob = nullptr;
    ScreenElement* element = nullptr;
    game::joystick* stick = nullptr;
};

}  // namespace mc::test
