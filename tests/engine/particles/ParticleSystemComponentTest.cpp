/*
 * Runs particle effects as components on a parent and child object inside a real engine, whose
 * frames advance them. Play and Stop on the parent's component reach the child's through the
 * object hierarchy unless told not to. The tests cover where particles appear as objects move,
 * what switching off, cloning and destroying do, and that idle systems can be started again.
 * Settings are changed before Play, and results are read after a frame has run.
 */
#include "engine/particles/ParticleSystemComponent.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

struct Effects : ::testing::Test {
    // The frame counts below rest on this step of 0.05: seven frames come to 0.35 and eight to
    // 0.4, both past the 0.3 lifetime. The engine is declared first so that it exists before the
    // objects are created.
    Engine engine{enginetest::TestConfig(0.05f)};
    ParticleSubsystem particles;
    GameObject& walk = GameObject::Create("Walk");
    GameObject& dust = GameObject::Create("Dust");
    ParticleSystemComponent* root = nullptr;
    ParticleSystemComponent* child = nullptr;

    Effects() {
        RegisterParticleComponents();
        engine.AddSubsystem(particles);
        dust.GetTransform().SetParent(&walk.GetTransform(), false);
        ParticleSettings s;
        s.looping = true;
        s.emissionRate = 40.0f;
        s.startLifetime = 0.3f;
        root = &walk.AddComponent<ParticleSystemComponent>();
        root->settings = s;
        child = &dust.AddComponent<ParticleSystemComponent>();
        child->settings = s;
    }
    // Members are destroyed in reverse order, so the subsystem dies before the engine and has to
    // be unplugged first.
    ~Effects() override { engine.RemoveSubsystem(particles); }
};

TEST_F(Effects, PlayAndStopWithChildren) {
    root->Play();
    EXPECT_TRUE(child->IsPlaying(false));
    for (int i = 0; i < 4; ++i) engine.RunFrame();
    EXPECT_GT(child->Effect().ParticleCount(), 0);

    root->Stop(/*withChildren=*/false);
    for (int i = 0; i < 8; ++i) engine.RunFrame();
    EXPECT_FALSE(root->IsPlaying(false));
    EXPECT_TRUE(root->IsPlaying(true));  // the child still plays

    root->Stop();
    EXPECT_TRUE(root->IsPlaying());  // particles still live
    for (int i = 0; i < 7; ++i) engine.RunFrame();
    EXPECT_FALSE(root->IsPlaying());
}

TEST_F(Effects, EmitsWhereTheObjectIsAndClearsWhenSwitchedOff) {
    walk.GetTransform().SetPosition({3, 0, 7});
    // Without speed, particles stay where they were emitted, so their position shows where the
    // emitter was.
    root->settings.startSpeed = 0.0f;
    root->Play(false);
    engine.RunFrame();
    ASSERT_GT(root->Effect().ParticleCount(), 0);
    EXPECT_NEAR(root->Effect().Particles().front().position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(root->Effect().Particles().front().position.z, 7.0f, 1e-4f);
    walk.SetActive(false);
    // Switching the object off clears living particles at once, whereas a plain Stop lets them run
    // out.
    EXPECT_FALSE(root->IsPlaying());
    // A clone copies the settings and plays on its own.
    GameObject& copy = Instantiate(walk);
    // The source was inactive when cloned, so the copy has to be switched on before it can play.
    copy.SetActive(true);
    auto* c = copy.GetComponent<ParticleSystemComponent>();
    EXPECT_EQ(c->settings.emissionRate, 40.0f);
    EXPECT_FALSE(c->IsPlaying());
    c->Play();
    // Playing the copy reaches the copy's own child.
    EXPECT_TRUE(
        copy.GetTransform().GetChild(0).GetGameObject().GetComponent<ParticleSystemComponent>()->IsPlaying());
}

TEST_F(Effects, AnEffectMovedWhileIdleEmitsFromWhereItIsWhenPlayedAgain) {
    root->settings.startSpeed = 0.0f;
    root->Play(false);
    engine.RunFrame();
    root->Stop(false, true);
    // Two different moves while idle: a stale pose from either the first play or the first move
    // would show up as particles in the wrong place.
    for (const glm::vec3& at : {glm::vec3(5, 0, 0), glm::vec3(-2, 0, 4)}) {
        walk.GetTransform().SetPosition(at);
        engine.RunFrame();  // idle: nothing to emit or move
        EXPECT_EQ(root->Effect().ParticleCount(), 0);
    }
    root->Play(false);
    engine.RunFrame();
    ASSERT_GT(root->Effect().ParticleCount(), 0);
    // Checks every particle, not just one, since a burst spread between the old and new place
    // would have only some of them right.
    for (const Particle& p : root->Effect().Particles()) {
        EXPECT_NEAR(p.position.x, -2.0f, 1e-4f);
        EXPECT_NEAR(p.position.z, 4.0f, 1e-4f);
    }
    // While it plays, the emitter follows the object from frame to frame.
    walk.GetTransform().SetPosition({1, 0, 1});
    engine.RunFrame();
    // The newest particle is at the back; older ones keep the place where they were emitted.
    EXPECT_NEAR(root->Effect().Particles().back().position.x, 1.0f, 1e-4f);
}

// Only playing systems are advanced: one that comes to rest drops out, plays again when asked, and one
// destroyed while it plays is never touched again.
TEST_F(Effects, SystemsAtRestDropOutAndComeBackWhenPlayed) {
    root->settings.looping = false;
    root->settings.duration = 0.1f;
    root->Play(false);
    // Emission lasts 0.1 s and the last particle 0.3 s more, about 8 frames, so 20 leave a wide
    // margin.
    for (int i = 0; i < 20; ++i) engine.RunFrame();
    EXPECT_FALSE(root->IsPlaying(false));
    EXPECT_EQ(root->Effect().ParticleCount(), 0);
    root->Play(false);
    engine.RunFrame();
    EXPECT_GT(root->Effect().ParticleCount(), 0);

    child->Play(false);
    engine.RunFrame();
    Destroy(dust);  // still playing
    // These frames would reach the destroyed component if it were still in the list of playing
    // systems.
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_EQ(ParticleSystemComponent::All().size(), 1u);
}

}  // namespace
