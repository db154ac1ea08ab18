#pragma once
// A world for the presentation behaviours: the game's fixture plus the view classes, the shared
// form index of LookAtt back at 0, and helpers to build small scenes of plain objects.
#include <gtest/gtest.h>

#include <string>

#include "game/GameFixture.h"
#include "game/frontend/LookAtt.h"
#include "game/frontend/MainmenuScript.h"
#include "platform/core/Math.h"
#include "platform/world/World.h"
#include "platform/view/RegisterView.h"

namespace mc::test {

/// Two vectors agree within `eps` on every axis.
inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ") within " << eps;
}

class PresentationFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerViewComponents();
        game::LookAtt::changer = 0;
    }
    void TearDown() override {
        game::LookAtt::changer = 0;
        GameFixture::TearDown();
    }

    /// A new root object at world position `p`.
    Object& make(const std::string& name, Vec3 p = Vec3(0.0f), Object* parent = nullptr) {
        Object& o = world().createObject(name, parent);
        o.setPosition(p);
        return o;
    }
    /// Presses `key` in one frame and lets it go in the next (two frames).
    void tapKey(const std::string& key) {
        Input& in = world().input();
        in.beginFrame();
        in.setKey(key, true);
        world().frame(kFrame);
        in.beginFrame();
        in.setKey(key, false);
        world().frame(kFrame);
    }
};

}  // namespace mc::test
