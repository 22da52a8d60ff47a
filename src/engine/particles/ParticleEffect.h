#pragma once

// ParticleEffect: a particle effect's settings, its particles and their deterministic simulation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 0;
};

struct ColorKey {
    float time = 0.0f;  // 0 at birth, 1 at death
    glm::vec4 color{1.0f};
};

struct SizeKey {
    float time = 0.0f;
    float multiplier = 1.0f;
};

struct ParticleSettings {
    float duration = 1.0f;  // seconds of one emission cycle
    bool looping = false;
    float emissionRate = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSpeedRandom = 0.0f;  // speed varies by up to this much either way
    float startSize = 0.2f;
    glm::vec4 startColor{1.0f};
    std::vector<ColorKey> colorOverLife;  // multiplies startColor; empty: constant
    std::vector<SizeKey> sizeOverLife;    // multiplies startSize; empty: constant
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float gravityModifier = 0.0f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // emission axis in the effect's space
    float coneAngle = 25.0f;                // degrees around the axis
    float shapeRadius = 0.0f;               // particles start within this radius of the emitter
    int maxParticles = 200;
    std::uint32_t seed = 1;
};

struct Particle {
    glm::vec3 position{0.0f};  // world space
    glm::vec3 velocity{0.0f};
    float size = 0.0f;
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.0f;
};

// One effect and its owned child effects. The simulation is deterministic for a seed and a sequence of steps.
class ParticleEffect {
public:
    explicit ParticleEffect(ParticleSettings settings = {});

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }

    ParticleEffect& AddChild(ParticleSettings settings);
    const std::vector<std::unique_ptr<ParticleEffect>>& Children() const { return children_; }

    // Where new particles start, in world space; with withChildren the child effects move along.
    void SetEmitterPose(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                        bool withChildren = true);

    // Starts emission from the cycle's start unless it is emitting already; live particles stay.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // True while emitting or while any particle lives.
    bool IsPlaying(bool withChildren = true) const;
    bool IsEmitting() const { return emitting_; }

    // Advances by dt seconds (children too).
    void Update(float dt);

    const std::vector<Particle>& Particles() const { return particles_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

private:
    void Emit(int count);
    float Random01();
    glm::vec4 ColorAt(float life) const;
    float SizeAt(float life) const;

    ParticleSettings settings_;
    std::vector<std::unique_ptr<ParticleEffect>> children_;
    std::vector<Particle> particles_;
    glm::vec3 emitterPosition_{0.0f};
    glm::quat emitterRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t rng_ = 1;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace engine
