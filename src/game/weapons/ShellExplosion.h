#pragma once
// The behaviour of the shell templates: on touching any trigger or collider zone the shell pushes
// the rigid bodies around it away, shows its blast and is removed; an object tagged "Cool" that it
// touches is removed too, with a sound.
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/ParticleSystem.h"

namespace mc::game {

class ShellExplosion : public Behaviour {
public:
    static void describe(ClassBuilder<ShellExplosion>& c);

    /// Bits of the layers whose bodies the blast pushes.
    int m_TankMask = -1;
    /// Blast radius, world units.
    float m_ExplosionRadius = 5.0f;
    /// Blast force at the centre.
    float m_ExplosionForce = 1000.0f;
    /// The blast effect; it outlives the shell by its own duration.
    Ref<ParticleSystem> m_ExplosionParticles;
    /// Played when the shell hits an object tagged "Cool" (kept outside the shell, so that the
    /// sound outlives it).
    Ref<AudioSource> m_ShootingAudio;

    void onTriggerBegin(Collider& other) override;

private:
    void blast();
    void releaseParticles();
};

}  // namespace mc::game
