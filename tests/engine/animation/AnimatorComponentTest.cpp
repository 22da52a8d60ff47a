/*
 * Runs the animator component inside a real engine on a small dog made of scene objects. The
 * fixture registers the component types, adds the animation subsystem and builds children whose
 * names match the curves of the dog controller. Each test then attaches an animator, steps frames
 * of 0.02 s and reads back state or child transforms. The subsystem must be added before an
 * animator wakes and removed before it is destroyed.
 */
#include "engine/animation/AnimatorComponent.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

// The 0.02 s frame time is what the frame counts in the tests are worked out from; contentRoot is
// the folder the controller paths are relative to.
EngineConfig Config() {
    EngineConfig c = enginetest::TestConfig(0.02f);
    c.contentRoot = std::string(PAWPATH_SOURCE_DIR) + "/content";
    return c;
}

// Member order matters: the engine must exist before dog is created. Members are destroyed in
// reverse, so animation goes before engine, and the destructor has to detach it first.
struct DogRig : ::testing::Test {
    Engine engine{Config()};
    AnimationSubsystem animation;
    GameObject& dog = GameObject::Create("Dog");

    DogRig() {
        RegisterAnimationComponents();
        engine.AddSubsystem(animation);
        for (const char* name :
             {"Body", "Tail", "LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight"})
            GameObject::Create(name).GetTransform().SetParent(&dog.GetTransform(), false);
        // Needs the loop above to have parented Body already; it gives the head the path
        // Body/Head.
        GameObject::Create("Head").GetTransform().SetParent(dog.GetTransform().Find("Body"), false);
    }
    ~DogRig() override { engine.RemoveSubsystem(animation); }
    // Waking happens inside SetActive(true), so the returned animator is already in its default
    // state without a frame having run.
    AnimatorComponent& AddAnimator(const std::string& controller) {
        dog.SetActive(false);  // fields are set before the wake-up, as a scene file does
        auto& a = dog.AddComponent<AnimatorComponent>();
        a.controller = controller;
        dog.SetActive(true);
        return a;
    }
};

TEST_F(DogRig, CrossFadeOnTheSceneObjectsChildren) {
    AnimatorComponent& anim = AddAnimator("animations/dog.controller.json");
    ASSERT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("DogIdle"));
    anim.SetSpeed(1.0f);
    anim.CrossFade("Walk", 0.1f);  // 0.16 s of DogIdle's 1.6 s
    // Seven frames stop short of the 0.16 s fade and nine go past it. The eighth lands on the
    // boundary itself, where rounding could decide, so nothing is checked there.
    for (int i = 0; i < 7; ++i) engine.RunFrame();
    EXPECT_TRUE(anim.IsInTransition());  // 0.14 s
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_FALSE(anim.IsInTransition());  // 0.18 s
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Walk"));
    const glm::quat leg = dog.GetTransform().Find("LegFrontLeft")->GetLocalRotation();
    EXPECT_GT(glm::angle(leg), 0.01f);

    // A clone wakes with the same controller.
    GameObject& copy = Instantiate(dog);
    auto* copied = copy.GetComponent<AnimatorComponent>();
    ASSERT_NE(copied, nullptr);
    // The source is in Walk by now, yet the clone starts in DogIdle: it takes over the controller
    // setting, not the playback position.
    EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo().IsName("DogIdle"));
    copied->Play("Walk");
    engine.RunFrame();
    EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo().IsName("Walk"));
}

TEST_F(DogRig, AChildFreedWhileAnimatingIsLeftAloneAndNeverAliased) {
    AnimatorComponent& anim = AddAnimator("animations/dog.controller.json");
    anim.Play("Walk");
    engine.RunFrame();
    Destroy(dog.GetTransform().Find("LegFrontLeft")->GetGameObject());
    engine.RunFrame();  // freed at the end of this frame
    // New objects may take the freed memory and handle slot; the animator must not write to them.
    std::vector<GameObject*> fresh;
    // They carry the freed child's name but are not parented to the dog, so a write through a
    // stale handle would show up as a rotation other than identity.
    for (int i = 0; i < 8; ++i) fresh.push_back(&GameObject::Create("LegFrontLeft"));
    const glm::quat before = dog.GetTransform().Find("LegBackLeft")->GetLocalRotation();
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    for (GameObject* go : fresh) EXPECT_EQ(go->GetTransform().GetLocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NE(dog.GetTransform().Find("LegBackLeft")->GetLocalRotation(), before) << "the others go on";
}

TEST_F(DogRig, InactiveAnimatorsStandStillAndBadFilesDoNotCrash) {
    AnimatorComponent& anim = AddAnimator("animations/dog.controller.json");
    anim.Play("Walk");
    engine.RunFrame();
    const float t = anim.GetCurrentAnimatorStateInfo().normalizedTime;
    anim.SetEnabled(false);
    engine.RunFrame();
    // Exact equality is right here, since a disabled animator must not advance its time at all.
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo().normalizedTime, t);

    GameObject& other = GameObject::Create("Other");
    other.SetActive(false);
    auto& broken = other.AddComponent<AnimatorComponent>();
    broken.controller = "animations/no_such.controller.json";
    other.SetActive(true);
    // With no controller loaded, the call must be harmless and leave no state, which is reported
    // as hash 0.
    broken.CrossFade("Walk", 0.1f);
    engine.RunFrame();
    EXPECT_EQ(broken.GetCurrentAnimatorStateInfo().shortNameHash, 0);
}

}  // namespace
