/*
 * Drives the building of a service provider from a template object and the delivery of analytics
 * events to its handlers. The fixture assembles a template among the engine's assets, while one
 * test loads it from resource files; the first request for the provider copies it into a running
 * object. During that build, handlers whose execution type does not fit the engine's development
 * flag are switched off and renamed. Events then pass from the service to the handlers still
 * active, and the tests observe them through a log subscription, a static counter and the SDK's
 * event file in a temporary folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "save/SaveEnvironment.h"
#include "services/AnalyticsService.h"
#include "services/CommonKeys.h"
#include "services/EditorAnalyticsHandler.h"
#include "services/RegisterServices.h"
#include "services/ServiceProvider.h"
#include "services/TarvikAnalyticsHandler.h"
#include "services/TarvikSdk.h"
#include "support/EngineTestConfig.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Counts the events it is given; runs in both modes.
struct RecordingHandler : Handler, IAnalyticsHandler {
    // Static because the running handler is a copy of the one added to the template, so one
    // counter serves both. It outlives each test, which is why SetUp resets it.
    static inline int received = 0;
    void SendEvent(ParameterMap&) override { ++received; }
};

// A handler of some other service kind: never an analytics handler.
struct OtherHandler : Handler {};

// Reaches the provider while it wakes, as a service that looks up another one at start-up does.
struct TestService : Service<TestService> {
    ServiceProvider* providerAtWake = nullptr;
    // This call runs while the provider is still being built, so it has to return that same
    // provider and not start another build.
    void Awake() override { providerAtWake = ServiceProvider::Instance(); }
};
// Not part of the template, so it shows what Instance returns when the provider exists but the
// service does not.
struct AbsentService : Service<AbsentService> {};

// Owns the engine and the temporary folder for one test. The prefab pointer is not owned: the
// object belongs to the engine's lifecycle and is valid only while the engine lives.
class ServiceProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pawpath-services-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SaveEnvironment environment;
        environment.dataFolder = folder;
        SaveEnvironment::Set(environment);
        TarvikSdk::Configure({folder / "events.jsonl", folder / "remote.json"});
        RecordingHandler::received = 0;
        subscription = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view text) {
            // Lower levels are dropped because the tests compare the whole list of lines exactly.
            if (level >= engine::LogLevel::Info) logs.emplace_back(text);
        });
    }
    void TearDown() override {
        // Members are destroyed after TearDown in reverse order, logs before engine, so a
        // subscription left in place could write to a destroyed vector if the engine logged while
        // shutting down.
        engine::Log::Unsubscribe(subscription);
        // The installed source captures this fixture and must not outlive it. The test of the
        // default resource loading also needs none to be installed.
        ServiceProvider::SetTemplateSource(nullptr);
        fs::remove_all(folder);
    }

    // The order matters: the engine takes the mode from its config at construction, and
    // BuildTemplate needs both the running lifecycle and the registered components.
    void StartEngine(bool developmentMode) {
        engine::EngineConfig config = enginetest::TestConfig();
        config.developmentMode = developmentMode;
        engine = std::make_unique<engine::Engine>(config);
        RegisterServiceComponents();
        engine::RegisterComponent<RecordingHandler>("RecordingHandler")
            .Field("executionType", &Handler::executionType);
        engine::RegisterComponent<OtherHandler>("OtherHandler")
            .Field("executionType", &Handler::executionType);
        engine::RegisterComponent<TestService>("TestService");
        BuildTemplate();
        ServiceProvider::SetTemplateSource([this](std::string_view name) -> engine::GameObject* {
            // Counts each lookup, so a second build of the provider would show as 2.
            ++templateLoads;
            return name == "ServiceProvider" ? prefab : nullptr;
        });
    }

    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        auto& lifecycle = engine::Lifecycle::Instance();
        engine::GameObject& child = lifecycle.CreateObject(lifecycle.Assets(), name, nullptr);
        child.GetTransform().SetParent(&parent.GetTransform());
        return child;
    }

    template <class H>
    void AddHandler(engine::GameObject& parent, const std::string& name, ExecutionType type) {
        Child(parent, name).AddComponent<H>().executionType = type;
    }

    // The template, kept among the assets (not running), as the resources would hold it.
    void BuildTemplate() {
        auto& lifecycle = engine::Lifecycle::Instance();
        prefab = &lifecycle.CreateObject(lifecycle.Assets(), "ServiceProvider", nullptr);
        prefab->AddComponent<ServiceProvider>();
        // The handlers sit on children of the service's object. Their order here is the order in
        // which GetHandlers returns them.
        engine::GameObject& analytics = Child(*prefab, "Analytics");
        analytics.AddComponent<AnalyticsService>();
        AddHandler<EditorAnalyticsHandler>(analytics, "Editor", ExecutionType::EditorOnly);
        AddHandler<TarvikAnalyticsHandler>(analytics, "Sdk", ExecutionType::RuntimeOnly);
        AddHandler<RecordingHandler>(analytics, "Recorder", ExecutionType::Both);
        AddHandler<OtherHandler>(analytics, "Other", ExecutionType::Both);
        Child(*prefab, "Test").AddComponent<TestService>();
    }

    // The path is relative to the provider's object. Calling this builds the provider if none
    // exists yet, so a working template source has to be in place first.
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = ServiceProvider::Instance()->GetTransform().Find(path);
        return t == nullptr ? nullptr : &t->GetGameObject();
    }

    std::vector<nlohmann::json> SdkLines() const {
        std::vector<nlohmann::json> lines;
        // If the SDK wrote nothing and the file does not exist, the first getline fails and the
        // list is empty. A line that is not valid JSON throws and fails the test.
        std::ifstream in(folder / "events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path folder;
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* prefab = nullptr;
    int templateLoads = 0;
    std::uint64_t subscription = 0;
    std::vector<std::string> logs;
};

const char* const kStartedLine =
    "[EditorAnalyticsHandler] level_started_common Params: event_name_common_key:level_started_common, "
    "level_no_common_key:3, ";

struct ModeCase {
    bool developmentMode;
    // Names of children of Analytics: the handler that has to be off in this mode and the one that
    // has to stay on.
    std::string switchedOff, kept;
};

// Keeps the listed test names short: the default prints the struct's bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << (c.developmentMode ? "development" : "player");
}

class ServiceProviderModeTest : public ServiceProviderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ServiceProviderModeTest, HandlersOfTheOtherModeAreSwitchedOffBeforeServicesStart) {
    const ModeCase c = GetParam();
    StartEngine(c.developmentMode);
    ServiceProvider::LoadServices();
    ASSERT_NE(ServiceProvider::Instance(), nullptr);

    // Switching off also renames the object: in development mode the path looked up is
    // "Analytics/Sdk DISABLED".
    engine::GameObject* off = Find("Analytics/" + c.switchedOff + " DISABLED");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->ActiveSelf());
    ASSERT_NE(Find("Analytics/" + c.kept), nullptr);
    EXPECT_TRUE(Find("Analytics/" + c.kept)->ActiveInHierarchy());
    EXPECT_TRUE(Find("Analytics/Recorder")->ActiveInHierarchy());  // Both stays on in either mode
    EXPECT_EQ(ServiceProvider::Instance()->GetGameObject().GetScene(), &engine->GetLifecycle().Survivors());

    // The template itself is left as it was.
    EXPECT_TRUE(prefab->ActiveSelf());
    // The names without the suffix show that only the copy was renamed.
    EXPECT_NE(prefab->GetTransform().Find("Analytics/Editor"), nullptr);
    EXPECT_NE(prefab->GetTransform().Find("Analytics/Sdk"), nullptr);

    // Drops the lines logged during start-up, so the comparison below covers this one event alone.
    logs.clear();
    AnalyticsService::Instance()->SendEvent(
        ParameterMap::New().Set(CommonKeys::EventName, "level_started_common").Set(CommonKeys::LevelNo, 3));
    EXPECT_EQ(RecordingHandler::received, 1);
    if (c.developmentMode) {
        EXPECT_EQ(logs, std::vector<std::string>{kStartedLine});
        EXPECT_TRUE(SdkLines().empty());
    } else {
        EXPECT_TRUE(logs.empty());
        const auto lines = SdkLines();
        ASSERT_EQ(lines.size(), 1u);
        // The SDK file has its own names: level_started_common is written as level_started, and
        // the level number under "level".
        EXPECT_EQ(lines[0]["event"], "level_started");
        EXPECT_EQ(lines[0]["level"], 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ServiceProviderModeTest,
                         ::testing::Values(ModeCase{true, "Sdk", "Editor"}, ModeCase{false, "Editor", "Sdk"}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return info.param.developmentMode ? std::string("Development")
                                                               : std::string("Player");
                         });

TEST_F(ServiceProviderTest, TwoServiceTypesBuildTheProviderOnce) {
    StartEngine(true);
    // This first request builds the whole provider with all its services; the later ones find it
    // in place.
    TestService* test = TestService::Instance();
    AnalyticsService* analytics = AnalyticsService::Instance();
    ASSERT_NE(test, nullptr);
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(AnalyticsService::Instance(), analytics);
    EXPECT_EQ(templateLoads, 1);
    EXPECT_EQ(test->providerAtWake, ServiceProvider::Instance());
    // With a provider present, an unknown service gives null; with no provider at all, Instance
    // throws, as the missing template test shows.
    EXPECT_EQ(AbsentService::Instance(), nullptr);
    // Only the analytics handlers of the service, active ones, in hierarchy order; OtherHandler is skipped.
    const auto handlers = analytics->GetHandlers<IAnalyticsHandler>();
    // Of the four handlers, Sdk is off in development mode and Other is no analytics handler,
    // which leaves Editor and Recorder.
    ASSERT_EQ(handlers.size(), 2u);
    EXPECT_NE(dynamic_cast<EditorAnalyticsHandler*>(handlers[0]), nullptr);
    EXPECT_NE(dynamic_cast<RecordingHandler*>(handlers[1]), nullptr);
    // The Test object has no handlers beneath it, and asking for a single one throws where a list
    // could be empty.
    EXPECT_THROW(test->GetHandler<IAnalyticsHandler>(), std::out_of_range);
}

// The template is switched off only while it is copied; it is active again afterwards, also one that was
// kept inactive.
TEST_F(ServiceProviderTest, TheTemplateIsActiveAgainAfterTheBuild) {
    StartEngine(true);
    prefab->SetActive(false);
    ASSERT_NE(ServiceProvider::Instance(), nullptr);
    EXPECT_TRUE(prefab->ActiveSelf());
    EXPECT_TRUE(ServiceProvider::Instance()->GetGameObject().ActiveInHierarchy());
    EXPECT_NE(AnalyticsService::Instance(), nullptr);
}

TEST_F(ServiceProviderTest, AMissingTemplateIsLoggedOnEveryAttempt) {
    StartEngine(true);
    // Has to follow StartEngine, which installs a source of its own.
    ServiceProvider::SetTemplateSource([](std::string_view) -> engine::GameObject* { return nullptr; });
    logs.clear();
    EXPECT_EQ(ServiceProvider::Instance(), nullptr);
    EXPECT_THROW(AnalyticsService::Instance(), std::logic_error);
    const std::string line =
        "Please create a service provider prefab under Resources folder Resources/ServiceProvider.prefab";
    // One line comes from the direct request and one from the service's: a failed build is not
    // remembered, so each request tries again.
    EXPECT_EQ(logs, (std::vector<std::string>{line, line}));
}

TEST_F(ServiceProviderTest, EventsWithoutANameAreLoggedWholeAndNotSentToTheSdk) {
    StartEngine(false);
    // This lookup is also what builds the provider in this test.
    engine::GameObject* editor = Find("Analytics/Editor DISABLED");
    ASSERT_NE(editor, nullptr);
    editor->SetActive(true);  // make both handlers see it: the editor one logs, the SDK one ignores it
    auto& editorHandler = *editor->GetComponent<EditorAnalyticsHandler>();
    logs.clear();
    auto& map = ParameterMap::New().Set(CommonKeys::LevelNo, 3);
    // Both handlers are called directly with the same map, so the service and the Recorder play no
    // part.
    editorHandler.SendEvent(map);
    Find("Analytics/Sdk")->GetComponent<TarvikAnalyticsHandler>()->SendEvent(map);
    // With no event name to print, the editor handler puts "SendEvent" in its place.
    EXPECT_EQ(logs,
              std::vector<std::string>{"[EditorAnalyticsHandler] SendEvent Params: level_no_common_key:3, "});
    EXPECT_TRUE(SdkLines().empty());

    // Each level event reaches the SDK as its own call.
    auto* sdk = Find("Analytics/Sdk")->GetComponent<TarvikAnalyticsHandler>();
    // New empties the one shared map, so each event has to be sent before the next is put
    // together, and map above no longer holds its old entry.
    sdk->SendEvent(
        ParameterMap::New().Set(CommonKeys::EventName, "level_completed_common").Set(CommonKeys::LevelNo, 4));
    sdk->SendEvent(
        ParameterMap::New().Set(CommonKeys::EventName, "level_failed_common").Set(CommonKeys::LevelNo, 5));
    sdk->SendEvent(ParameterMap::New().Set(CommonKeys::EventName, "shop_opened").Set(CommonKeys::LevelNo, 6));
    const auto lines = SdkLines();
    // Three events were sent but two lines are expected: shop_opened has a name the SDK handler
    // does not pass on.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_completed");
    EXPECT_EQ(lines[0]["level"], 4);
    EXPECT_EQ(lines[1]["event"], "level_failed");
    EXPECT_EQ(lines[1]["level"], 5);
}

// The template as the build ships it: a resource file, read through the engine's resources.
TEST_F(ServiceProviderTest, TheTemplateComesFromTheResourcesByDefault) {
    engine::EngineConfig config = enginetest::TestConfig();
    // StartEngine is not used here, so no template source is set and prefab stays null; the
    // content root is what leads the engine to the template file.
    config.contentRoot = fs::path(PAWPATH_SOURCE_DIR) / "tests" / "services" / "content";
    engine = std::make_unique<engine::Engine>(config);
    RegisterServiceComponents();

    ASSERT_NE(ServiceProvider::Instance(), nullptr);
    // The object names come from the resource file and differ from those in BuildTemplate. The
    // editor handler is off because this config does not run in development mode.
    engine::GameObject* editor = Find("AnalyticsService/EditorAnalyticsHandler DISABLED");
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->ActiveSelf());
    AnalyticsService::Instance()->SendEvent(
        ParameterMap::New().Set(CommonKeys::EventName, "level_started_common").Set(CommonKeys::LevelNo, 1));
    const auto lines = SdkLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["level"], 1);
}

}  // namespace
}  // namespace kel
