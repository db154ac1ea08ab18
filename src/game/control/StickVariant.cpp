/*
 * Shared stick logic: a finger, the mouse or the keys become one pointer in pixels, the pointer a
 * knob position, and the knob a turn and a move. A derived class calls takeKnob once, then one of
 * the two follow methods each frame. Those call its moveJoyStick, which computes the deflection
 * and speed, before moveHorseWithRotation, which uses them. Knob positions are fractions of the
 * screen.
 */
#include "game/control/StickVariant.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/world/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace mc::game {

namespace {

/// Keys and stick below this much of a full deflection leave the knob alone.
constexpr float kKeyDeadZone = 0.05f;

bool onPhone(const Input& in) {
    return in.platform() == RuntimePlatform::Android || in.platform() == RuntimePlatform::IPhone;
}

}  // namespace

// Must run while the knob is at rest, because its current place becomes the centre for all later
// deflections.
void StickVariant::takeKnob(Object& body) {
    joyTrans = &object();
    joystickOrigionalpos = object().localPosition();
    controller = body.get<CharacterMover>();
}

Vec3 StickVariant::followPointer(float backwardLine) {
    // Pixels become screen fractions: x 480 on a screen 1920 wide is 0.25.
    const Vec2 p{pointer_.x / static_cast<float>(input().screenWidth()),
                 pointer_.y / static_cast<float>(input().screenHeight())};
    Vec3 v{p.x - joystickOrigionalpos.x, p.y - joystickOrigionalpos.y, 0.0f};
    // Limits the knob to a circle. With rest (0.2, 0.2), pointer (0.5, 0.6) and maxJoyDelta 0.1,
    // the offset (0.3, 0.4) shrinks to (0.06, 0.08) and the knob sits at (0.26, 0.28).
    if (glm::length(v) > maxJoyDelta) v = glm::normalize(v) * maxJoyDelta;
    Vec3 knob = v + joystickOrigionalpos;
    knob.z = joystickOrigionalpos.z;
    // The axes are swapped: z carries the sideways part that turns the body, x the negated
    // vertical part.
    joyDelta = Vec3(-(knob.y - joystickOrigionalpos.y), 0.0f, knob.x - joystickOrigionalpos.x);
    distanceSpeed = glm::length(Vec2(knob) - Vec2(joystickOrigionalpos));
    // The line is a fixed viewport height, tested with the knob as it was before this update.
    isMovingBackWard = need(joyTrans).localPosition().y < backwardLine;
    return knob;
}

void StickVariant::turnAndWalk(Object& body, float degrees) {
    body.rotate(body.up() * joyDelta.z * degrees, Space::Self);
    // Moves after the turn, so the step follows the new heading. A negative speed walks backward:
    // playerSpeed 10, speed -0.5 and 0.02 s give -0.1 units.
    need(controller).move(body.forward() * clock().deltaTime() * playerSpeed * speed);
}

void StickVariant::sprintKey(bool& isrunning) {
    // Only the key's edges write the flag, so a sprint started by a button survives while Z is
    // untouched.
    if (input().keyDown("z"))
        isrunning = true;
    else if (input().keyUp("z"))
        isrunning = false;
}

void StickVariant::fingerSpeedRules(bool& isrunning) {
    const float d = distanceSpeed;
    // Tested first, so a small deflection or a low knob beats a sprint and ends it.
    if (d < 0.04f || isMovingBackWard) {
        speed = -0.5f;
        runWalkAnim(0);
        isrunning = false;
    } else if (d <= 0.07f && !isrunning) {
        speed = 1.0f;
    } else if (isrunning) {
        speed = 3.0f;
        runWalkAnim(2);
    }
}

void StickVariant::listSpeedRules(bool isrunning) {
    const float d = distanceSpeed;
    // Needs both conditions. Where no branch matches, such as d = 0.03 with a high knob and no
    // sprint, the previous speed stays.
    if (d < 0.04f && isMovingBackWard && !isrunning) {
        speed = -0.5f;
        runWalkAnim(0);
    } else if (d >= 0.04f && !isMovingBackWard && !isrunning) {
        speed = 1.0f;
        runWalkAnim(1);
    } else if (isrunning && !isMovingBackWard) {
        speed = 3.0f;
        runWalkAnim(2);
    }
}

void StickVariant::restKnob() { need(joyTrans).setLocalPosition(joystickOrigionalpos); }

// Clears the caller's flag before the idle clip and the hook run, so both see the stick as let go.
void StickVariant::release(bool& held, bool fingerEnded) {
    restKnob();
    held = false;
    runIdleAnim();
    onReleased(fingerEnded);
}

void StickVariant::followFingerOrMouse(bool& held) {
    const Input& in = input();
    const ScreenElement* knob = object().get<ScreenElement>();
    const int w = in.screenWidth(), h = in.screenHeight();
    if (onPhone(in)) {
        // Rebuilt every frame from the touches on the knob: a finger that slides off it stops
        // the body without a release.
        held = false;
        for (const Touch& t : in.touches()) {
            // The first touch on the knob wins; later ones in the list are passed over while it is
            // held.
            if (knob && !held && knob->contains(t.position, w, h)) {
                TouchPosition = t.position;
                held = true;
                fingerId = t.fingerId;
            }
            // A finger that slid off keeps its identifier, so its lift is still recognised here
            // and brings the knob to rest.
            if (t.phase == TouchPhase::Ended && t.fingerId == fingerId) {
                fingerId = -1;
                release(held, true);
            }
        }
        pointer_ = TouchPosition;
    } else {
        // A press counts only on the knob, but a button release counts anywhere.
        if (in.mouseButtonDown(0) && knob && knob->contains(in.mousePosition(), w, h))
            held = true;
        else if (in.mouseButtonUp(0))
            release(held, false);
        pointer_ = in.mousePosition();
    }
    if (held) {
        keySteering_ = false;
        if (in.mousePosition().x < static_cast<float>(w)) {
            need(joyTrans).setLocalPosition(moveJoyStick());
            moveHorseWithRotation();
        } else {
            release(held, false);
        }
        return;
    }
    steerByKeys(held);
}

void StickVariant::followTouchInList(bool& held) {
    const auto& touches = input().touches();
    if (!touches.empty() && !held) {
        // Remembers a place in the list, not a finger identifier, so the place is checked again
        // before each use.
        const int on = touchOnKnob(input(), object().get<ScreenElement>());
        if (on >= 0) {
            held = true;
            touchToWatch = on;
        }
    } else if (touches.empty() && held) {
        touchToWatch = -1;
        release(held, true);
    }
    if (held && !touches.empty()) {
        keySteering_ = false;
        // Once fingers lift the captured place may lie past the end of the list: the stick lets go.
        if (touchToWatch < 0 || touchToWatch >= static_cast<int>(touches.size())) {
            touchToWatch = -1;
            release(held, true);
            return;
        }
        if (touches.front().position.x < static_cast<float>(input().screenWidth())) {
            pointer_ = touches[static_cast<std::size_t>(touchToWatch)].position;
            need(joyTrans).setLocalPosition(moveJoyStick());
            moveHorseWithRotation();
        } else {
            release(held, false);
        }
        return;
    }
    // A touch away from the knob does not hold the stick, so the keys still steer then.
    if (!held) steerByKeys(held);
}

int StickVariant::touchOnKnob(const Input& in, const ScreenElement* knob) {
    const auto& touches = in.touches();
    // A missing knob element ends the loop at once and gives -1, the same as no touch on it.
    for (std::size_t i = 0; i < touches.size() && knob; ++i)
        if (knob->contains(touches[i].position, in.screenWidth(), in.screenHeight())) return static_cast<int>(i);
    return -1;
}

std::optional<Vec2> StickVariant::keyPointer(const Input& in, Vec3 rest, float maxJoyDelta) {
    Vec2 dir{in.axis("Horizontal"), in.axis("Vertical")};
    if (glm::length(dir) < kKeyDeadZone) return std::nullopt;
    // A key is a full deflection; a tilted gamepad stick a partial one.
    if (glm::length(dir) > 1.0f) dir = glm::normalize(dir);
    // Builds the pixel position a finger would have, so keys take the same path as touches. Both
    // axes at 1 shorten to (0.707, 0.707); rest (0.2, 0.2) and maxJoyDelta 0.1 give about (520,
    // 292) on 1920 by 1080.
    const Vec2 knob = Vec2(rest) + dir * maxJoyDelta;
    return Vec2(knob.x * static_cast<float>(in.screenWidth()), knob.y * static_cast<float>(in.screenHeight()));
}

void StickVariant::steerByKeys(bool held) {
    const std::optional<Vec2> keys = keyPointer(input(), joystickOrigionalpos, maxJoyDelta);
    if (!keys) {
        // Releases once, on the first frame without keys; later idle frames leave the knob and
        // clips alone.
        if (keySteering_) {
            keySteering_ = false;
            release(held, false);
        }
        return;
    }
    keySteering_ = true;
    pointer_ = *keys;
    need(joyTrans).setLocalPosition(moveJoyStick());
    moveHorseWithRotation();
}

}  // namespace mc::game
