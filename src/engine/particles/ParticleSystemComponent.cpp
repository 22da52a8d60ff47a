/*
 * Connects particle effects to game objects: each component owns a ParticleEffect, copies its
 * editable settings into it and keeps its emitter at the object's transform. Play puts a component
 * on a shared busy list, and the subsystem walks that list after the late update, simulating what
 * is active and removing what has come to rest. A component's flag mirrors its place on the list,
 * so the two must change together. Calls with children go through one tree walk that visits each
 * component separately.
 */
#include "engine/particles/ParticleSystemComponent.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/InstanceList.h"
#include "engine/Time.h"

namespace engine {

namespace {
// The systems that may have something to emit or move: a frame walks these, not every idle emitter of
// every dog. Joined by Play, left when the simulation finds the effect at rest.
std::vector<ParticleSystemComponent*>& Busy() {
    static std::vector<ParticleSystemComponent*> v;
    return v;
}
}  // namespace

void Describe(FieldTable<ParticleBurst>& t) {
    t.Add("time", &ParticleBurst::time).Add("count", &ParticleBurst::count);
}
void Describe(FieldTable<ColorKey>& t) {
    t.Add("time", &ColorKey::time).Add("color", &ColorKey::color);
}
void Describe(FieldTable<SizeKey>& t) {
    t.Add("time", &SizeKey::time).Add("multiplier", &SizeKey::multiplier);
}
// Binds every field of ParticleSettings to a name; a field added to the struct must be added here
// too, or the table will not know it.
void Describe(FieldTable<ParticleSettings>& t) {
    t.Add("duration", &ParticleSettings::duration)
        .Add("looping", &ParticleSettings::looping)
        .Add("emissionRate", &ParticleSettings::emissionRate)
        .Add("bursts", &ParticleSettings::bursts)
        .Add("startLifetime", &ParticleSettings::startLifetime)
        .Add("startSpeed", &ParticleSettings::startSpeed)
        .Add("startSpeedRandom", &ParticleSettings::startSpeedRandom)
        .Add("startSize", &ParticleSettings::startSize)
        .Add("startColor", &ParticleSettings::startColor)
        .Add("colorOverLife", &ParticleSettings::colorOverLife)
        .Add("sizeOverLife", &ParticleSettings::sizeOverLife)
        .Add("gravity", &ParticleSettings::gravity)
        .Add("gravityModifier", &ParticleSettings::gravityModifier)
        .Add("direction", &ParticleSettings::direction)
        .Add("coneAngle", &ParticleSettings::coneAngle)
        .Add("shapeRadius", &ParticleSettings::shapeRadius)
        .Add("maxParticles", &ParticleSettings::maxParticles)
        .Add("seed", &ParticleSettings::seed);
}

ParticleSystemComponent::ParticleSystemComponent() {
    InstanceList<ParticleSystemComponent>::Join(this);
}

ParticleSystemComponent::~ParticleSystemComponent() {
    InstanceList<ParticleSystemComponent>::Leave(this);
    // The list holds plain pointers, so a destroyed component must take itself out. The flag
    // spares idle ones the search.
    if (busy_) {
        auto& b = Busy();
        b.erase(std::remove(b.begin(), b.end(), this), b.end());
    }
}

const std::vector<ParticleSystemComponent*>& ParticleSystemComponent::All() {
    return InstanceList<ParticleSystemComponent>::Items();
}

void ParticleSystemComponent::Awake() {
    // Builds a fresh effect from the component's settings, because those may have been filled in
    // after construction.
    effect_ = ParticleEffect(settings);
    effect_.SetEmitterPose(GetTransform().GetPosition(), GetTransform().GetRotation());
    // Plays only itself: every component has its own playOnAwake, and a parent must not start
    // children that have it off.
    if (playOnAwake) Play(false);
}

// Removes the living particles at once and leaves child components alone. The busy entry stays
// until the next AfterLateUpdate finds the effect at rest.
void ParticleSystemComponent::OnDisable() {
    effect_.Stop(false, true);
}

// Calls f on this component alone or on the ones collected from its object's tree. The const_cast
// lets the const IsPlaying share the walk with the calls that modify. f must not start another
// walk with children, since that would refill the list being iterated.
template <class F>
void ParticleSystemComponent::ForTree(bool withChildren, F&& f) const {
    if (!withChildren) {
        f(const_cast<ParticleSystemComponent&>(*this));
        return;
    }
    // Reused between calls: playing and stopping happen often (every tap and hit).
    static thread_local std::vector<ParticleSystemComponent*> tree;
    tree.clear();
    GetGameObject().GetComponentsInChildren<ParticleSystemComponent>(tree, true);
    for (ParticleSystemComponent* p : tree) f(*p);
}

void ParticleSystemComponent::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystemComponent& p) {
        // Settings are copied only when a new cycle is about to start, so edits made during
        // emission wait for the next Play after it ends.
        if (!p.effect_.IsEmitting()) p.effect_.Settings() = p.settings;
        // The pose is set before Play because bursts at time 0 are emitted inside that call.
        p.effect_.SetEmitterPose(p.GetTransform().GetPosition(), p.GetTransform().GetRotation(), false);
        p.effect_.Play(false);
        // The flag keeps a component on the list at most once, however often it is played.
        if (!p.busy_) {
            p.busy_ = true;
            Busy().push_back(&p);
        }
    });
}

void ParticleSystemComponent::Stop(bool withChildren, bool clear) {
    // The component stays busy, because particles that were not cleared still have to be moved
    // until they die.
    ForTree(withChildren, [clear](ParticleSystemComponent& p) { p.effect_.Stop(false, clear); });
}

void ParticleSystemComponent::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystemComponent& p) { p.effect_.Clear(false); });
}

bool ParticleSystemComponent::IsPlaying(bool withChildren) const {
    bool playing = false;
    ForTree(withChildren,
            [&playing](ParticleSystemComponent& p) { playing = playing || p.effect_.IsPlaying(false); });
    return playing;
}

// The pose comes first so that this step's new particles start where the object is now; those
// already alive are in world space and do not follow it.
void ParticleSystemComponent::Simulate(float dt) {
    effect_.SetEmitterPose(GetTransform().GetPosition(), GetTransform().GetRotation(), false);
    effect_.Update(dt);
}

// Running after the late update lets emitters use the transforms that the frame's updates have
// set.
void ParticleSubsystem::AfterLateUpdate() {
    const float dt = Time::DeltaTime();
    // An effect with nothing to emit or move is skipped before its object and transforms are read: Play
    // places the emitter again, so its pose is not needed until then.
    std::vector<ParticleSystemComponent*>& busy = Busy();
    // The index advances only when the entry stays; after an erase the next component has moved
    // into the same place.
    for (std::size_t i = 0; i < busy.size();) {
        ParticleSystemComponent* p = busy[i];
        if (!p->Effect().IsPlaying(true)) {
            // At rest: out of the list, in order, so the systems still run in the order they started.
            p->busy_ = false;
            busy.erase(busy.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A component that is busy but not active keeps its place and its particles without aging,
        // and continues when it becomes active again.
        if (p->HasAwoken() && p->IsActiveAndEnabled() && !p->IsDestroyRequested()) p->Simulate(dt);
        ++i;
    }
}

// Must run before anything looks the component up by the name "ParticleSystem"; only the two
// fields named here are registered with it.
void RegisterParticleComponents() {
    RegisterComponent<ParticleSystemComponent>("ParticleSystem")
        .Field("settings", &ParticleSystemComponent::settings)
        .Field("playOnAwake", &ParticleSystemComponent::playOnAwake);
}

}  // namespace engine
