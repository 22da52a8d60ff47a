/*
 * Simulates one effect's particles on the CPU from its settings and a private random sequence.
 * Play starts a cycle, Update ages and moves the living particles and then works out how many are
 * due, and Emit creates them at the current emitter pose. Stopping emission leaves the living to
 * finish unless they are cleared. Child effects are owned and receive the same calls recursively
 * when asked, while Update always reaches them.
 */
#include "engine/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

ParticleEffect::ParticleEffect(ParticleSettings settings) : settings_(std::move(settings)) {
    // Xorshift never leaves the state 0, so a seed of 0 is replaced by 1.
    rng_ = settings_.seed ? settings_.seed : 1u;
    particles_.reserve(static_cast<std::size_t>(std::max(0, settings_.maxParticles)));
}

ParticleEffect& ParticleEffect::AddChild(ParticleSettings settings) {
    // Children are held by pointer, so the returned reference stays valid when later additions
    // make the vector grow.
    children_.push_back(std::make_unique<ParticleEffect>(std::move(settings)));
    children_.back()->SetEmitterPose(emitterPosition_, emitterRotation_);
    return *children_.back();
}

void ParticleEffect::SetEmitterPose(const glm::vec3& position, const glm::quat& rotation, bool withChildren) {
    emitterPosition_ = position;
    emitterRotation_ = rotation;
    if (withChildren)
        for (auto& c : children_) c->SetEmitterPose(position, rotation, true);
}

void ParticleEffect::Play(bool withChildren) {
    // Playing an effect that still emits changes nothing; one that stopped starts a new cycle.
    if (!emitting_) {
        // The sequence restarts only when nothing is alive, so a replay from rest with the same
        // settings and steps repeats exactly. With particles still alive it carries on.
        if (particles_.empty()) rng_ = settings_.seed ? settings_.seed : 1u;
        // Settings can be changed between cycles, so the capacity from the constructor may be too
        // small.
        particles_.reserve(static_cast<std::size_t>(std::max(0, settings_.maxParticles)));
        emitting_ = true;
        cycleTime_ = 0.0f;
        emitDebt_ = 0.0f;
        // Bursts at time 0 go out at once, so a one-shot effect shows in the frame it is played.
        for (const ParticleBurst& b : settings_.bursts)
            if (b.time <= 0.0f) Emit(b.count);
    }
    if (withChildren)
        for (auto& c : children_) c->Play(true);
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    if (withChildren)
        for (auto& c : children_) c->Stop(true, clear);
}

void ParticleEffect::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (auto& c : children_) c->Clear(true);
}

bool ParticleEffect::IsPlaying(bool withChildren) const {
    // A stopped effect still counts as playing until its last particle dies.
    if (emitting_ || !particles_.empty()) return true;
    if (withChildren)
        for (const auto& c : children_)
            if (c->IsPlaying(true)) return true;
    return false;
}

float ParticleEffect::Random01() {
    // xorshift32: small, fast and the same on every platform
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits divided by 2^24 give a value from 0 up to but excluding 1, and a float holds
    // 24 bits exactly, so nothing rounds up to 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// Each particle takes five random draws, even when the radius or speed variation is 0. Adding or
// reordering draws changes what every seed produces. Particles beyond maxParticles are dropped,
// not saved for later.
void ParticleEffect::Emit(int count) {
    const std::size_t cap = static_cast<std::size_t>(std::max(0, settings_.maxParticles));
    glm::vec3 axis =
        glm::length(settings_.direction) > 0.0f ? glm::normalize(settings_.direction) : glm::vec3(0, 1, 0);
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and could not be normalized. A mostly vertical axis therefore uses x instead of
    // y.
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    glm::vec3 v = glm::cross(axis, u);
    const float maxAngle = glm::radians(std::clamp(settings_.coneAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        // Directions spread uniformly over the cone's cap.
        float cosA = 1.0f - Random01() * (1.0f - std::cos(maxAngle));
        // The clamp keeps rounding from passing a tiny negative number to the square root.
        float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        float phi = Random01() * glm::two_pi<float>();
        glm::vec3 local = axis * cosA + (u * std::cos(phi) + v * std::sin(phi)) * sinA;
        glm::vec3 dir = emitterRotation_ * local;
        // The square root spreads starts evenly over the disc's area; without it they would crowd
        // the center. A draw of 0.25 lands at half the radius.
        float r = settings_.shapeRadius * std::sqrt(Random01());
        float rphi = Random01() * glm::two_pi<float>();
        glm::vec3 offset = emitterRotation_ * ((u * std::cos(rphi) + v * std::sin(rphi)) * r);
        // The draw is mapped to -1 to 1: a speed of 2 with a variation of 0.5 gives 1.5 to 2.5.
        float speed = settings_.startSpeed + settings_.startSpeedRandom * (2.0f * Random01() - 1.0f);
        Particle p;
        p.position = emitterPosition_ + offset;
        p.velocity = dir * speed;
        // A positive minimum keeps the division of age by lifetime in Update valid.
        p.lifetime = std::max(1e-4f, settings_.startLifetime);
        p.startSize = settings_.startSize;
        p.size = p.startSize * SizeAt(0.0f);
        p.color = settings_.startColor * ColorAt(0.0f);
        particles_.push_back(p);
    }
}

// Keys must be in ascending time order, because the first key at or after life ends the search.
// Times outside the keys take the nearest end's color.
glm::vec4 ParticleEffect::ColorAt(float life) const {
    const auto& keys = settings_.colorOverLife;
    if (keys.empty()) return glm::vec4(1.0f);
    if (life <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (life <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float w = span > 0.0f ? (life - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].color + (keys[i].color - keys[i - 1].color) * w;
        }
    }
    return keys.back().color;
}

// Works like ColorAt: with keys (0, 1) and (0.5, 3), a life of 0.25 gives a weight of 0.5 and a
// multiplier of 2.
float ParticleEffect::SizeAt(float life) const {
    const auto& keys = settings_.sizeOverLife;
    if (keys.empty()) return 1.0f;
    if (life <= keys.front().time) return keys.front().multiplier;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (life <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float w = span > 0.0f ? (life - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].multiplier + (keys[i].multiplier - keys[i - 1].multiplier) * w;
        }
    }
    return keys.back().multiplier;
}

void ParticleEffect::Update(float dt) {
    if (dt > 0.0f) {
        // Age and move the living first, so particles born this step start where the emitter is.
        const glm::vec3 accel = settings_.gravity * settings_.gravityModifier;
        // Survivors are moved down over the dead, which keeps their order and needs no second
        // list.
        std::size_t out = 0;
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            Particle p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.velocity += accel * dt;
            // Uses the velocity just updated, so gravity already affects this step's movement.
            p.position += p.velocity * dt;
            float life = p.age / p.lifetime;
            p.size = p.startSize * SizeAt(life);
            // Size and color curves are read from the current settings, so changing them also
            // affects living particles.
            p.color = settings_.startColor * ColorAt(life);
            particles_[out++] = p;
        }
        particles_.resize(out);

        if (emitting_) {
            const float duration = std::max(1e-4f, settings_.duration);
            float remaining = dt;
            // Splits the step at cycle ends. With a duration of 1, a cycle time of 0.9 and a dt of
            // 0.3, a looping effect runs 0.1 to finish the cycle and 0.2 into the next.
            while (remaining > 0.0f && emitting_) {
                float step = std::min(remaining, duration - cycleTime_);
                float from = cycleTime_;
                float to = cycleTime_ + step;
                emitDebt_ += settings_.emissionRate * step;
                // Whole particles are emitted and the fraction is carried over. At 10 per second
                // and steps of 0.016, the debt grows by 0.16; the seventh step reaches 1.12, emits
                // one and keeps 0.12.
                int n = static_cast<int>(emitDebt_);
                emitDebt_ -= static_cast<float>(n);
                // The start is excluded and the end included, so a burst on a step boundary fires
                // once. Bursts at time 0 are left to Play and to the loop restart below.
                for (const ParticleBurst& b : settings_.bursts)
                    if (b.time > from && b.time <= to) n += b.count;
                Emit(n);
                cycleTime_ = to;
                remaining -= step;
                if (cycleTime_ >= duration) {
                    if (settings_.looping) {
                        cycleTime_ = 0.0f;
                        for (const ParticleBurst& b : settings_.bursts)
                            if (b.time <= 0.0f) Emit(b.count);
                    } else {
                        // Ends the loop as well, so the rest of dt emits nothing.
                        emitting_ = false;
                    }
                }
            }
        }
    }
    for (auto& c : children_) c->Update(dt);
}

}  // namespace engine
