#pragma once
// Small scenes for the enemy guns, civilians and traffic, built in code: the one bullet container,
// a bullet template under an inactive holder, the player's three form bodies, tagged contacts
// delivered to a behaviour, and clip players that know the clips the actors play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ObjectsFixture.h"
#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/world/World.h"

namespace mc::test {

class ActorsFixture : public ObjectsFixture {
protected:
    /// The scene's one enemy bullet container.
    Object& container() {
        if (Object* o = world().findPath("EnemyBullet")) return *o;
        return make("EnemyBullet");
    }
    /// The enemy bullets fired so far and still there.
    std::size_t bullets() { return container().children().size(); }
    /// The bullet template: a weightless trigger sphere of mass `mass` tagged "EnemyBullet".
    Object& bulletTemplate(float mass = 0.1f) {
        if (Object* t = world().findPath("Templates/EnemyShot")) return *t;
        Object& b = make("EnemyShot", Vec3(0.0f), &templates());
        b.setTag(std::string(game::tags::EnemyBullet));
        triggerSphere(b).mass = mass;
        return b;
    }
    /// The player's three form bodies at `p` (0 lion, 1 robot, 2 car), as gun targets.
    std::vector<Ref<Object>> formBodies(Vec3 lion, Vec3 robot, Vec3 car) {
        return {&make("LionBody", lion), &make("RobotBody", robot), &make("CarBody", car)};
    }
    /// A clip player that knows the clips the enemies and civilians play.
    ClipPlayer& clipPlayer(Object& o) {
        auto& p = o.add<ClipPlayer>();
        for (auto name : {game::clips::idle, game::clips::run, game::clips::death, game::clips::shoott,
                          game::clips::die})
            p.clips.push_back({std::string(name), 1.0f, true});
        return p;
    }
    /// A trigger collider on a new object tagged `tag`, to hand to a behaviour's contact handler.
    Collider& toucher(const std::string& tag) {
        Object& o = staged("Toucher" + tag, Vec3(100.0f, 0.0f, 0.0f));
        o.setTag(tag);
        return triggerBox(o);
    }
    /// Sets the player's form number.
    static void form(int f) { game::MainmenuScript::MorvikINT = f; }
};

/// The smaller angle in degrees between two rotations.
inline float degreesBetween(Quat a, Quat b) {
    const Quat d = glm::normalize(glm::inverse(a) * b);
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(d.w))));
}

}  // namespace mc::test
