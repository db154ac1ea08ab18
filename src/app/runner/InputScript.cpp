/*
 * Plays input from JSON lines, each naming a frame and one action, into a world. `load` and
 * `fromLines` read a whole script and sort it by frame, while `fed` starts an empty one that grows
 * through `add`; both ways run the same checks, so `apply` can read the fields without testing
 * them again. For each frame `apply` performs the lines that have come due, then hands over the
 * touches, and `afterFrame` must follow to age those touches before the next one. A bad line is an
 * error on reading, but a target absent during play only prints a message.
 */
#include "app/runner/InputScript.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>

#include "game/Game.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Reflection.h"
#include "platform/world/World.h"
#include "platform/ui/UiSystem.h"

namespace mc::app {

namespace {

// A new action needs its name here, a check in `checkAction` and a branch in `apply`.
const std::set<std::string> kActions{"call",   "button", "down",  "up",  "touches", "mouse",   "key_down",
                                     "key_up", "axis",   "reward", "set", "quit",    "platform"};

/// The platforms an input file may play as.
RuntimePlatform platformNamed(const std::string& name) {
    if (name == "android") return RuntimePlatform::Android;
    if (name == "iphone") return RuntimePlatform::IPhone;
    // `checkAction` lets only three names through, so this is where "other" ends up.
    return RuntimePlatform::Other;
}

// Returns the complaint, or nothing when the touch is good. Only the phase may be left out.
std::optional<std::string> checkTouch(const nlohmann::json& t) {
    if (!t.is_object()) return "each touch must be an object {id, phase, x, y}";
    // The key is tested first because reading an absent key of a const JSON object is undefined.
    if (!t.contains("id") || !intNumber(t["id"])) return "a touch needs a whole-number \"id\" that an int holds";
    if (!t.contains("x") || !floatNumber(t["x"]) || !t.contains("y") || !floatNumber(t["y"]))
        return "a touch needs numbers \"x\" and \"y\" (pixels from the bottom-left)";
    if (t.contains("phase")) {
        static const std::set<std::string> phases{"began", "moved", "stationary", "ended", "canceled"};
        if (!t["phase"].is_string() || !phases.count(t["phase"].get<std::string>()))
            return "a touch phase is one of began, moved, stationary, ended, canceled";
    }
    return std::nullopt;
}

// Checks the value of one action, whose key must already be in `kActions`: an unlisted key would
// pass as good. Returns the complaint, or nothing.
std::optional<std::string> checkAction(const std::string& key, const nlohmann::json& v) {
    if (key == "call") {
        if (!v.is_string() || v.get<std::string>().find('.') == std::string::npos)
            return "\"call\" takes \"Class.Operation\"";
        // A misspelt class or operation would otherwise only show when its frame comes.
        const std::string what = v.get<std::string>();
        // Splits at the first dot, so "Door.Open" gives class "Door" and operation "Open", and any
        // later dot stays in the operation. The lookup relies on the game's components being
        // registered before a line is checked.
        const std::string type = what.substr(0, what.find('.')), method = what.substr(what.find('.') + 1);
        const TypeInfo* info = TypeRegistry::global().find(type);
        if (!info) return "there is no class '" + type + "'";
        if (!info->method(method)) return type + " has no operation '" + method + "'";
    } else if (key == "button" || key == "down" || key == "up") {
        if (!v.is_string()) return "\"" + key + "\" takes an object path";
    } else if (key == "touches") {
        if (!v.is_array()) return "\"touches\" takes an array of touches";
        for (const auto& t : v)
            if (auto e = checkTouch(t)) return e;
    } else if (key == "mouse") {
        if (!v.is_object() || !v.contains("x") || !floatNumber(v["x"]) || !v.contains("y") || !floatNumber(v["y"]))
            return "\"mouse\" takes {\"x\": px, \"y\": px, \"buttons\": [0]}";
        if (v.contains("buttons")) {
            if (!v["buttons"].is_array()) return "\"buttons\" takes an array of button numbers";
            for (const auto& b : v["buttons"])
                if (!wholeNumber(b, 0, 2)) return "mouse buttons are 0, 1 or 2";
        }
    } else if (key == "key_down" || key == "key_up") {
        if (!v.is_string() || v.get<std::string>().empty()) return "\"" + key + "\" takes a key name";
    } else if (key == "axis") {
        if (!v.is_object()) return "\"axis\" takes {\"Horizontal\": -1..1}";
        for (auto& [name, value] : v.items()) {
            if (name != "Horizontal" && name != "Vertical") return "unknown axis '" + name + "'";
            if (!floatNumber(value)) return "an axis value must be a number";
        }
    } else if (key == "reward" || key == "quit") {
        if (!v.is_boolean()) return "\"" + key + "\" takes true";
    } else if (key == "platform") {
        static const std::set<std::string> names{"android", "iphone", "other"};
        if (!v.is_string() || !names.count(v.get<std::string>())) return "\"platform\" is one of android, iphone, other";
    } else if (key == "set") {
        if (!v.is_object() || v.empty()) return "\"set\" takes {\"Class.value\": value}";
        // The present value of each shared entry decides what it takes: a boolean accepts only
        // true or false, so 1 is refused, and anything else needs a whole number that an int
        // holds.
        const nlohmann::json shared = game::sharedStatics();
        for (auto& [name, value] : v.items()) {
            if (!shared.contains(name)) return "unknown shared value '" + name + "'";
            const bool fits = shared[name].is_boolean() ? value.is_boolean() : intNumber(value).has_value();
            if (!fits) return "'" + name + "' cannot take " + toJsonText(value);
        }
    }
    return std::nullopt;
}

// A touch without a phase counts as just begun. The text is read by reference without a type test,
// which `checkTouch` has already made.
TouchPhase phaseOf(const nlohmann::json& t) {
    const auto found = t.find("phase");
    if (found == t.end()) return TouchPhase::Began;
    const std::string& p = found->get_ref<const std::string&>();
    if (p == "moved") return TouchPhase::Moved;
    if (p == "stationary") return TouchPhase::Stationary;
    if (p == "ended") return TouchPhase::Ended;
    if (p == "canceled") return TouchPhase::Canceled;
    return TouchPhase::Began;
}

// Finds the first match in the world's object order. An object that is inactive, or whose
// component is disabled, is passed over and the search goes on, so null means that none can take
// the call now.
Behaviour* activeBehaviour(World& world, const std::string& type) {
    for (Object* o : world.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        if (auto* c = o->getByName(type)) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (b && b->enabled()) return b;
        }
    }
    return nullptr;
}

}  // namespace

Result<InputScript> InputScript::load(const std::string& path) {
    // A player's file, not content: read from the file system, line by line.
    std::ifstream in(path);
    if (!in) return DataError{path, "", "", "cannot be read"};
    std::vector<std::string> lines;
    std::string s;
    while (std::getline(in, s)) lines.push_back(s);
    return fromLines(lines, path);
}

// Checks one line as a whole and returns its frame. `at` names the place for the error; nothing is
// stored here, so the callers add the line themselves.
Result<long long> InputScript::checkLine(const nlohmann::json& j, const std::string& at) {
    if (!j.is_object()) return DataError{at, "", "", "not a JSON object"};
    const auto frame =
        j.contains("frame") ? wholeNumber(j["frame"], 1, std::numeric_limits<long long>::max()) : std::nullopt;
    if (!frame) return DataError{at, "", "frame", "every line needs a whole-number \"frame\" of 1 or more"};
    std::string action;
    for (auto& [k, v] : j.items()) {
        // Keys arrive in alphabetical order, so "arg" turns up before "call". It can be judged
        // only after the loop, once the action is known.
        if (k == "frame" || k == "arg") continue;
        if (!kActions.count(k)) return DataError{at, "", k, "unknown action"};
        // `apply` runs the first branch that matches, so a second action would be dropped without
        // a word.
        if (!action.empty()) return DataError{at, "", k, "one action per line"};
        action = k;
        if (auto e = checkAction(k, v)) return DataError{at, "", k, *e};
    }
    if (action.empty()) return DataError{at, "", "", "a line needs an action"};
    if (j.contains("arg") && action != "call") return DataError{at, "", "arg", "only \"call\" takes an \"arg\""};
    if (j.contains("arg") && !intNumber(j["arg"]))
        return DataError{at, "", "arg", "\"arg\" must be a whole number from -2147483648 to 2147483647"};
    return *frame;
}

// Stops at the first bad line and returns its error, so a script is either complete or not made at
// all.
Result<InputScript> InputScript::fromLines(const std::vector<std::string>& lines, const std::string& file) {
    game::registerGameComponents();  // the classes that "call" lines name
    InputScript script;
    script.file_ = file;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Counts from 1 and includes blank lines, so that the number matches what an editor shows.
        const std::string at = file + ":" + std::to_string(i + 1);
        const std::string& text = lines[i];
        // The carriage return is in the set so that an empty line of a file with Windows line ends
        // is skipped as well.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto parsed = parseJson(text, at);
        if (!parsed) return parsed.error();
        nlohmann::json& j = parsed.value();
        auto frame = checkLine(j, at);
        if (!frame) return frame.error();
        // Has to come before the next line, which moves the JSON away.
        script.noteTouches(j);
        script.lines_.push_back({frame.value(), std::move(j), static_cast<int>(i + 1)});
    }
    // Lines may stand in any order in the file, but `apply` walks them forward only. The stable
    // sort keeps lines of one frame in file order: frames 5, 3, 5 become 3, the first 5, then the
    // second 5.
    std::stable_sort(script.lines_.begin(), script.lines_.end(),
                     [](const Line& a, const Line& b) { return a.frame < b.frame; });
    return script;
}

// Components are registered here because `add` checks "call" lines against them and does not
// register anything itself.
InputScript InputScript::fed(std::string file) {
    game::registerGameComponents();
    InputScript script;
    script.file_ = std::move(file);
    return script;
}

Result<void> InputScript::add(nlohmann::json line) {
    // There is no file line to point at, so the place is the position among the lines added,
    // starting at 1.
    const std::string at = file_ + ":" + std::to_string(lines_.size() + 1);
    auto frame = checkLine(line, at);
    if (!frame) return frame.error();
    // The caller must add lines in frame order and only for frames still to come. Nothing is
    // sorted here, and a line behind a later one would wait until that one was due. Builds with
    // NDEBUG drop this test.
    assert(frame.value() > applied_ && (lines_.empty() || frame.value() >= lines_.back().frame));
    noteTouches(line);
    lines_.push_back({frame.value(), std::move(line), static_cast<int>(lines_.size() + 1)});
    return {};
}

// Call with rising frame numbers, before the world's update of that frame, and call `afterFrame`
// afterwards.
void InputScript::apply(long long frame, World& world) {
    Input& in = world.input();
    if (applied_ == 0 && maxTouches_ > 0) {
        // Both touch lists take the most touches of any line at once, so that no frame grows them.
        touches_.resize(maxTouches_);
        in.setTouches(touches_);
        // Clearing keeps the capacity gained by the resize; the placeholder touches are replaced
        // in the input by the call at the end.
        touches_.clear();
    }
    applied_ = frame;
    in.beginFrame();
    // `next_` only moves forward, so each line runs once. Lines of skipped frames are caught up:
    // going from frame 3 to 7 runs those for 4 to 7 together.
    for (; next_ < lines_.size() && lines_[next_].frame <= frame; ++next_) {
        const Line& line = lines_[next_];
        const nlohmann::json& j = line.action;
        // The place of the line, written only when there is something to say about it.
        const auto at = [&] { return file_ + ":" + std::to_string(line.lineNumber); };
        if (j.contains("call")) {
            const std::string& what = j["call"].get_ref<const std::string&>();
            const auto dot = what.find('.');
            const std::string type = what.substr(0, dot), method = what.substr(dot + 1);
            Behaviour* b = activeBehaviour(world, type);
            if (!b) {
                std::fprintf(stderr, "%s: no active %s to call %s on\n", at().c_str(), type.c_str(), method.c_str());
                // The loop still steps on, so the call is dropped and not tried again on a later
                // frame.
                continue;
            }
            CallArg arg;
            if (j.contains("arg")) arg = j["arg"].get<int>();
            if (!world.call(*b, method, arg))
                std::fprintf(stderr, "%s: %s has no operation %s\n", at().c_str(), type.c_str(), method.c_str());
        } else if (j.contains("button") || j.contains("down") || j.contains("up")) {
            // All three take an object path and differ only in what is done to the object found.
            const char* kind = j.contains("button") ? "button" : j.contains("down") ? "down" : "up";
            const std::string& path = j[kind].get_ref<const std::string&>();
            Object* o = world.findPath(path);
            bool done = false;
            if (o) {
                if (std::string_view(kind) == "button") done = world.ui().click(*o);
                else if (std::string_view(kind) == "down") done = world.ui().pointerDown(*o);
                else done = world.ui().pointerUp(*o);
            }
            if (!done)
                std::fprintf(stderr, "%s: no active, clickable object at '%s'\n", at().c_str(), path.c_str());
        } else if (j.contains("touches")) {
            // The line replaces the whole list: a held touch it does not name vanishes without an
            // ended phase, and an empty array removes them all.
            touches_.clear();
            for (const auto& t : j["touches"])
                touches_.push_back({t["id"].get<int>(), phaseOf(t), Vec2(t["x"].get<float>(), t["y"].get<float>())});
        } else if (j.contains("mouse")) {
            const auto& m = j["mouse"];
            in.setMousePosition(Vec2(m["x"].get<float>(), m["y"].get<float>()));
            // A mouse line states all three buttons: [0] holds button 0 and releases 1 and 2, and
            // leaving "buttons" out releases every one.
            bool held[3] = {false, false, false};
            if (m.contains("buttons"))
                for (const auto& b : m["buttons"]) held[b.get<int>()] = true;  // 0..2, checked on reading
            for (int b = 0; b < 3; ++b) in.setMouseButton(b, held[b]);
        } else if (j.contains("key_down")) {
            in.setKey(j["key_down"].get_ref<const std::string&>(), true);
        } else if (j.contains("key_up")) {
            in.setKey(j["key_up"].get_ref<const std::string&>(), false);
        } else if (j.contains("axis")) {
            for (auto& [name, value] : j["axis"].items()) in.setAxis(name, value.get<float>());
        } else if (j.contains("reward")) {
            // False passes the check but does nothing.
            if (j["reward"].get<bool>()) world.deliverReward();
        } else if (j.contains("set")) {
            for (auto& [name, value] : j["set"].items()) {
                std::string error;
                // A refused value is reported and the remaining ones on the line are still set.
                if (!game::setSharedStatic(name, value, error)) std::fprintf(stderr, "%s: %s\n", at().c_str(), error.c_str());
            }
        } else if (j.contains("quit")) {
            if (j["quit"].get<bool>()) world.quit();
        } else if (j.contains("platform")) {
            in.setPlatform(platformNamed(j["platform"].get_ref<const std::string&>()));
        }
    }
    // Sent on every frame, with or without a touches line, so that a held finger stays down
    // between lines.
    in.setTouches(touches_);
}

void InputScript::noteTouches(const nlohmann::json& line) {
    // Only the largest count is kept, because `apply` uses it to size the lists before the first
    // frame.
    if (const auto t = line.find("touches"); t != line.end()) maxTouches_ = std::max(maxTouches_, t->size());
}

// Ages the touches once the frame has seen them. One that began on frame 5 is stationary from
// frame 6 until a line changes it, and an ended one is seen for a single frame. Without this step
// a beginning would repeat on every frame.
void InputScript::afterFrame(World&) {
    // In place, so that a steady frame allocates nothing.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
}

}  // namespace mc::app
