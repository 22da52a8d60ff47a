// Steady-state frames allocate nothing: every allocation of this program passes through the counting
// operator new of tests/support.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "support/AllocationCounter.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

// A screen of 50 widgets, a walking animator, a looping effect and a playing looped sound: once warm, frames
// (including a finger dragging over the widgets) allocate nothing.
TEST(MediaSteadyState, FramesAllocateNothingOnceWarm) {
    EngineConfig config = enginetest::TestConfig();
    // The animator's controller path below is relative to this root.
    config.contentRoot = std::string(PAWPATH_SOURCE_DIR) + "/content";
    // Declared before the subsystems, so the engine outlives them when the test's locals are
    // destroyed; this is why they are removed by hand at the end.
    Engine engine(config);
    Input input;
    input.SetScreenSize(540, 960);
    WidgetSubsystem widgets(input);
    InputSubsystem inputFrames(input);
    AnimationSubsystem animation;
    ParticleSubsystem particles;
    AudioSubsystem audio(false);
    RegisterWidgetComponents();
    RegisterAnimationComponents();
    RegisterParticleComponents();
    RegisterAudioComponents();
    // Spelling out the list's type lets the five different pointers convert to the base pointer
    // without casts.
    for (Subsystem* s :
         std::initializer_list<Subsystem*>{&widgets, &inputFrames, &animation, &particles, &audio})
        engine.AddSubsystem(*s);

    GameObject& canvas = GameObject::Create("Canvas", TypeOf<RectTransform>());
    canvas.AddComponent<CanvasComponent>();
    for (int i = 0; i < 50; ++i) {
        GameObject& w = GameObject::Create("Widget", TypeOf<RectTransform>());
        w.GetTransform().SetParent(&canvas.GetTransform(), false);
        auto& rt = static_cast<RectTransform&>(w.GetTransform());
        // A grid of 5 columns and 10 rows; the integer division picks the row. Widget 7 is in
        // column 2, row 1, and lands at (0, -320).
        rt.anchoredPosition = {static_cast<float>(i % 5) * 100 - 200, static_cast<float>(i / 5) * 80 - 400};
        // Odd widgets are texts and even ones are buttons with an image, 25 of each, so both kinds
        // are part of the measured frames.
        if (i % 2) {
            w.AddComponent<TextComponent>().SetText("Level 12");
        } else {
            w.AddComponent<ImageComponent>();
            w.AddComponent<ButtonComponent>();
        }
    }
    GameObject& dog = GameObject::Create("Dog");
    for (const char* name : {"Body", "Tail", "LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight"})
        GameObject::Create(name).GetTransform().SetParent(&dog.GetTransform(), false);
    // The object stays inactive while its components are added, so the controller, the looping
    // flag and the clip are all set before it is switched on.
    dog.SetActive(false);
    dog.AddComponent<AnimatorComponent>().controller = "animations/dog.controller.json";
    auto& fx = dog.AddComponent<ParticleSystemComponent>();
    fx.settings.looping = true;
    auto& voice = dog.AddComponent<AudioSourceComponent>();
    voice.clip = "synth:bark";
    dog.SetActive(true);
    dog.GetComponent<AnimatorComponent>()->CrossFade("Walk", 0.1f);
    fx.Play();
    voice.SetLoop(true);
    voice.Play();

    // Repeats a 30-frame gesture: press at x 100, move 10 pixels a frame, release at x 390 on the
    // last frame. A count that is a multiple of 30 ends with the finger up, so both runs of 120
    // frames make four full gestures from the same starting state.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (i % 30 == 0) input.PressAt({100, 100});
            input.MoveTo({100.0f + static_cast<float>(i % 30) * 10.0f, 100});
            if (i % 30 == 29) input.ReleaseAt({390, 100});
            engine.RunFrame();
        }
    };
    frames(120);  // warm-up: particle storage, widget nodes, pointer slots
    // The counter covers the whole program, so only the difference across the second run matters.
    // Setup and warm-up allocations are already in this baseline, and anything that allocates
    // between the two readings would be counted against the frames.
    const std::size_t before = kel_test::AllocationCount();
    frames(120);
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
    // The check above is an EXPECT, which does not leave the test on failure, so this removal
    // still runs and the engine is left without pointers to the subsystems about to be destroyed.
    for (Subsystem* s :
         std::initializer_list<Subsystem*>{&audio, &particles, &animation, &inputFrames, &widgets})
        engine.RemoveSubsystem(*s);
}

}  // namespace
