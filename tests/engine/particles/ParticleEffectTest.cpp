/*
 * Steps particle effects by hand with chosen time steps and checks counts, lifetimes and curves
 * against simple arithmetic. Play starts emission, Update advances emission and ages particles,
 * and Stop ends emission while living particles run out their time unless a clear is asked for. An
 * effect thus counts as playing longer than it emits. Effects form trees, and calls on the root
 * reach its descendants unless told not to.
 */
#include "engine/particles/ParticleEffect.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// A single burst at time 0 with no steady emission, so all particles share one age and die
// together.
ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.emissionRate = 0.0f;
    s.bursts = {{0.0f, count}};
    s.duration = 0.1f;
    s.startLifetime = lifetime;
    return s;
}

// At 20 per second and 0.3 s of life, about 6 particles are alive once the stream has settled.
ParticleSettings Stream() {
    ParticleSettings s;
    s.looping = true;
    s.emissionRate = 20.0f;
    s.startLifetime = 0.3f;
    return s;
}

TEST(ParticleEffect, IsPlayingFallsAfterTheLastParticleDies) {
    ParticleEffect fx(Burst(5, 0.5f));
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    EXPECT_EQ(fx.ParticleCount(), 5);  // a burst at 0 shows in the frame of the play
    fx.Play();                         // still emitting: no second burst
    EXPECT_EQ(fx.ParticleCount(), 5);
    fx.Update(0.2f);
    EXPECT_FALSE(fx.IsEmitting());  // the 0.1 s cycle is over, no loop
    EXPECT_TRUE(fx.IsPlaying());
    fx.Update(0.2f);
    EXPECT_TRUE(fx.IsPlaying());
    // The age is now 0.2 + 0.2 + 0.11 = 0.51 s, just over the 0.5 s lifetime.
    fx.Update(0.11f);
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(ParticleEffect, StopWithChildrenStopsTheWholeTree) {
    ParticleEffect root(Stream());
    ParticleEffect& child = root.AddChild(Stream());
    ParticleEffect& grandchild = child.AddChild(Stream());
    root.Play();
    EXPECT_TRUE(grandchild.IsEmitting());
    // Updating the root advances the descendants as well; they are never updated directly here.
    root.Update(0.5f);
    EXPECT_GT(grandchild.ParticleCount(), 0);

    root.Stop(/*withChildren=*/false);
    EXPECT_FALSE(root.IsEmitting());
    EXPECT_TRUE(child.IsEmitting());
    // Far longer than the 0.3 s lifetime, so the root's last particles die while the children keep
    // emitting.
    root.Update(1.0f);
    EXPECT_EQ(root.ParticleCount(), 0);
    EXPECT_FALSE(root.IsPlaying(false));
    EXPECT_TRUE(root.IsPlaying(true));  // its children still play

    root.Stop(true);
    EXPECT_FALSE(grandchild.IsEmitting());
    EXPECT_TRUE(root.IsPlaying(true));  // their particles still live
    root.Update(0.31f);
    EXPECT_FALSE(root.IsPlaying(true));

    root.Play();
    root.Update(0.2f);
    // The clear removes living particles at once, so no further update is needed before the check.
    root.Stop(true, /*clear=*/true);
    EXPECT_FALSE(root.IsPlaying(true));
}

TEST(ParticleEffect, SameSeedSameParticles) {
    auto run = [](std::uint32_t seed) {
        ParticleSettings s = Stream();
        s.seed = seed;
        // The random speed and the spawn radius make positions depend on the generator, so
        // different seeds become visible.
        s.startSpeedRandom = 1.0f;
        s.shapeRadius = 0.5f;
        ParticleEffect fx(s);
        fx.Play();
        for (int i = 0; i < 30; ++i) fx.Update(1.0f / 60.0f);
        return fx.Particles();
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_NE(a[0].position, c[0].position);
}

TEST(ParticleEffect, RateGravityColourAndSizeOverLife) {
    ParticleSettings s;
    s.looping = true;
    s.emissionRate = 10.0f;
    s.startLifetime = 10.0f;
    s.startSpeed = 4.0f;
    s.coneAngle = 0.0f;
    s.gravityModifier = 1.0f;
    s.gravity = {0.0f, -10.0f, 0.0f};
    s.startColor = {1.0f, 0.5f, 0.5f, 1.0f};
    // The curve multiplies the start colour: green stays 0.5 * 1, while alpha falls evenly to 0
    // over the 10 s life.
    s.colorOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    s.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 3.0f}};
    ParticleEffect fx(s);
    fx.SetEmitterPose({1.0f, 2.0f, 3.0f});
    fx.Play();
    for (int i = 0; i < 100; ++i) fx.Update(0.01f);
    EXPECT_EQ(fx.ParticleCount(), 10);  // 10 per second for 1 s
    const Particle& first = fx.Particles().front();
    EXPECT_NEAR(first.velocity.y, 4.0f - 10.0f * first.age, 1e-3f);
    EXPECT_NEAR(first.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(first.color.a, 1.0f - first.age / 10.0f, 1e-3f);
    EXPECT_NEAR(first.color.g, 0.5f, 1e-4f);
    // 0.2 is the start size left at its default; at age 1 the curve gives 1.2, so the size is
    // 0.24.
    EXPECT_NEAR(first.size, 0.2f * (1.0f + 2.0f * first.age / 10.0f), 1e-4f);
}

TEST(ParticleEffect, MaxParticlesCapsTheCount) {
    ParticleSettings s = Burst(50, 1.0f);
    s.maxParticles = 8;
    ParticleEffect fx(s);
    fx.Play();
    // The burst asks for 50, but only as many as fit under the cap are made.
    EXPECT_EQ(fx.ParticleCount(), 8);
}

}  // namespace
