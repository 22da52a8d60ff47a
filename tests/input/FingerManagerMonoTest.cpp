/*
 * Runs a headless engine on a scripted pointer source and checks that the finger manager fills the
 * shared finger state before ordinary components read it. The fixture installs the source and
 * resets the static state, a test creates the manager and runs frames, and FingerReader logs what
 * a component sees in its own update. State, source and log are static and would otherwise leak
 * from one test into the next, so the fixture resets them.
 */
#include "input/FingerManagerMono.h"

#include <gtest/gtest.h>

#include <vector>

#include "ScriptedFingerSource.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/SceneManager.h"
#include "input/FingerInput.h"
#include "support/EngineTestConfig.h"

namespace {

using kel::Finger;
using kel::FingerInput;

// A component of default order that reads the finger every frame, as a system would.
struct FingerReader : engine::Component {
    // The log is static so that a test can read it without holding the component. It grows by one
    // entry per reader and frame until the fixture clears it.
    static std::vector<Finger>& Seen() {
        static std::vector<Finger> seen;
        return seen;
    }
    // The finger is stored by value, so an entry keeps the state of its own frame when later
    // frames change the shared one.
    void Update() override { Seen().push_back(FingerInput::Default()); }
};

class FingerManagerMonoTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, so the components are registered
    // with a live engine.
    FingerManagerMonoTest() {
        kel::RegisterInputKitComponents();
        engine::RegisterComponent<FingerReader>("FingerReader");
        FingerInput::State() = kel::FingerManagerState();
        FingerInput::SetSource(&source);
        FingerReader::Seen().clear();
    }
    // This body runs before the members are destroyed, so the static pointer to the source is
    // dropped while the source still exists.
    ~FingerManagerMonoTest() override {
        FingerInput::SetSource(nullptr);
        FingerInput::State() = kel::FingerManagerState();
    }

    engine::Engine engine{enginetest::HeadlessConfig(0.1f)};
    kel_test::ScriptedFingerSource source;
};

TEST_F(FingerManagerMonoTest, ReadsThePointersBeforeComponentsOfDefaultOrder) {
    // The reader exists first, so only the execution order puts the manager ahead of it.
    engine::GameObject::Create("reader").AddComponent<FingerReader>();
    kel::FingerManagerMono::InitRuntime();
    kel::FingerManagerMono* manager = FingerInput::data();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().GetName(), "[Kelto] FingerManagerMono");
    EXPECT_EQ(manager->GetGameObject().GetScene(), &engine.GetLifecycle().Survivors());
    // Compared by address: the manager works on the shared state itself, not on a copy.
    EXPECT_EQ(&manager->state, &FingerInput::State());

    kel::FingerManagerMono::InitRuntime();  // once per run
    std::vector<kel::FingerManagerMono*> managers;
    engine::FindObjectsOfType(managers);
    EXPECT_EQ(managers.size(), 1u);

    source.mousePos = {100, 200};
    source.mouseDown = true;
    engine.RunFrame();
    // The source does not clear its flags by itself. Left true, this would report a second press
    // in the next frame.
    source.mouseDown = false;
    source.mousePos = {130, 240};
    engine.RunFrame();
    source.mouseUp = true;
    engine.RunFrame();

    const auto& seen = FingerReader::Seen();
    ASSERT_EQ(seen.size(), 3u);
    // Had the manager run after the reader, the press would show up one frame late, in seen[1].
    EXPECT_TRUE(seen[0].downThisFrame);
    EXPECT_EQ(seen[1].pos, glm::vec2(130, 240));
    EXPECT_FLOAT_EQ(seen[1].duration, 0.1f);  // the engine's frame time
    // The move from (100, 200) to (130, 240) is (30, 40), which is 50 long.
    EXPECT_FLOAT_EQ(seen[1].totalDelta, 50.0f);
    EXPECT_TRUE(seen[2].upThisFrame);
}

TEST_F(FingerManagerMonoTest, CanWaitForTheFirstSceneToLoad) {
    kel::FingerManagerMono::InitRuntimeAfterNextSceneLoad();
    // A frame without a scene load must not create the manager.
    engine.RunFrame();
    EXPECT_EQ(FingerInput::data(), nullptr);
    engine.GetSceneManager().LoadNowFromText(R"({"objects": []})", "empty.json");
    // The load has finished when the call above returns, so the manager is there without another
    // frame.
    ASSERT_NE(FingerInput::data(), nullptr);
    kel::FingerManagerMono* manager = FingerInput::data();
    engine.GetSceneManager().LoadNowFromText(R"({"objects": []})", "second.json");
    EXPECT_EQ(FingerInput::data(), manager) << "survives the next load and is made once";
}

}  // namespace
