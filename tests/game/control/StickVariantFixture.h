#pragma once
// A rig for the joysticks that update every frame: a body with a capsule mover and the robot's and
// flying horse's clips, a gun with its walking marker, wings with their clip player, an effect, a
// running sound, and the knob resting at viewport (0.15, 0.19) on a 1280 × 720 screen. The test
// adds the variant it checks with `make<T>()`. Each frame lasts 1/60 s; what went down or up in a
// frame is forgotten before the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Ui.h"

namespace mc::test {

class StickVariantFixture : public GameFixture {
  public:
    /// The knob's resting place in viewport coordinates, and its centre in screen pixels.
    static constexpr Vec3 kRest{0.15f, 0.19f, 0.1f};
    static constexpr Vec2 kCentre{192.0f, 136.8f};
    /// Pixels of one viewport unit up and across.
    static constexpr float kUp = 720.0f, kAcross = 1280.0f;

    /// A point `dx`, `dy` viewport units from the knob's centre, in pixels.
    static Vec2 at(float dx, float dy) { return kCentre + Vec2(dx * kAcross, dy * kUp); }

  protected:
    void SetUp() override {
        GameFixture::SetUp();
        body = &world().createObject("Body");
        mover = &body->add<CharacterMover>();
        mover->setCenter(Vec3(0.0f, 1.0f, 0.0f));
        bodyClips = &body->add<ClipPlayer>();
        bodyClips->clips = {{"idle", 2.0f, true},     {"walk", 1.0f, true},     {"run", 0.8f, true},
                            {"Jump", 1.0f, false},    {"shootidle", 1.0f, true}, {"shootwalk", 1.0f, true},
                            {"run2", 1.0f, true},     {"fly", 1.0f, true}};
        gun = &world().createObject("Gun", body);
        gun->setLocalPosition(kGunStart);
        marker = &world().createObject("GunWalk", body);
        marker->setLocalPosition(kGunWalk);
        wingsObject = &world().createObject("Wings", body);
        wings = &wingsObject->add<ClipPlayer>();
        wings->clips = {{"wingswalk", 0.6f, true}};
        effect = &world().createObject("Effect");
        effect->setActive(false);
        runningSound = &world().createObject("RunningSound");
        runningSound->add<AudioSource>().loop = true;
        runningSound->setActive(false);
        knob = &world().createObject("Knob");
        knob->setLocalPosition(kRest);
        element = &knob->add<ScreenElement>();
        element->pixelSize = Vec2(120.0f, 120.0f);
    }

    /// Adds the variant `T` to the knob.
    template <class T>
    T& make() {
        return knob->add<T>();
    }
    /// Adds the robot variant `T` wired to the rig, at base speed `speed`.
    template <class T>
    T& robotStick(float speed) {
        T& s = make<T>();
        s.gun = gun;
        s.emptygamobj = marker;
        s.player = body;
        s.panthar = body;
        s.playerSpeed = speed;
        return s;
    }
    /// Adds the flying variant `T` wired to the rig, at base speed `speed`.
    template <class T>
    T& horseStick(float speed) {
        T& s = make<T>();
        s.player = body;
        s.horsewings = wingsObject;
        if constexpr (requires { s.particle; }) {
            s.panthar = body;
            s.particle = effect;
        }
        s.playerSpeed = speed;
        return s;
    }

    /// Runs `n` frames; what went down or up is forgotten after the first.
    void run(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            world().input().beginFrame();
        }
    }
    /// Plays as a phone: touches are followed by finger identifier.
    void asPhone() { world().input().setPlatform(RuntimePlatform::Android); }
    /// Sets the touch list: fingers at `positions` with ids 0, 1, ... unless `ids` gives them, in
    /// phase `phase`.
    void touch(const std::vector<Vec2>& positions, std::vector<int> ids = {},
               TouchPhase phase = TouchPhase::Moved) {
        std::vector<Touch> list;
        for (std::size_t i = 0; i < positions.size(); ++i)
            list.push_back({ids.empty() ? static_cast<int>(i) : ids[i], phase, positions[i]});
        world().input().setTouches(list);
    }
    /// The mouse at `p`, button 0 held or not.
    void mouse(Vec2 p, bool held) {
        world().input().setMousePosition(p);
        world().input().setMouseButton(0, held);
    }

    /// The knob's displacement from its resting place, in viewport units.
    Vec2 knobDeflection() const { return Vec2(knob->localPosition()) - Vec2(kRest); }
    /// The body's turn about the vertical, degrees in −180..180, positive to the right.
    float yaw() const {
        const float y = quatToEuler(body->rotation()).y;
        return y > 180.0f ? y - 360.0f : y;
    }
    /// Forward travel along the body's heading while `action` runs.
    template <class F>
    float forwardDuring(F action) {
        const Vec3 from = body->position();
        action();
        return glm::dot(body->position() - from, body->forward());
    }
    /// How often clip `clip` was played on the object at `path`.
    int played(const std::string& path, const std::string& clip) const {
        int n = 0;
        for (const auto& l : trace) n += l["event"] == "clip_played" && l["path"] == path && l["clip"] == clip;
        return n;
    }

    static constexpr Vec3 kGunStart{0.4f, 1.2f, 0.2f};
    static constexpr Vec3 kGunWalk{0.45f, 1.15f, 0.35f};

    Object* body = nullptr;
    CharacterMover* mover = nullptr;
    ClipPlayer* bodyClips = nullptr;
    Object* gun = nullptr;
    Object* marker = nullptr;
    Object* wingsObject = nullptr;
    ClipPlayer* wings = nullptr;
    Object* effect = nullptr;
    Object* runningSound = nullptr;
    Object* knob = nullptr;
    ScreenElement* element = nullptr;
};

}  // namespace mc::test
