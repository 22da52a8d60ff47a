#include "engine/particles/ParticleSystemComponent.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

namespace {
std::vector<ParticleSystemComponent*>& Live() {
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
    Live().push_back(this);
}

ParticleSystemComponent::~ParticleSystemComponent() {
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<ParticleSystemComponent*>& ParticleSystemComponent::All() {
    return Live();
}

void ParticleSystemComponent::Awake() {
    effect_ = ParticleEffect(settings);
    effect_.SetEmitterPose(GetTransform().GetPosition(), GetTransform().GetRotation());
    if (playOnAwake) Play(false);
}

void ParticleSystemComponent::OnDisable() {
    effect_.Stop(false, true);
}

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
        if (!p.effect_.IsEmitting()) p.effect_.Settings() = p.settings;
        p.effect_.SetEmitterPose(p.GetTransform().GetPosition(), p.GetTransform().GetRotation(), false);
        p.effect_.Play(false);
    });
}

void ParticleSystemComponent::Stop(bool withChildren, bool clear) {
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

void ParticleSystemComponent::Simulate(float dt) {
    effect_.SetEmitterPose(GetTransform().GetPosition(), GetTransform().GetRotation(), false);
    effect_.Update(dt);
}

void ParticleSubsystem::AfterLateUpdate() {
    const float dt = Time::DeltaTime();
    // An effect with nothing to emit or move is skipped before its object and transforms are read: Play
    // places the emitter again, so its pose is not needed until then.
    for (ParticleSystemComponent* p : Live())
        if (p->Effect().IsPlaying(true) && p->HasAwoken() && p->IsActiveAndEnabled() &&
            !p->IsDestroyRequested())
            p->Simulate(dt);
}

void RegisterParticleComponents() {
    RegisterComponent<ParticleSystemComponent>("ParticleSystem")
        .Field("settings", &ParticleSystemComponent::settings)
        .Field("playOnAwake", &ParticleSystemComponent::playOnAwake);
}

}  // namespace engine
