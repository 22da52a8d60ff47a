/*
 * Checks that animation clips and controllers are read from JSON, that broken input is refused
 * with a message saying where the fault is, and that the shipped controllers can be played. A
 * failed load gives a false result and fills the caller's error string, so the tests look at both.
 * Clips are sampled directly, while the dog controller is driven through an Animator into a
 * FakePose, whose rotations are then read back.
 */
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/FakePose.h"
#include "engine/animation/StateHash.h"

namespace {

using namespace engine;

const std::string kContent = std::string(PAWPATH_SOURCE_DIR) + "/content";

TEST(AnimationClip, ReadsKeysAndSamplesBetweenThem) {
    std::string error;
    auto clip = AnimationClip::FromJson(R"({"name": "Nod", "length": 2, "loop": false, "curves": [
        {"path": "Head", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 2, "v": [90, 0, 0]}]},
        {"path": "", "property": "scale", "keys": [{"t": 1, "v": [2, 2, 2]}]}]})",
                                        "nod.json", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Nod");
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->curves.size(), 2u);
    // Time 1 is midway between the keys at 0 and 2, so the 90 degree turn is half done.
    glm::quat half = clip->curves[0].SampleRotation(1.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
    EXPECT_EQ(clip->curves[1].SampleVector(0.0f), glm::vec3(2));  // held before the only key
    // The single key also holds after its time, even at 5 s, past the clip's length of 2 s.
    EXPECT_EQ(clip->curves[1].SampleVector(5.0f), glm::vec3(2));
}

TEST(AnimationClip, ErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The expected text is the file name followed by the path of the field, with array indices.
    // When key times go backwards (1, then 0) the later key, keys[1], is the one reported.
    const Case cases[] = {
        {R"({"curves": []})", "bad.json: length"},
        {R"({"length": 0, "curves": []})", "bad.json: length"},
        {R"({"length": 1})", "bad.json: curves"},
        {R"({"length": 1, "curves": [{"property": "colour", "keys": [{"t": 0, "v": [0, 0, 0]}]}]})",
         "bad.json: curves[0].property"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": []}]})", "bad.json: curves[0].keys"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}]}]})",
         "bad.json: curves[0].keys[0].v"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [{"t": 1, "v": [1, 1, 1]},
                                                                    {"t": 0, "v": [1, 1, 1]}]}]})",
         "bad.json: curves[0].keys[1].t"},
        {R"({"length": 1, "curves": [)", "bad.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(c.json, "bad.json", error)) << c.json;
        // rfind with position 0 can match only at the start, so this is a prefix test; the wording
        // after the field path is left free.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(AnimationClip::Load(kContent + "/animations/missing.json", error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST(AnimatorController, ShippedControllersLoadAndDrive) {
    std::string error;
    auto dog = AnimatorController::Load(kContent + "/animations/dog.controller.json", kContent, error);
    ASSERT_TRUE(dog) << error;
    // FindState gives an index, or -1 when no state matches, so 0 is a valid hit.
    EXPECT_GE(dog->FindState(StringToHash("Walk")), 0);
    EXPECT_GE(dog->FindState(StringToHash("DogIdle")), 0);
    auto panel =
        AnimatorController::Load(kContent + "/animations/settings_panel.controller.json", kContent, error);
    ASSERT_TRUE(panel) << error;
    for (const char* name : {"Base Layer.SettingsReveal", "Base Layer.Empty", "Base Layer.SettingsHide"})
        EXPECT_GE(panel->FindState(StringToHash(name)), 0) << name;

    // FakePose compares whole path strings, so the nested head has to be listed as "Body/Head".
    FakePose pose(
        {"Body", "Body/Head", "Tail", "LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight"});
    // Moves the controller out of dog, so the state lookups on it have to come first.
    Animator anim(std::make_shared<const AnimatorController>(std::move(*dog)));
    anim.Bind(&pose);
    anim.CrossFade("Walk", 0.1f);
    // 20 steps of 0.02 s make 0.4 s. The fade takes 0.1 of DogIdle's 1.6 s, or 0.16 s, so by the
    // end Walk alone sets the pose.
    for (int i = 0; i < 20; ++i) anim.Update(0.02f);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Walk"));
    EXPECT_NEAR(glm::degrees(glm::angle(pose["LegFrontLeft"].rotation)), 5.0f, 1e-2f);  // 0.4 s: -25 to 25
}

TEST(AnimatorController, BadControllerFiles) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(R"({"states": []})", "c.json", kContent, error));
    // The same error string is used for the calls in this test; exact equality shows that a
    // failure replaces the old text rather than adding to it.
    EXPECT_EQ(error, "c.json: states: expected a non-empty array");
    EXPECT_FALSE(AnimatorController::FromJson(R"({"default": "X", "states": [{"name": "A"}]})", "c.json",
                                              kContent, error));
    EXPECT_EQ(error, "c.json: default: expected the name of one of the states");
    EXPECT_FALSE(AnimatorController::FromJson(
        R"({"states": [{"name": "A", "clip": "animations/none.json"}]})", "c.json", kContent, error));
    // Only the prefix is compared, because the reason the clip could not be loaded follows it.
    EXPECT_EQ(error.rfind("c.json: states[0].clip: ", 0), 0u) << error;
    EXPECT_FALSE(AnimatorController::FromJson("{", "c.json", kContent, error));
}

}  // namespace
