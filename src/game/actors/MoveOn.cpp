#include "game/actors/MoveOn.h"

#include "platform/core/Clock.h"

#include "platform/draw/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/world/World.h"

namespace mc::game {

namespace {
/// How fast a particle hit lifts the body, world units per second.
constexpr float kLift = 50.0f;
/// The forward push of a particle hit, newtons over one physics step.
constexpr float kPush = 525.0f;
/// The step cube sits this far below the lifted body, world units.
constexpr float kStepBelow = 0.3f;
/// How long the step cube stays, seconds of game clock.
constexpr float kStepLife = 0.5f;
}  // namespace

void MoveOn::describe(ClassBuilder<MoveOn>& c) {
    c.field("pathtofollow", &MoveOn::pathtofollow)
        .field("currentwaypointid", &MoveOn::currentwaypointid)
        .field("speed", &MoveOn::speed)
        .field("rotationspeed", &MoveOn::rotationspeed);
}

void MoveOn::onStart() { rb = object().get<RigidBody>(); }

void MoveOn::onUpdate() {
    Tr& route = need(pathtofollow);
    const Vec3 w = need(route.path_objs, currentwaypointid).position();
    Object& self = object();
    const float dist = glm::distance(w, self.position());
    self.setPosition(moveTowards(self.position(), w, speed * clock().deltaTime()));
    const Vec3 ahead = w - self.position();
    // Standing on the waypoint there is no heading to turn to: keep the one it has.
    if (glm::dot(ahead, ahead) > 0.0f)
        self.setRotation(slerpClamped(self.rotation(), lookRotation(ahead), clock().deltaTime() * rotationspeed));
    if (dist <= reachdistance) ++currentwaypointid;
    if (currentwaypointid >= static_cast<int>(route.path_objs.size())) currentwaypointid = 0;
}

void MoveOn::onParticleHit(Object&) {
    World& w = world();
    Object& cube = w.createObject("Cube");
    cube.add<MeshRenderer>().primitive = Primitive::Box;
    cube.add<BoxCollider>();
    // Its removal is asked for at once, so that a body without a rigid body leaves no cube behind.
    w.destroy(cube, kStepLife);
    Object& self = object();
    self.translate(Vec3(0.0f, kLift * clock().deltaTime(), 0.0f), Space::World);
    cube.get<MeshRenderer>()->setEnabled(false);
    need(rb).addForce(kPush * self.forward(), ForceMode::Force);
    cube.setPosition(self.position() - Vec3(0.0f, kStepBelow, 0.0f));
    cube.setRotation(self.rotation());
}

}  // namespace mc::game
