#pragma once
// Small scenes for the health of the enemies and the player, built in code: enemy bodies with a
// trigger box and the enemy clips, health bars, and tagged shots that touch them through the
// physics as the player's shells and the enemies' bullets do.
#include <gtest/gtest.h>

#include <string>

#include "game/ObjectsFixture.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Ui.h"
#include "platform/view/Camera.h"
#include "platform/world/World.h"

namespace mc::test {

class HealthFixture : public ObjectsFixture {
protected:
    /// An inactive enemy body at `p`: a trigger box of edge 1 and a clip player with the enemy
    /// clips (the death clip longer than any death scene, so that it never ends and restarts).
    Object& enemyBody(const std::string& name, Vec3 p = Vec3(0.0f), const std::string& tag = "enemy") {
        Object& o = staged(name, p);
        o.setTag(tag);
        triggerBox(o);
        auto& clips = o.add<ClipPlayer>();
        clips.clips = {{"idle", 2.0f, true}, {"run", 0.8f, true}, {"death", 10.0f, false}, {"shoott", 0.4f, true}};
        return o;
    }
    /// A health bar with the fill `fill`.
    Image& bar(const std::string& name, float fill = 1.0f) {
        Image& image = make(name).add<Image>();
        image.setFillAmount(fill);
        return image;
    }
    /// A live shot tagged `tag` at `p`: a small trigger sphere on a weightless rigid body, as the
    /// shells and bullets are; it touches what it overlaps at the next physics step.
    Object& shot(const std::string& tag, Vec3 p, const std::string& name = "Shot") {
        Object& s = staged(name, p);
        s.setTag(tag);
        triggerSphere(s);
        s.setActive(true);
        return s;
    }
    /// A shot tagged `tag` into `target`, and one frame (of `dt`) with physics steps; the handle
    /// reads as missing once a hit has removed the shot.
    Ref<Object> hit(Object& target, const std::string& tag, float dt = kQuarter) {
        const Ref<Object> s(&shot(tag, target.position()));
        frames(1, dt);
        return s;
    }
    /// A camera object whose camera draws, for the grey picture.
    Object& cameraObject(const std::string& name) {
        Object& c = make(name);
        c.add<Camera>();
        return c;
    }
};

}  // namespace mc::test
