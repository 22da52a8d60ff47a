/*
 * Checks the order of work inside Engine::RunFrame, the clock it advances and the way a run ends.
 * Hooks subsystems and Rec components write to one shared trace, so their relative order can be
 * compared as a single list. Each frame lasts a set 0.05 s, which makes the step counts and times
 * exact enough to state in advance.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Subsystem.h"
#include "engine/Time.h"

using namespace engine;
using enginetest::Only;
using enginetest::Rec;
using enginetest::Trace;

namespace {

// Notes each hook with the subsystem's name. FixedStep adds a question mark if its dt differs from
// the fixed step, which makes the trace comparison fail.
struct Hooks : Subsystem {
    const char* name;
    int order;
    Hooks(const char* n, int o) : name(n), order(o) {}
    const char* Name() const override { return name; }
    int Order() const override { return order; }
    void Note(const std::string& hook) { Trace().push_back(hook + ":" + name); }
    void BeginFrame() override { Note("BeginFrame"); }
    void FixedStep(float dt) override { Note(dt == Time::FixedDeltaTime() ? "FixedStep" : "FixedStep?"); }
    void AfterUpdate() override { Note("AfterUpdate"); }
    void AfterLateUpdate() override { Note("AfterLateUpdate"); }
    void Render() override { Note("Render"); }
    void EndFrame() override { Note("EndFrame"); }
};

struct FrameLoop : ::testing::Test {
    Engine engine{enginetest::TestConfig(0.05f)};
    FrameLoop() { Trace().clear(); }
};

TEST_F(FrameLoop, HooksAndCallbacksRunInTheDocumentedOrder) {
    // Added in the opposite order to their Order values, so the trace shows sorting and not the
    // order of adding.
    Hooks late("late", 10), early("early", -10);
    engine.AddSubsystem(late);
    engine.AddSubsystem(early);
    GameObject::Create("go").AddComponent<Rec<0, 'C'>>();
    Trace().clear();
    engine.RunFrame();  // 0.05 s: two fixed steps of 0.02 s
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{
                  "BeginFrame:early", "BeginFrame:late", "Start:C", "FixedUpdate:C", "FixedStep:early",
                  "FixedStep:late", "FixedUpdate:C", "FixedStep:early", "FixedStep:late", "Update:C",
                  "AfterUpdate:early", "AfterUpdate:late", "LateUpdate:C", "AfterLateUpdate:early",
                  "AfterLateUpdate:late", "Render:early", "Render:late", "EndFrame:early", "EndFrame:late"}));
    // Both are locals and die before the fixture's engine, so they are taken out first.
    engine.RemoveSubsystem(early);
    engine.RemoveSubsystem(late);
}

TEST_F(FrameLoop, ASubsystemThatDiesFirstLeavesTheLoop) {
    {
        Hooks brief("brief", 0);
        engine.AddSubsystem(brief);
    }
    Trace().clear();
    // The subsystem's storage is gone by now; the frame must not call into it.
    engine.RunFrame();
    EXPECT_TRUE(Only("BeginFrame").empty());
}

TEST_F(FrameLoop, DeterministicTimeAndFixedStepsPerFrame) {
    std::vector<int> steps;
    for (int i = 0; i < 4; ++i) {
        engine.RunFrame();
        steps.push_back(Time::FixedStepsThisFrame());
    }
    // 0.05, 0.10, 0.15, 0.20 s of frames against a 0.02 s step: 2, 3, 2, 3 steps (10 in 0.2 s).
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 2, 3}));
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_NEAR(Time::GameTime(), 0.2, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.2, 1e-6);
    EXPECT_NEAR(Time::FixedTime(), 0.2, 1e-6);

    Time::SetTimeScale(0.0f);
    // At scale 0 game time stands still and no fixed step is due, while unscaled time goes on from
    // 0.20 to 0.25 s.
    engine.RunFrame();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.05f);
    EXPECT_EQ(Time::FixedStepsThisFrame(), 0);
    EXPECT_NEAR(Time::GameTime(), 0.2, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 0.25, 1e-6);
    Time::SetTimeScale(2.0f);
    // The 0.05 s frame counts double: 0.1 s of game time holds five steps of 0.02 s.
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    EXPECT_EQ(Time::FixedStepsThisFrame(), 5);
    EXPECT_THROW(Time::SetTimeScale(-1.0f), std::invalid_argument);
    EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), std::invalid_argument);
}

struct FixedProbe : Component {
    static inline std::vector<float> seen;
    void FixedUpdate() override { seen.push_back(Time::DeltaTime()); }
    void Update() override { seen.push_back(Time::DeltaTime()); }
};

TEST_F(FrameLoop, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
    GameObject::Create("p").AddComponent<FixedProbe>();
    FixedProbe::seen.clear();
    engine.RunFrame();
    // The two fixed steps each see 0.02, then Update sees the whole frame's 0.05.
    EXPECT_EQ(FixedProbe::seen, (std::vector<float>{0.02f, 0.02f, 0.05f}));
}

TEST_F(FrameLoop, ApplicationNotificationsReachComponentsThenHandlers) {
    GameObject::Create("a").AddComponent<Rec<5, 'A'>>();
    GameObject::Create("b").AddComponent<Rec<-5, 'B'>>();
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Rec<0, 'O'>>();
    off.SetActive(false);
    std::vector<std::string> handlers;
    engine.FocusChanged().Add([&](bool f) { handlers.push_back(f ? "focus" : "blur"); });
    engine.Quitting().Add([&] { handlers.push_back("quit"); });
    Trace().clear();
    // B at order -5 hears of it before A at 5, and the inactive O not at all.
    engine.NotifyFocus(false);
    engine.NotifyPause(true);
    engine.NotifyQuit();
    // The second call must add nothing: quitting is announced once.
    engine.NotifyQuit();
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Focus0:B", "Focus0:A", "Pause1:B", "Pause1:A", "Quit:B", "Quit:A"}));
    EXPECT_EQ(handlers, (std::vector<std::string>{"blur", "quit"}));
    EXPECT_FALSE(engine.HasFocus());
}

TEST_F(FrameLoop, RunStopsOnQuitRequest) {
    struct Quitter : Component {
        void Update() override {
            if (Time::FrameCount() == 3) Engine::Instance().RequestQuit();
        }
    };
    GameObject::Create("q").AddComponent<Quitter>();
    // Returns the number of frames run. The request made during frame 3 ends the run well short of
    // the limit of 10.
    EXPECT_EQ(engine.Run(10), 3);
    // The fixture's engine is still alive, so a second one is refused.
    EXPECT_THROW(Engine(EngineConfig{}), std::logic_error) << "one engine at a time";
}

}  // namespace
