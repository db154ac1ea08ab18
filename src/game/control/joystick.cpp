#include "game/control/joystick.h"

#include "game/control/StickVariant.h"
#include "game/control/joystickmouse.h"
#include "game/frontend/MainmenuScript.h"
#include "game/state/Vocabulary.h"
#include "platform/audio/Audio.h"
#include "platform/world/World.h"
#include "platform/ui/Ui.h"

namespace mc::game {

void joystick::describe(ClassBuilder<joystick>& c) {
    c.field("player", &joystick::player)
        .field("player1", &joystick::player1)
        .field("runingsound", &joystick::runingsound)
        .field("fastruuning", &joystick::fastruuning)
        .field("Unicorn", &joystick::Unicorn)
        .field("isMovingBackWard", &joystick::isMovingBackWard)
        .field("isrunning", &joystick::isrunning)
        .field("abc", &joystick::abc)
        .field("playerSpeed", &joystick::playerSpeed)
        .field("maxJoyDelta", &joystick::maxJoyDelta)
        .field("AnimationClipsIdle", &joystick::AnimationClipsIdle)
        .field("AnimationClipsWalk", &joystick::AnimationClipsWalk)
        .field("animIndex", &joystick::animIndex);
    c.method("run", &joystick::run)
        .method("runup", &joystick::runup)
        .method("JumpButtonClickListener", &joystick::JumpButtonClickListener);
    c.sequence("OnJumpAnimEnd_coRoutine", &joystick::OnJumpAnimEnd_coRoutine);
}

// ---------------------------------------------------------------------------------------------
// Engine moments

void joystick::onStart() {
    joyTrans = &object();
    joystickOrigionalpos = object().localPosition();
    Object& body = need(player, a);
    controller1 = body.get<CharacterMover>();
    controller = body.get<CharacterMover>();
    AnimationClipsIdle = {"idle", "idle", "idle", "idle"};
    AnimationClipsWalk = {"walk", "run", "walk", "Jump"};
}

void joystick::onFixedUpdate() {
    const auto& touches = input().touches();
    // Capture: the first touch in list order that lies on the knob.
    if (!touches.empty() && !isJoyStickTouched) {
        const int on = StickVariant::touchOnKnob(input(), object().get<ScreenElement>());
        if (on >= 0) {
            isJoyStickTouched = true;
            touchToWatch = on;
        }
    } else if (touches.empty() && isJoyStickTouched) {
        // Released only when every finger has left the screen.
        release(true);
        world().log("JoystickTouch");
    }
    if (isJoyStickTouched && !touches.empty()) {
        // The captured index may no longer name a touch once fingers lift: then the stick lets go.
        if (touchToWatch < 0 || touchToWatch >= static_cast<int>(touches.size())) {
            release(true);
            return;
        }
        if (touches.front().position.x < static_cast<float>(input().screenWidth())) {
            keyDrag_.reset();
            need(joyTrans).setLocalPosition(moveJoyStick());
            moveHorseWithRotation();
        } else {
            release(false);
        }
        return;
    }
    steerByKeys();
}

void joystick::steerByKeys() {
    if (isJoyStickTouched) return;
    // The keys and the gamepad stick drag the knob while no finger holds it.
    const std::optional<Vec2> keys = StickVariant::keyPointer(input(), joystickOrigionalpos, maxJoyDelta);
    if (!keys) {
        if (keyDrag_) {
            keyDrag_.reset();
            release(true);
        }
        return;
    }
    keyDrag_ = keys;
    need(joyTrans).setLocalPosition(moveJoyStick());
    moveHorseWithRotation();
}

void joystick::release(bool forgetTouch) {
    isJoyStickTouched = false;
    need(joyTrans).setLocalPosition(joystickOrigionalpos);
    if (forgetTouch) touchToWatch = -1;
    runIdleAnim();
}

void joystick::onUpdate() {
    // A set without either sound (the robot's) would stop at the first of them in every branch;
    // it stops here without throwing a missing reference every frame.
    if (!runingsound && !fastruuning) return;
    if (!isJoyStickTouched || joyR) {
        need(runingsound).setActive(false);
        if (MainmenuScript::MorvikINT == forms::Lion) need(Unicorn).setEnabled(false);
        part<AudioSource>(fastruuning).setEnabled(false);
        return;
    }
    if (!abc) need(runingsound).setActive(true);
    part<AudioSource>(fastruuning).setEnabled(true);
    if (MainmenuScript::MorvikINT == forms::Lion) {
        ClipPlayer& wings = need(Unicorn);
        wings.setEnabled(true);
        wings.setSpeed(clips::wingswalk, 3.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Knob, turning and motion

Vec3 joystick::moveJoyStick() {
    const Vec2 at = keyDrag_ ? *keyDrag_ : input().touches()[static_cast<std::size_t>(touchToWatch)].position;
    const Vec2 p{at.x / static_cast<float>(input().screenWidth()), at.y / static_cast<float>(input().screenHeight())};
    Vec3 v{p.x - joystickOrigionalpos.x, p.y - joystickOrigionalpos.y, 0.0f};
    if (glm::length(v) > maxJoyDelta) v = glm::normalize(v) * maxJoyDelta;
    Vec3 knob = v + joystickOrigionalpos;
    knob.z = joystickOrigionalpos.z;
    joyDelta = Vec3(-(knob.y - joystickOrigionalpos.y), 0.0f, knob.x - joystickOrigionalpos.x);
    distanceSpeed = glm::length(Vec2(knob) - Vec2(joystickOrigionalpos));
    // The height test uses the knob as it was before this update, against the fixed height 0.2.
    isMovingBackWard = need(joyTrans).localPosition().y < 0.2f;

    if (distanceSpeed < 0.03f || isMovingBackWard) {
        speed = -0.5f;
        runWalkAnim(2);
    } else if (distanceSpeed >= 0.04f && !isrunning) {
        speed = 1.0f;
        runWalkAnim(0);
    } else if (isrunning) {
        speed = 3.0f;
        part<ClipPlayer>(player1).setSpeed(clips::run, 1.0f);
        runWalkAnim(1);
        need(fastruuning).setActive(true);
        BlurEffectON = true;
    }
    return knob;
}

void joystick::moveHorseWithRotation() {
    Object& body = need(player, a);
    body.rotate(body.up() * joyDelta.z * 30.0f, Space::Self);
    need(controller).move(body.forward() * clock().deltaTime() * playerSpeed * speed);
}

// ---------------------------------------------------------------------------------------------
// Body clips

void joystick::runIdleAnim() {
    if (joyR) return;
    part<ClipPlayer>(player1).play(need(AnimationClipsIdle, animIndex));
    animIndex = animIndex + 1 > 3 ? 1 : animIndex + 1;
}

void joystick::runWalkAnim(int animIndexX) {
    if (joyR) return;
    ClipPlayer& clips = part<ClipPlayer>(player1);
    if (animIndexX == 1) clips.setSpeed(clips::run, 1.0f);
    clips.play(need(AnimationClipsWalk, animIndexX));
}

// ---------------------------------------------------------------------------------------------
// Sprint and jump

void joystick::run() {
    if (need(fastruuning).activeInHierarchy()) {
        runup();
        return;
    }
    abc = true;
    isrunning = true;
}

void joystick::runup() {
    abc = false;
    need(fastruuning).setActive(false);
    BlurEffectON = false;
    isrunning = false;
}

void joystick::JumpButtonClickListener() {
    speed = 5.0f;
    jumpCentre(Vec3(0.0f, 0.0f, 0.0f));
    ClipPlayer& clips = part<ClipPlayer>(player1);
    clips.stopAll();
    clips.play(clips::Jump);
    startSequence("OnJumpAnimEnd_coRoutine");
}

void joystick::jumpCentre(Vec3 centre) {
    // The body rises over its capsule: the capsule moves down in the body by as much as the body
    // moves up, so it stays on the street (gravity keeps pulling on it, not on the body) while the
    // body is lifted a unit for the jump clip, and both come back together at its end. Raising
    // the capsule in the body instead would let gravity pull the body a unit into the street.
    CharacterMover& mover = need(controller1);
    Object& body = mover.object();
    const float rise = (mover.center.y - centre.y) * body.localScale().y;
    body.translate(kUp * rise, Space::World);
    mover.setCenter(centre);
}

Task joystick::OnJumpAnimEnd_coRoutine() {
    co_await Wait{part<ClipPlayer>(player1).length(clips::Jump)};
    jumpCentre(Vec3(0.0f, 1.0f, 0.0f));
    co_await NextFrame{};
}

}  // namespace mc::game
