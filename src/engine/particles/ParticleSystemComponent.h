#pragma once

// ParticleSystemComponent: a particle effect on a scene object, and the subsystem that advances them.

#include <vector>

#include "engine/Component.h"
#include "engine/FieldTable.h"
#include "engine/Subsystem.h"
#include "engine/particles/ParticleEffect.h"

namespace engine {

void Describe(FieldTable<ParticleBurst>& t);
void Describe(FieldTable<ColorKey>& t);
void Describe(FieldTable<SizeKey>& t);
void Describe(FieldTable<ParticleSettings>& t);

// A particle effect on a scene object. It emits from the object's world position and rotation; "with
// children" means the particle systems on the object's descendants.
class ParticleSystemComponent : public Component {
public:
    ParticleSystemComponent();
    ~ParticleSystemComponent() override;

    ParticleSettings settings;  // read by the effect at wake-up and at each Play from rest
    bool playOnAwake = false;

    void Awake() override;
    void OnDisable() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    bool IsPlaying(bool withChildren = true) const;

    const ParticleEffect& Effect() const { return effect_; }
    // Moves the emitter to the transform and advances the simulation.
    void Simulate(float dt);

    static const std::vector<ParticleSystemComponent*>& All();

private:
    template <class F>
    void ForTree(bool withChildren, F&& f) const;
    friend class ParticleSubsystem;
    ParticleEffect effect_;
    bool busy_ = false;  // in the subsystem's list of systems to advance
};

// Advances every awake, active particle system after the components' LateUpdate. A renderer draws
// ParticleSystemComponent::All() (active ones) from their Effect().Particles().
class ParticleSubsystem final : public Subsystem {
public:
    const char* Name() const override { return "particles"; }
    void AfterLateUpdate() override;
};

void RegisterParticleComponents();

}  // namespace engine
