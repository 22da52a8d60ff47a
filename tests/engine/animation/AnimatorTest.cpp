/*
 * Checks the Animator on its own, with hand-made clips and a FakePose in place of scene objects. A
 * controller holds named states, an Animator plays them, and each Update advances time and writes
 * the blended result to the bound pose. The expected positions follow from clips that move
 * linearly along x, so a wrong time or blend weight shows up as a wrong number. A pose has to be
 * bound before an Update can write to it.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "engine/animation/FakePose.h"
#include "engine/animation/StateHash.h"

namespace {

using namespace engine;

// A clip that moves "Arm" along x from `from` to `to` over `length` seconds.
std::shared_ptr<const AnimationClip> Slide(const std::string& name, float length, float from, float to,
                                           bool loop) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    AnimationCurve c;
    c.path = "Arm";
    c.property = AnimatedProperty::Position;
    // Two keys spanning the whole clip make x linear in time. Equal from and to values hold the
    // arm still but still animate its position, which differs from having no curve.
    c.keys = {Keyframe{0.0f, {from, 0, 0}}, Keyframe{length, {to, 0, 0}}};
    clip.curves.push_back(c);
    return std::make_shared<const AnimationClip>(clip);
}

// Idle is added first and is the state an Animator starts in. The lengths differ (2 s and 1 s) so
// that a fade measured against the wrong state would end at the wrong time.
std::shared_ptr<AnimatorController> TwoStates() {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Idle", Slide("Idle", 2.0f, 0.0f, 0.0f, true));
    ctl->AddState("Walk", Slide("Walk", 1.0f, 10.0f, 20.0f, true));
    return ctl;
}

TEST(StateHash, IsStableFnv1aReadAsSigned) {
    // Both constants have the top bit set, so as signed values they are negative.
    EXPECT_EQ(StringToHash(""), static_cast<std::int32_t>(0x811C9DC5u));
    EXPECT_EQ(StringToHash("a"), static_cast<std::int32_t>(0xE40C292Cu));
    EXPECT_NE(StringToHash("Base Layer.SettingsReveal"), StringToHash("Base Layer.SettingsHide"));
    AnimatorController ctl;
    // A state may have no clip.
    ctl.AddState("SettingsReveal", nullptr);
    EXPECT_EQ(ctl.FindState(StringToHash("SettingsReveal")), 0);
    // The name was added without a layer, yet the hash of its "Base Layer." form finds it too.
    EXPECT_EQ(ctl.FindState(StringToHash("Base Layer.SettingsReveal")), 0);
    EXPECT_EQ(ctl.FindState(StringToHash("Other")), -1);
}

TEST(Animator, CrossFadeReachesItsStateAfterTheFractionOfTheCurrentLength) {
    FakePose pose({"Arm"});
    Animator anim(TwoStates());
    anim.Bind(&pose);
    ASSERT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Idle"));

    anim.CrossFade("Walk", 0.25f);  // a quarter of Idle's 2 s: 0.5 s
    anim.Update(0.25f);
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(anim.GetNextAnimatorStateInfo().IsName("Walk"));
    // Halfway: Idle holds x=0, Walk is at 10 + 0.25*10 = 12.5, blended half and half.
    EXPECT_NEAR(pose["Arm"].position.x, 6.25f, 1e-4f);

    // 0.45 s of the 0.5 s fade have passed; the next 0.05 s reaches the end, which already counts
    // as finished.
    anim.Update(0.2f);
    EXPECT_TRUE(anim.IsInTransition());
    anim.Update(0.05f);
    EXPECT_FALSE(anim.IsInTransition());
    auto info = anim.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Base Layer.Walk"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);  // Walk played during the whole fade
    // Walk is 0.5 s into its 1 s, so x is 10 + 0.5*10 = 15, with nothing of Idle left.
    EXPECT_NEAR(pose["Arm"].position.x, 15.0f, 1e-4f);
}

TEST(Animator, PlaybackSpeedScalesStatesAndTransitions) {
    FakePose pose({"Arm"});
    Animator anim(TwoStates());
    anim.Bind(&pose);
    anim.speed = 2.0f;
    anim.CrossFade(StringToHash("Walk"), 0.1f);  // 0.2 s of animator time, 0.1 s real
    // At double speed 0.09 s counts as 0.18 s, just short of 0.2 s. The next step brings it to
    // 0.202 s, which is also Walk's normalized time because that clip lasts 1 s.
    anim.Update(0.09f);
    EXPECT_TRUE(anim.IsInTransition());
    anim.Update(0.011f);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo().normalizedTime, 0.202f, 1e-4f);
}

TEST(Animator, LoopingWrapsAndOneShotHolds) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Loop", Slide("Loop", 1.0f, 0.0f, 4.0f, true));
    ctl->AddState("Once", Slide("Once", 1.0f, 0.0f, 4.0f, false));
    FakePose pose({"Arm"});
    Animator anim(ctl);
    anim.Bind(&pose);
    // The pose wraps to 0.25 s, giving x = 4*0.25 = 1, while normalizedTime goes on counting whole
    // loops and reads 1.25.
    anim.Update(1.25f);
    EXPECT_NEAR(pose["Arm"].position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-4f);
    anim.Play("Once");
    // The same 1.25 s on a clip that does not loop stays at the last key, x = 4.
    anim.Update(1.25f);
    EXPECT_NEAR(pose["Arm"].position.x, 4.0f, 1e-4f);
    EXPECT_FALSE(anim.GetCurrentAnimatorStateInfo().loop);
}

TEST(Animator, PlayAndUnknownStates) {
    FakePose pose({"Arm"});
    Animator anim(TwoStates());
    anim.Bind(&pose);
    anim.Play("Walk");
    anim.Update(0.5f);
    anim.Play("Walk");  // already playing: keeps its time
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    // An explicit start time restarts the state even though it is already playing.
    anim.Play("Walk", 0.0f);
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f, 1e-4f);
    // Unknown names are ignored: the current state stays and no fade begins.
    anim.CrossFade("NoSuchState", 0.2f);
    anim.Play("NoSuchState");
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Walk"));
    EXPECT_FALSE(anim.IsInTransition());
}

TEST(Animator, CrossFadeDuringCrossFadeCompletesTheFirst) {
    FakePose pose({"Arm"});
    Animator anim(TwoStates());
    anim.Bind(&pose);
    // Half of Idle's 2 s, so this fade would take 1 s; it is interrupted after 0.1 s.
    anim.CrossFade("Walk", 0.5f);
    anim.Update(0.1f);
    anim.CrossFade("Idle", 0.5f);  // now from Walk (1 s): 0.5 s
    // The second fade makes Walk current at once, and its length is therefore taken from Walk.
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Walk"));
    anim.Update(0.49f);
    EXPECT_TRUE(anim.IsInTransition());
    anim.Update(0.02f);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST(Animator, ChannelsOnlyOneStateAnimatesBlendFromTheRestPose) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Empty", nullptr);  // 1 s, moves nothing
    ctl->AddState("Walk", Slide("Walk", 1.0f, 10.0f, 10.0f, true));
    FakePose pose({"Arm", "Leg"});
    // Set before Bind and the first Update, so that 2 is the rest value the animator finds.
    pose["Arm"].position = {2, 0, 0};
    Animator anim(ctl);
    anim.Bind(&pose);
    anim.Update(0.1f);
    EXPECT_EQ(pose["Arm"].position.x, 2.0f);  // untouched by the empty state
    // The empty state counts as 1 s long, so the fade lasts 1 s and 0.5 s is halfway: (2 + 10) / 2
    // = 6.
    anim.CrossFade("Walk", 1.0f);
    anim.Update(0.5f);
    EXPECT_NEAR(pose["Arm"].position.x, 6.0f, 1e-4f);  // rest 2 to 10
    // A clip curve whose child is missing is skipped, not an error.
    FakePose other({"Leg"});
    anim.Bind(&other);
    // The check is that this survives: FindChild answers -1 for "Arm", and using that as an index
    // would leave the child list.
    anim.Update(0.1f);
}

// Animators share binding tables between rigs that resolve alike; rigs that differ keep their own.
TEST(Animator, RigsThatResolveDifferentlyEachAnimateTheirOwnChildren) {
    auto ctl = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Wave";
    clip->length = 1.0f;
    for (const char* path : {"Arm", "Leg"}) {
        AnimationCurve c;
        c.path = path;
        c.property = AnimatedProperty::Position;
        // Different constants for each child make a write to the wrong one visible.
        const float x = std::string(path) == "Arm" ? 1.0f : 2.0f;
        c.keys = {Keyframe{0.0f, {x, 0, 0}}, Keyframe{1.0f, {x, 0, 0}}};
        clip->curves.push_back(c);
    }
    ctl->AddState("Wave", clip);
    // The swapped rig has Leg at index 0, where the first two have Arm. With their table it would
    // get Arm's 1 on its leg.
    FakePose same1({"Arm", "Leg"}), same2({"Arm", "Leg"}), swapped({"Leg", "Arm"}), armless({"Leg"});
    // The four are copies of one unbound Animator and so share a single controller.
    std::vector<Animator> anims(4, Animator(ctl));
    FakePose* poses[] = {&same1, &same2, &swapped, &armless};
    for (std::size_t i = 0; i < 4; ++i) anims[i].Bind(poses[i]);
    anims[1].Bind(nullptr);  // one of the sharing pair lets go; the other keeps the tables
    for (Animator& a : anims) a.Update(0.25f);
    // The armless rig is checked separately, because looking up a path it lacks is not allowed by
    // FakePose.
    for (FakePose* pose : {&same1, &swapped}) {
        EXPECT_EQ((*pose)["Arm"].position.x, 1.0f);
        EXPECT_EQ((*pose)["Leg"].position.x, 2.0f);
    }
    EXPECT_EQ(same2["Arm"].position.x, 0.0f);  // unbound: untouched
    EXPECT_EQ(armless["Leg"].position.x, 2.0f);
}

}  // namespace
