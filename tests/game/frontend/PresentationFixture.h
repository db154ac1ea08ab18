#pragma once
// A world for the presentation behaviours: small scenes built in code with the view classes
// registered, the shared form index of LookAtt back at 0, and a key tapped over two frames.
#include <gtest/gtest.h>

#include <string>

#include "game/ObjectsFixture.h"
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

class PresentationFixture : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        registerViewComponents();
        game::LookAtt::changer = 0;
    }
    void TearDown() override {
        game::LookAtt::changer = 0;
        ObjectsFixture::TearDown();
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
