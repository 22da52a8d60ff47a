// The game's sender of level events over a service provider whose first analytics handler fails.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "game/level/LevelAnalytics.h"
#include "services/AnalyticsService.h"
#include "services/CommonKeys.h"
#include "services/Handler.h"
#include "services/IAnalyticsHandler.h"
#include "services/RegisterServices.h"
#include "services/ServiceProvider.h"
#include "support/EngineTestConfig.h"

namespace {

// Fails the next `failures` events it is given.
struct FailingHandler : kel::Handler, kel::IAnalyticsHandler {
    // Static, so a test can set it without holding the handler object.
    static inline int failures = 0;
    void SendEvent(kel::ParameterMap&) override {
        if (failures > 0) {
            // Counted down before the throw, so a value of 1 fails exactly one event.
            --failures;
            throw std::logic_error("sdk not ready");
        }
    }
};

// The levels of the events that reach it.
struct LevelRecorder : kel::Handler, kel::IAnalyticsHandler {
    // Shared by all tests in the process, so the fixture empties it before each one.
    static inline std::vector<int> levels;
    void SendEvent(kel::ParameterMap& map) override { levels.push_back(map.Get(kel::CommonKeys::LevelNo)); }
};

// Builds a service provider template with one analytics service and two handlers, and collects
// what the log reports from warnings up.
class LevelAnalyticsTest : public ::testing::Test {
protected:
    LevelAnalyticsTest() {
        // The component types are registered before any object is built from them.
        kel::RegisterServiceComponents();
        engine::RegisterComponent<FailingHandler>("FailingHandler")
            .Field("executionType", &kel::Handler::executionType);
        engine::RegisterComponent<LevelRecorder>("LevelRecorder")
            .Field("executionType", &kel::Handler::executionType);
        engine::Lifecycle& lifecycle = engine.GetLifecycle();
        prefab = &lifecycle.CreateObject(lifecycle.Assets(), "ServiceProvider", nullptr);
        prefab->AddComponent<kel::ServiceProvider>();
        engine::GameObject& analytics = Child(*prefab, "Analytics");
        analytics.AddComponent<kel::AnalyticsService>();
        // The failing handler is added ahead of the recorder; the test relies on this order, since
        // an event the first one throws on must not reach the second.
        Child(analytics, "Failing").AddComponent<FailingHandler>().executionType = kel::ExecutionType::Both;
        Child(analytics, "Recorder").AddComponent<LevelRecorder>().executionType = kel::ExecutionType::Both;
        // The lambda holds this fixture, so the destructor has to clear it; any name but
        // "ServiceProvider" finds nothing.
        kel::ServiceProvider::SetTemplateSource([this](std::string_view name) -> engine::GameObject* {
            return name == "ServiceProvider" ? prefab : nullptr;
        });
        FailingHandler::failures = 0;
        LevelRecorder::levels.clear();
        subscription = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warning) problems.emplace_back(text);
        });
    }
    ~LevelAnalyticsTest() override {
        // Members are destroyed in reverse order, the problems list before the engine, so a
        // warning logged during engine shutdown would otherwise be written to a dead list.
        engine::Log::Unsubscribe(subscription);
        kel::ServiceProvider::SetTemplateSource(nullptr);
    }

    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::Lifecycle& lifecycle = engine.GetLifecycle();
        engine::GameObject& child = lifecycle.CreateObject(lifecycle.Assets(), name, nullptr);
        child.GetTransform().SetParent(&parent.GetTransform());
        return child;
    }

    // Declared first, so it outlives the other members, and the constructor body can already use
    // it.
    engine::Engine engine{enginetest::TestConfig()};
    engine::GameObject* prefab = nullptr;
    std::uint64_t subscription = 0;
    std::vector<std::string> problems;
};

// The failure ends that one send (the handler after the failing one does not get it) and is logged where the
// game sent it; the events after it are sent as usual.
TEST_F(LevelAnalyticsTest, AFailingHandlerCostsOneEventNotTheRestOfTheRun) {
    FailingHandler::failures = 1;
    game::LevelAnalytics::Send("level_started_common", 4);
    EXPECT_TRUE(LevelRecorder::levels.empty());
    // Comparing the whole list also proves that the failure is logged only once.
    EXPECT_EQ(problems, std::vector<std::string>{
                            "[LevelAnalytics] level_started_common of level 4 not sent: sdk not ready"});

    problems.clear();
    game::LevelAnalytics::Send("level_completed_common", 4);
    game::LevelAnalytics::Send("level_started_common", 5);
    // The 4 comes from the completed event. If the lost started event were sent again later, the
    // list would be longer.
    EXPECT_EQ(LevelRecorder::levels, (std::vector<int>{4, 5}));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
