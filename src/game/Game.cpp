/*
 * Registers the component classes and gives access by name to static values that behaviours in
 * several folders share. One table, built by `values`, pairs each name with functions that read,
 * set and reset the variable; `sharedStatics`, `setSharedStatic` and `resetSharedStatics` all walk
 * it. The reset also clears further statics that are not in the table and so cannot be read or set
 * by name.
 */
#include "game/Game.h"

#include <functional>
#include <vector>

#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnemyShoot.h"
#include "game/actors/EnmyLife.h"
#include "game/actors/NewShoot.h"
#include "game/actors/NewShoot1.h"
#include "game/control/PlayerJoyStickMouse1.h"
#include "game/control/PlayerJoyStickMousefly.h"
#include "game/control/RobotContro.h"
#include "game/control/joystick.h"
#include "game/control/joystickmouse.h"
#include "game/director/Genral.h"
#include "game/frontend/LookAtt.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Mainh.h"
#include "game/frontend/MainmenuScript.h"
#include "game/weapons/GrableScript.h"
#include "game/weapons/TankShooting.h"
#include "platform/engine/Engine.h"

namespace mc::game {

void registerGameComponents() {
    registerEngineComponents();
    registerDirector();
    registerFrontend();
    registerActors();
    registerWeapons();
    registerControl();
}

namespace {

// One named variable with its type hidden behind three functions, so that ints and bools fit in
// one list.
struct SharedValue {
    const char* name;
    std::function<nlohmann::json()> get;
    std::function<bool(const nlohmann::json&)> set;
    std::function<void()> reset;
};

// The lambdas hold a reference to `v` itself, not a copy, so `v` must outlive the list; the static
// members passed below do.
SharedValue intValue(const char* name, int& v) {
    return {name, [&v] { return nlohmann::json(v); },
            [&v](const nlohmann::json& j) {
                // Checked before `get`, which would otherwise convert: 2.5 or true is refused and
                // the variable keeps its value.
                if (!j.is_number_integer()) return false;
                v = j.get<int>();
                return true;
            },
            [&v] { v = 0; }};
}

SharedValue boolValue(const char* name, bool& v) {
    return {name, [&v] { return nlohmann::json(v); },
            [&v](const nlohmann::json& j) {
                if (!j.is_boolean()) return false;
                v = j.get<bool>();
                return true;
            },
            [&v] { v = false; }};
}

// The values that several behaviours share, in the order the trace lists them.
const std::vector<SharedValue>& values() {
    // Built on the first call and kept. An entry added here can be read, set and reset by name
    // with no other change; its reset value is 0 or false.
    static const std::vector<SharedValue> list{
        intValue("MainmenuScript.MorvikINT", MainmenuScript::MorvikINT),
        intValue("MainmenuScript.count", MainmenuScript::count),
        intValue("Genral.Enemycounter", Genral::Enemycounter),
        boolValue("Genral.shoterbool", Genral::shoterbool),
        intValue("BasicAI2.counter", BasicAI2::counter),
        intValue("EnemyPuch.counter", EnemyPuch::counter),
        intValue("EnmyLife.Counter", EnmyLife::Counter),
        boolValue("BasicAI2.deathbool", BasicAI2::deathbool),
        boolValue("EnemyShoot.chalao", EnemyShoot::chalao),
        boolValue("TankShooting.whengameover", TankShooting::whengameover),
        boolValue("joystick.joyR", joystick::joyR),
        boolValue("joystickmouse.joyR", joystickmouse::joyR),
        boolValue("GrableScript.GRABB", GrableScript::GRABB),
    };
    return list;
}

}  // namespace

nlohmann::json sharedStatics() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& v : values()) j[v.name] = v.get();
    return j;
}

bool setSharedStatic(const std::string& name, const nlohmann::json& value, std::string& error) {
    for (const auto& v : values()) {
        if (name != v.name) continue;
        // A known name with a value of the wrong type ends the search with its own message, apart
        // from the unknown-name error below.
        if (!v.set(value)) {
            error = "'" + name + "' cannot take " + value.dump();
            return false;
        }
        return true;
    }
    error = "unknown shared value '" + name + "'";
    return false;
}

void resetSharedStatics() {
    for (const auto& v : values()) v.reset();
    // These are outside the table, so each needs its own line; a new static left out of both would
    // carry its value into the next game.
    joystick::a = 0;
    joystick::isJoyStickTouched = false;
    joystick::BlurEffectON = false;
    joystickmouse::a = 0;
    PlayerJoyStickMouse1::isJoyStickTouched = false;
    PlayerJoyStickMousefly::isJoyStickTouched = false;
    RobotContro::PuchON = false;
    GrableScript::THORRROWW = false;
    LookAtt::changer = 0;
    NewShoot::chalao = false;
    NewShoot1::chalao = false;
    MainMenu::counter = 0;
    // The flags are separate variables, so the loop goes over their addresses.
    for (bool* flag : {&MainMenu::one, &MainMenu::two, &MainMenu::three, &MainMenu::four, &MainMenu::five,
                       &MainMenu::six, &MainMenu::seven, &MainMenu::eight, &MainMenu::nine, &MainMenu::ten})
        *flag = false;
    for (bool* flag : {&Mainh::one, &Mainh::two, &Mainh::three, &Mainh::four, &Mainh::five, &Mainh::six,
                       &Mainh::seven, &Mainh::eight, &Mainh::nine, &Mainh::ten, &Mainh::eleven, &Mainh::twelve})
        *flag = false;
}

}  // namespace mc::game
