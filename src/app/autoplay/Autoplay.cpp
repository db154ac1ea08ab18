#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "game/actors/BasicAI2.h"
#include "game/actors/EnemyPuch.h"
#include "game/actors/EnmyLife.h"
#include "game/director/Genral.h"
#include "game/frontend/MainmenuScript.h"
#include "platform/core/ContentFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/World.h"

namespace mc::app {

namespace {

using Json = nlohmann::json;

// Buttons that move the game on whenever they show, in the order a player meets them: the consent
// dialog, the main menu's way into the first level, instruction panels and control tips.
const char* const kGoOnButtons[] = {
    "ConsentCanvas/Dialog/Card/Yes",
    "MenuCanvas/Startpanel/Play",
    "MenuCanvas/FormSelect/Lion",
    "MenuCanvas/SelectLevel/Level1",
    "Level/Panels/Instructionpanel/Continue",
    "Level/Panels/LionControlInstruction/Continue",
    "Level/Panels/RobotControlInstruction/Continue",
    "Level/Panels/CArControlinstruction/Continue",
    "Level/Panels/swipeinstructions/Continue",
    "Level/Panels/ratepanel/Later",
    "Chase/ChaseUI/ChasePanel/Continue",
    "Chase/ChaseUI/GaragePanel/Continue",
};
const char* const kCompletePanel = "Level/Panels/completepanel";
const char* const kNext = "Level/Panels/completepanel/Next";
const char* const kFailPanel = "Level/Panels/Failpanel";
const char* const kRestart = "Level/Panels/Failpanel/Restart";
const char* const kDirector = "Level/Director";
const char* const kLionToRobot = "Level/Controls/LionControls/LionCanvas/ToRobot";
const char* const kCarToRobot = "Level/Controls/CarControls/CarCanvas/ToRobot";
const char* const kShootOn = "Level/Controls/RobotControls/RobotCanvas/NormalControls/ShootOn";
const char* const kRobotBody = "Level/Controls/RobotControls/RobotBody";
const char* const kShootingStick = "Level/Controls/RobotControls/RobotSticks/RobotJoystickShooting";
const char* const kSprint = "Level/Controls/RobotControls/RobotSticks/MoveButtons/Sprint";
const char* const kFire = "Level/Controls/RobotControls/RobotCanvas/Weapons/Fire";

/// The shooting-mode stick turns the body by 35 degrees a frame per viewport unit of sideways
/// deflection, times its speed factor (1 walking, 3 sprinting).
constexpr float kShootingStickDegrees = 35.0f;
/// Shells fly 30 units a second for 4 s; the player fires from well inside that.
constexpr float kRange = 100.0f;
/// Enemies that count for nothing are fought only when in sight this near, units.
constexpr float kThreatRange = 30.0f;
/// A line of fire runs inside a street from a muzzle up to a unit past its kerbs (on the pavement,
/// short of the building lines) to a target as far out.
constexpr float kSightMargin = -1.0f;
constexpr float kSightReach = 1.0f;
/// Shell speed, units a second.
constexpr float kShellSpeed = 30.0f;
/// A shell bursts on what comes this near its centre, units (with a margin for the aim).
constexpr float kShellReach = 0.8f;
/// Colliders wider than this (the ground, walls, buildings) are no one in the street.
constexpr float kLargest = 8.0f;
/// How close the player walks in: outside a gunner's detection zone (18 units square about its
/// post), where it does not shoot back; then it backs away this much further before it walks in
/// again.
constexpr float kStandOff = 22.0f;
constexpr float kBackOff = 6.0f;
/// Off the line of fire by less than this many units counts as on target (an enemy's hit box is
/// 1.3 units across and a shell's reach 0.5 about its centre).
constexpr float kOnTarget = 0.5f;
/// Off target by more than this many degrees, the player turns walking forward rather than backing.
constexpr float kSharpTurn = 12.0f;
/// Proportion of the bearing error turned each frame.
constexpr float kTurnGain = 0.3f;
/// A level the player has not finished in this many frames (ten minutes at 60 a second) is lost.
constexpr long long kLevelFrames = 36000;
/// Blocked this many frames, the player steps this many units across the line of fire.
constexpr int kBlockedFrames = 45;
constexpr float kSidestep = 3.0f;
/// Frames the player waits for a near target to step back into sight before it walks up to it.
constexpr int kWaitFrames = 300;
/// Tries at one level before the run gives up.
constexpr int kTries = 2;
/// The stuck check: moved less than this many units over this many frames of walking.
constexpr float kStuckDistance = 1.0f;
constexpr long long kStuckFrames = 90;
constexpr long long kBackOffFrames = 50;
constexpr long long kNoBackingFrames = 240;

Vec2 ground(Vec3 p) {
    return {p.x, p.z};
}

/// Distance from `p` to the segment `a`–`b`.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

/// A body in the street that a shell would burst on, as (x, z, reach in units); none for what
/// shells fly through (their own layer and the detection zones', 10 and 11), the player's forms,
/// the enemies themselves (a shell that bursts on one still counts), and the city's large boxes.
std::optional<Vec3> blockerAt(const Object& o) {
    if (o.layer() == 10 || o.layer() == 11) return std::nullopt;
    const Collider* c = o.get<Collider>();
    if (!c || !c->enabled()) return std::nullopt;
    if (o.get<game::EnemyPuch>() || o.get<game::BasicAI2>() || o.get<game::EnmyLife>()) return std::nullopt;
    for (const Object* up = &o; up; up = up->parent())
        if (up->name() == "Controls" && up->parent() && up->parent()->name() == "Level") return std::nullopt;
    const Mat4 m = o.localToWorld();
    const float sx = glm::length(Vec3(m[0])), sz = glm::length(Vec3(m[2]));
    float reach = 0.5f;
    if (const auto* box = dynamic_cast<const BoxCollider*>(c))
        reach = 0.5f * std::max(box->size.x * sx, box->size.z * sz);
    else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(c))
        reach = cap->radius * std::max(sx, sz);
    else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c))
        reach = sphere->radius * std::max(sx, sz);
    if (reach * 2.0f > kLargest) return std::nullopt;
    const Vec3 at = Vec3(m * glm::vec4(c->center, 1.0f));
    return Vec3(at.x, at.z, reach);
}

struct Target {
    unsigned long long id;
    Vec2 at;
    float routeLength;
    bool inSight;
};

}  // namespace

Autoplay::Autoplay(Runner& runner, int levels) : runner_(runner), levelsWanted_(levels) {}

bool Autoplay::isLevel(int index) const {
    return index >= 0 && runner_.world().scenes().indexOf(std::to_string(index)) == index;
}

Vec2 Autoplay::centreOf(const Object& o) const {
    World& w = runner_.world();
    if (const auto* e = o.get<ScreenElement>()) {
        const ScreenRect r = e->rect(w.input().screenWidth(), w.input().screenHeight());
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    const ScreenRect r = w.ui().rectOf(o);
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

bool Autoplay::clickable(const Object* o) const {
    if (!o || !o->activeInHierarchy()) return false;
    const auto* b = o->get<Button>();
    if (!b || !b->enabled() || !b->interactable) return false;
    // Only what a finger on the button's middle would press: nothing lies over it.
    return runner_.world().ui().hit(centreOf(*o)) == o;
}

void Autoplay::emit(Json action, std::vector<Json>& made, long long frame) {
    action["frame"] = frame;
    auto added = runner_.script().add(action);
    if (!added) {
        std::fprintf(stderr, "autoplay: %s\n", added.error().describe().c_str());
        return;
    }
    made.push_back(std::move(action));
}

void Autoplay::click(const std::string& path, std::vector<Json>& made, long long frame) {
    liftAll(made, frame);
    emit({{"button", path}}, made, frame);
}

void Autoplay::sceneChanged(int index) {
    attempts_ = index == sceneIndex_ ? attempts_ + 1 : 1;
    sceneIndex_ = index;
    sceneFrames_ = 0;
    levelOver_ = false;
    stickRest_.reset();
    lastCheck_ = 0;
    backOffUntil_ = 0;
    noBackingUntil_ = 0;
    sidestepUntil_ = 0;
    blockedFor_ = 0;
    closingIn_ = true;
}

void Autoplay::endLevel(bool won) {
    World& w = runner_.world();
    levelOver_ = true;
    LevelResult r;
    r.index = sceneIndex_;
    r.won = won;
    r.seconds = w.clock().timeSinceSceneLoad();
    r.kills = game::Genral::Enemycounter;
    results_.push_back(r);
    if (won || attempts_ >= kTries) ++levelsDone_;
    std::ostream& out = runner_.options().trace == "-" ? std::cerr : std::cout;
    out << r.describe() << std::endl;
}

bool Autoplay::decide(long long frame, std::vector<Json>& made) {
    World& w = runner_.world();
    const int index = w.scenes().loadedIndex();
    // A restart loads the same index again: a scene is known by its first object.
    const unsigned long long first = w.roots().empty() ? 0 : w.roots().front()->id();
    if (index != sceneIndex_ || first != sceneFirst_) {
        sceneChanged(index);
        sceneFirst_ = first;
    }
    ++sceneFrames_;
    const bool level = isLevel(index);

    auto quit = [&] {
        liftAll(made, frame);
        emit({{"quit", true}}, made, frame);
        return false;
    };
    auto enough = [&] { return levelsWanted_ > 0 && levelsDone_ >= levelsWanted_; };

    // Nothing a player does takes this long in one scene (a menu or a level): the run ends.
    if (sceneFrames_ > kLevelFrames) {
        if (level && !levelOver_) endLevel(false);
        return quit();
    }
    if (level && !levelOver_) {
        const Object* done = w.findPath(kCompletePanel);
        const Object* failed = w.findPath(kFailPanel);
        if (done && done->activeInHierarchy()) {
            endLevel(true);
        } else if (failed && failed->activeInHierarchy()) {
            endLevel(false);
        }
    }
    if (level && levelOver_) {
        const bool won = results_.back().won;
        const bool lastLevel = !isLevel(index + 1);
        if (won && (lastLevel || enough())) return quit();
        if (!won && attempts_ >= kTries) return quit();
        const char* go = won ? kNext : kRestart;
        if (clickable(w.findPath(go))) click(go, made, frame);
        return true;
    }
    if (enough()) return quit();

    // A scene's first frames set it up; a player looks before touching.
    if (sceneFrames_ <= 2) return true;
    for (const char* path : kGoOnButtons)
        if (clickable(w.findPath(path))) {
            click(path, made, frame);
            return true;
        }
    if (!level || !w.findPath(kDirector)) return true;
    // Panels stop the clock and a transformation slows it: the fingers wait for play.
    if (w.clock().timeScale() != 1.0f) {
        liftAll(made, frame);
        return true;
    }
    if (game::MainmenuScript::MorvikINT != 1) {
        for (const char* path : {kLionToRobot, kCarToRobot})
            if (clickable(w.findPath(path))) {
                click(path, made, frame);
                break;
            }
        return true;
    }
    // The shooting mode's flag outlives a level, its controls do not: the scene shows which are up.
    if (clickable(w.findPath(kShootOn))) {
        click(kShootOn, made, frame);
        return true;
    }
    applyHands(fight(frame), made, frame);
    return true;
}

Autoplay::Hands Autoplay::fight(long long frame) {
    World& w = runner_.world();
    Hands h;
    Object* body = w.findPath(kRobotBody);
    Object* knob = w.findPath(kShootingStick);
    if (!body || !body->activeInHierarchy() || !knob || !knob->activeInHierarchy()) return h;
    if (!stickRest_ && !fingers_[0].down) stickRest_ = centreOf(*knob);
    if (!stickRest_) return h;
    const Vec2 rest = *stickRest_;
    const float sw = static_cast<float>(w.input().screenWidth()),
                sh = static_cast<float>(w.input().screenHeight());
    auto knobAt = [&](Vec2 deflection) {
        // Whole pixels, in steps of two, so that a steady hand writes few lines.
        const float x = std::round(deflection.x * sw / 2.0f) * 2.0f, y = std::round(deflection.y * sh);
        return rest + Vec2(x, y);
    };

    const Vec2 p = ground(body->position());
    const Vec3 forward = body->forward();
    const Object* muzzle = body->find("Muzzle");
    const Vec2 m = muzzle ? ground(muzzle->position()) : p;

    // Stuck: walking without getting anywhere. Back away turning, then try again.
    if (frame < backOffUntil_) {
        const float side = (backOffs_ % 2) ? 0.015f : -0.015f;
        h.stick = knobAt({side, -0.035f});
        return h;
    }
    // Someone in the line of fire: step across the street for another line.
    if (frame < sidestepUntil_) {
        if (glm::length(sidestepTo_ - p) > 0.7f) {
            StickAim walk;
            walk.degreesPerUnit = kShootingStickDegrees;
            h.stick = knobAt(walk.deflectionFor(StickAim::turnTowards(forward, p, sidestepTo_) * kTurnGain));
            return h;
        }
        sidestepUntil_ = 0;
    }
    if (fingers_[0].down) {
        if (lastCheck_ == 0) {
            lastCheck_ = frame;
            lastPlace_ = p;
        } else if (frame - lastCheck_ >= kStuckFrames) {
            if (glm::length(p - lastPlace_) < kStuckDistance) {
                // Backed into something: walk in for a while. Walked into something: back off.
                if (!closingIn_) {
                    noBackingUntil_ = frame + kNoBackingFrames;
                } else {
                    backOffUntil_ = frame + kBackOffFrames;
                    ++backOffs_;
                }
            }
            lastCheck_ = frame;
            lastPlace_ = p;
        }
    } else {
        lastCheck_ = 0;
    }

    // The enemies that count for the level: alive, active, with their health bar above 0.
    std::vector<Target> targets;
    std::vector<Vec3> blockers;  // what a shell would burst on before the target: (x, z, reach)
    for (Object* o : w.allObjects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        if (const auto blocker = blockerAt(*o)) {
            blockers.push_back(*blocker);
            continue;
        }
        const Image* bar = nullptr;
        if (const auto* e = o->get<game::EnemyPuch>(); e && e->enabled()) bar = e->EnemyHealth.get();
        if (const auto* e = o->get<game::BasicAI2>(); e && e->enabled()) bar = e->EnemyHealth.get();
        const Vec2 at = ground(o->position());
        const bool inSight =
            glm::length(at - p) < kRange && grid_.clearLine(m, at, kSightMargin, kSightReach);
        // A burner counts for nothing, but it shoots: brought down when it stands near in sight.
        if (const auto* e = o->get<game::EnmyLife>(); e && e->enabled() && e->healthh > 0.0f) {
            if (inSight && glm::length(at - p) < kThreatRange)
                targets.push_back({o->id(), at, StreetGrid::length(p, grid_.route(p, at)), true});
            continue;
        }
        if (!bar || bar->fillAmount() <= 0.0f) continue;
        targets.push_back({o->id(), at, StreetGrid::length(p, grid_.route(p, at)), inSight});
    }
    if (targets.empty()) return h;
    // The target in sight first, the one already aimed at before another, then the nearest.
    const auto best = std::min_element(targets.begin(), targets.end(), [&](const Target& a, const Target& b) {
        if (a.inSight != b.inSight) return a.inSight;
        if ((a.id == lastTarget_) != (b.id == lastTarget_)) return a.id == lastTarget_;
        return a.routeLength < b.routeLength;
    });
    const Target& t = *best;
    // Aim where the target will be when the shell gets there.
    Vec2 lead = t.at;
    if (t.id == lastTarget_) {
        const float dt = w.clock().deltaTime();
        if (dt > 0.0f) lead += (t.at - lastTargetAt_) / dt * (glm::length(t.at - m) / kShellSpeed);
    }
    lastTarget_ = t.id;
    lastTargetAt_ = t.at;

    StickAim aim;
    aim.degreesPerUnit = kShootingStickDegrees;
    if (t.inSight) {
        lastSeen_ = t.id;
        lastSeenAt_ = frame;
        const float e = StickAim::turnTowards(forward, m, lead);
        const float dist = glm::length(lead - m);
        const float lateral = std::abs(dist * std::sin(glm::radians(e)));
        const bool ahead = std::abs(e) < 60.0f;
        // Fire only with nobody in the line: a shell bursts on the first body it meets (and one
        // that meets the getaway car counts against it).
        bool clear = true;
        for (const Vec3 b : blockers)
            if (distanceToSegment(Vec2(b.x, b.y), m, lead) < b.z + kShellReach) clear = false;
        blockedFor_ = clear ? 0 : blockedFor_ + 1;
        if (blockedFor_ > kBlockedFrames) {
            // Across the line of fire, to the side of the street with more room.
            blockedFor_ = 0;
            const Vec2 toTarget = glm::normalize(lead - m);
            Vec2 side(-toTarget.y, toTarget.x);
            const Vec2 centre = grid_.nearestStreetPoint(p);
            if (glm::dot(centre - p, side) < 0.0f || glm::length(centre - p) < 0.5f) side = -side;
            if (glm::length(centre - p) < 0.5f && (sidesteps_++ % 2)) side = -side;
            sidestepTo_ = p + side * kSidestep;
            sidestepUntil_ = frame + 120;
        }
        aim.speed = 1.0f;
        // Walk in to the stand-off distance, then back away from it while the aim is corrected,
        // and in again: the finger stays on the stick, firing whenever the line meets the target.
        if (dist > kStandOff + kBackOff || frame < noBackingUntil_)
            closingIn_ = true;
        else if (dist < kStandOff)
            closingIn_ = false;
        h.fire = ahead && lateral < kOnTarget && clear;
        if (closingIn_ || std::abs(e) > kSharpTurn)
            h.stick = knobAt(aim.deflectionFor(e * kTurnGain));
        else
            h.stick = knobAt(aim.backwardDeflectionFor(e * kTurnGain));
        return h;
    }
    closingIn_ = true;
    // Out of sight but near (a patrol that stepped off the street): wait a while for it to come
    // back into line rather than walk into its guns.
    if (t.id == lastSeen_ && frame - lastSeenAt_ < kWaitFrames && !grid_.onStreet(t.at) &&
        glm::length(t.at - p) < kStandOff + 4.0f)
        return h;
    std::vector<Vec2> route = grid_.route(p, t.at);
    Vec2 next = route.front();
    if (glm::length(next - p) < 1.0f && route.size() > 1) next = route[1];
    const float e = StickAim::turnTowards(forward, p, next);
    aim.speed = 3.0f;
    h.sprint = true;
    h.stick = knobAt(aim.deflectionFor(e * kTurnGain));
    return h;
}

void Autoplay::liftAll(std::vector<Json>& made, long long frame) {
    Json list = Json::array();
    bool any = false;
    for (Finger& f : fingers_) {
        if (!f.down) continue;
        list.push_back({{"id", f.id},
                        {"phase", "ended"},
                        {"x", static_cast<int>(f.at.x)},
                        {"y", static_cast<int>(f.at.y)}});
        f.down = false;
        any = true;
    }
    if (any) {
        emit({{"touches", list}}, made, frame);
        liftedAt_ = frame;
    }
}

void Autoplay::applyHands(const Hands& hands, std::vector<Json>& made, long long frame) {
    World& w = runner_.world();
    struct Want {
        bool down;
        Vec2 at;
    };
    Want want[3] = {{false, {}}, {false, {}}, {false, {}}};
    if (hands.stick) want[0] = {true, *hands.stick};
    if (const Object* s = w.findPath(kSprint); hands.stick && hands.sprint && s && s->activeInHierarchy())
        want[1] = {true, centreOf(*s)};
    if (const Object* f = w.findPath(kFire); hands.fire && f && f->activeInHierarchy())
        want[2] = {true, centreOf(*f)};
    // The shooting stick follows its finger by its place in the touch list: lifting it while other
    // fingers stay, or begin, would hand it the next finger, so every finger lifts with it.
    if (fingers_[0].down && !want[0].down) {
        liftAll(made, frame);
        return;
    }
    // Lifted fingers stay in the touch list for the frame they lift in; a stick lets go of its
    // finger only in the frame after, when the list is empty. New fingers wait for that.
    if (frame <= liftedAt_ + 1) return;
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.down != want[i].down || (want[i].down && glm::length(f.at - want[i].at) > 0.5f)) changed = true;
    }
    if (!changed) return;
    Json list = Json::array();
    for (int i = 0; i < 3; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        const char* phase = nullptr;
        Vec2 at = want[i].at;
        if (want[i].down && !f.down)
            phase = "began";
        else if (want[i].down && glm::length(f.at - at) > 0.5f)
            phase = "moved";
        else if (want[i].down)
            phase = "stationary";
        else if (f.down) {
            phase = "ended";
            at = f.at;
        }
        if (!phase) continue;
        list.push_back(
            {{"id", f.id}, {"phase", phase}, {"x", static_cast<int>(at.x)}, {"y", static_cast<int>(at.y)}});
        f.down = want[i].down;
        f.at = at;
    }
    emit({{"touches", list}}, made, frame);
}

std::string expectPath(const std::string& record) {
    const std::string stem =
        record.size() > 6 && record.ends_with(".jsonl") ? record.substr(0, record.size() - 6) : record;
    return stem + ".expect.json";
}

int runAutoplay(const RunOptions& options) {
    std::string error;
    RunOptions o = options;
    o.headless = true;
    auto runner = Runner::create(o, error);
    if (!runner) {
        std::fprintf(stderr, "morphcity: %s\n", error.c_str());
        return 2;
    }
    std::ofstream record;
    if (!o.record.empty()) {
        record.open(o.record, std::ios::trunc);
        if (!record) {
            std::fprintf(stderr, "morphcity: cannot write the input file %s\n", o.record.c_str());
            return 2;
        }
    }
    Autoplay player(*runner, o.levels);
    // On a phone: the sticks follow fingers.
    std::vector<Json> made;
    long long frame = 1;
    {
        Json phone{{"platform", "android"}, {"frame", 1}};
        if (auto added = runner->script().add(phone); !added) return 2;
        made.push_back(phone);
    }
    for (;; ++frame) {
        const bool more = player.decide(frame, made);
        for (const Json& line : made)
            if (record.is_open()) record << toJsonText(line) << '\n';
        made.clear();
        runner->step(frame, o.dt);
        if (!more || runner->world().quitRequested()) break;
    }
    runner->finish();
    if (record.is_open()) {
        record.close();
        Json results = Json::array();
        for (const LevelResult& r : player.results())
            results.push_back({{"index", r.index},
                               {"won", r.won},
                               {"seconds", std::round(r.seconds * 10.0) / 10.0},
                               {"kills", r.kills}});
        Json expect{{"scene", o.scene}, {"frames", frame}, {"results", results}};
        if (!o.trace.empty() && o.trace != "-") {
            runner.reset();  // flushes the trace
            expect["trace"] = fileDigest(o.trace);
        }
        std::ofstream out(expectPath(o.record), std::ios::trunc);
        out << expect.dump(1) << '\n';
    }
    const auto& results = player.results();
    const bool allWon = !results.empty() && std::all_of(results.begin(), results.end(),
                                                        [](const LevelResult& r) { return r.won; });
    return allWon ? 0 : 1;
}

}  // namespace mc::app
