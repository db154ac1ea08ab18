#pragma once
// The chase mission's behaviours in small scenes built in code: the scene list holds thirteen
// empty scenes, so that a test picks the build index the texts depend on, and each behaviour gets
// plain objects for its references. Contacts are handed to the trigger handlers with a collider
// of the tag asked for; the hideout test drives a body into a real trigger.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameFixture.h"
#include "game/actors/AgentTraffic.h"
#include "game/actors/ChaseCarLife.h"
#include "game/actors/ChaseTOFight.h"
#include "game/actors/Gameover.h"
#include "game/actors/Level1Instructions.h"
#include "game/actors/Robber.h"
#include "game/frontend/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace mc::test {

/// The text a scene gives an instruction line before any behaviour sets it.
inline constexpr const char* kSceneText = "Press continue";

class ChaseFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::vector<std::string> names;
        std::map<std::string, nlohmann::json> files;
        for (int i = 0; i <= 12; ++i) {
            names.push_back("s" + std::to_string(i));
            files[names.back()] = nlohmann::json{{"objects", nlohmann::json::array()}};
        }
        content_ = std::make_unique<ContentFolder>(names, files);
        startWorld(content_->dir());
    }

public:

    /// Loads the empty scene of build index `index` with the game clock running (the clock's scale
    /// outlives a scene; in the game the level's start sets it).
    void atIndex(int index) {
        load(index);
        world().clock().setTimeScale(1.0f);
    }

    /// A new root object (or a child of `parent`), active unless `on` is false.
    Object& make(const std::string& name, bool on = true, Object* parent = nullptr) {
        Object& o = world().createObject(name, parent);
        o.setActive(on);
        return o;
    }
    /// An object carrying an instruction text line with the scene's own text.
    Text& textLine(const std::string& name) {
        Text& t = make(name).add<Text>();
        t.text = kSceneText;
        return t;
    }
    /// A collider on an object tagged `tag`, to hand to a trigger handler.
    Collider& contact(const std::string& tag) {
        Object& o = make("Other" + std::to_string(++others_));
        o.setTag(tag);
        return o.add<BoxCollider>();
    }

    /// The getaway cut-scene with every reference in place; the car's agent (left out when
    /// `withAgent` is false) and the wheels' spin start disabled, the robots' controller and the
    /// panel hidden, as a scene has them.
    struct Getaway {
        game::Robber* robber;
        Object *robber1, *robber2, *smoke, *tyreDust, *car, *robotController, *movieCam, *health;
        Object *tyre, *tyre1, *minimap, *robotCanvas, *panel;
        Text* text;
    };
    Getaway getaway(bool withAgent = true) {
        Getaway g{};
        g.robber1 = &make("Robber1");
        g.robber2 = &make("Robber2");
        g.smoke = &make("Smoke", false);
        g.tyreDust = &make("TyreDust", false);
        g.car = &make("GetawayCar");
        if (withAgent) g.car->add<game::AgentTraffic>().setEnabled(false);
        g.robotController = &make("RobotController", false);
        g.movieCam = &make("MovieCam");
        g.health = &make("ChaseHealth", false);
        g.tyre = &make("Tyre", true, g.car);
        g.tyre->add<game::Rotation>().setEnabled(false);
        g.tyre1 = &make("Tyre1", true, g.car);
        g.tyre1->add<game::Rotation>().setEnabled(false);
        g.minimap = &make("Minimap");
        g.robotCanvas = &make("RobotCanvas");
        g.panel = &make("InstructionPanel", false);
        g.text = &textLine("InstructionText");
        auto& r = make("CutScene").add<game::Robber>();
        r.Robber1 = g.robber1;
        r.Robber2 = g.robber2;
        r.smokeparticle = g.smoke;
        r.Tyreparticle = g.tyreDust;
        r.car = g.car;
        r.RobotController = g.robotController;
        r.MovieCam = g.movieCam;
        r.ChaseCArHelath = g.health;
        r.Tyre = g.tyre;
        r.Tyre1 = g.tyre1;
        r.minimap = g.minimap;
        r.RobotCanvas = g.robotCanvas;
        r.InstructionPanel = g.panel;
        r.InstructiuonText = g.text;
        g.robber = &r;
        return g;
    }

    /// The chased car's life bar, full, and the objects its emptying changes.
    struct Life {
        game::ChaseCarLife* life;
        Image* bar;
        Object *completed, *carController, *robotController;
    };
    Life life() {
        Life l{};
        l.bar = &make("CarLife").add<Image>();
        l.bar->setFillAmount(1.0f);
        l.completed = &make("Completedpanel", false);
        l.carController = &make("RccConstroller");
        l.robotController = &make("RobotController");
        auto& c = make("ChasedCar").add<game::ChaseCarLife>();
        c.CarLife = l.bar;
        c.Completedpanel = l.completed;
        c.RccConstroller = l.carController;
        c.RobotController = l.robotController;
        l.life = &c;
        return l;
    }

    /// Game-clock seconds since the scene was loaded.
    double now() { return world().clock().time(); }

private:
    std::unique_ptr<ContentFolder> content_;
    int others_ = 0;
};

}  // namespace mc::test
