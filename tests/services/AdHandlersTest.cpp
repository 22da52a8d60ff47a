// The advert handlers as the shipped service provider template sets them up: the simulated pop-ups and their
// buttons in development mode, the logging stand-in, the device handler's no-fill answers, the cheat keys.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "devtools/CheatManager.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetComponents.h"
#include "save/SaveEnvironment.h"
#include "services/AdEditorHandler.h"
#include "services/AdEditorLogHandler.h"
#include "services/AdService.h"
#include "services/DeviceAdHandler.h"
#include "services/FakeAdPopup.h"
#include "services/RegisterServices.h"
#include "services/ServiceProvider.h"
#include "services/TarvikSdk.h"
#include "support/EngineTestConfig.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// SetUp prepares only the folder, the save and SDK settings and the log capture. The engine and
// the service exist once a test calls Start, so each test can choose the mode and edit the
// template first; `service` is null until then.
class AdHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters inside this string with the name it created, so
        // `folder` is assigned only after the call.
        std::string pattern = (fs::temp_directory_path() / "pawpath-ads-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SaveEnvironment environment;
        environment.dataFolder = folder;
        SaveEnvironment::Set(environment);
        TarvikSdk::Configure({folder / "events.jsonl", folder / "remote.json"});
        // The query counter is static and outlives a test. Zeroing it makes the tenth query fall
        // at the same place in each test, whatever ran before.
        AdEditorHandler::counter = 0;
        subscription = engine::Log::Subscribe(
            [this](engine::LogLevel, std::string_view text) { logs.emplace_back(text); });
    }
    void TearDown() override {
        // The callback captures this fixture, so it is removed before the engine shuts down and
        // before `logs` goes away.
        engine::Log::Unsubscribe(subscription);
        ServiceProvider::SetTemplateSource(nullptr);
        // These settings are static too. The cheat key test leaves cheats enabled and relies on
        // this to turn them off for the tests that follow.
        CheatManager::enabled = false;
        CheatManager::Init();
        engine.reset();
        fs::remove_all(folder);
    }

    // The engine over the game's content, its widgets and services registered. `adjust` may change the
    // template before the provider is built from it.
    void Start(bool developmentMode, const std::function<void(engine::GameObject&)>& adjust = nullptr) {
        engine::EngineConfig config = enginetest::TestConfig(kFrame);
        config.contentRoot = fs::path(PAWPATH_SOURCE_DIR) / "content";
        config.developmentMode = developmentMode;
        engine = std::make_unique<engine::Engine>(config);
        engine::RegisterWidgetComponents();
        RegisterServiceComponents();
        if (adjust) {
            // The edit is made on the loaded template itself, by reference, so the provider built
            // from it later picks up the change.
            engine::GameObject& shipped = engine::Resources::Load("ServiceProvider");
            adjust(shipped);
        }
        // The first request for the service comes after the component types are registered and the
        // template is adjusted, since it depends on both.
        service = AdService::Instance();
        ASSERT_NE(service, nullptr);
        // These counters follow the service's own events, apart from the callbacks passed to each
        // Show call, so tests can check both ways of reporting a close.
        service->OnInterClosed.Add([this] { ++interClosedEvents; });
        service->OnRewardedClosed.Add([this] { ++rewardedClosedEvents; });
        engine->RunFrame();
    }

    // Advances the engine in whole frames, 1.2 s being 12 of them. Adding 0.5 rounds to the
    // nearest count, so a quotient just under a whole number doesn't lose a frame. The input state
    // is closed after each frame.
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            engine->RunFrame();
            engine::Input::Instance().EndFrame();
        }
    }

    // Gives null for a path that isn't there. Tests use this to see which handler was switched
    // off, because its object then carries DISABLED in its name.
    engine::GameObject* Child(const std::string& path) const {
        engine::Transform* t = ServiceProvider::Instance()->GetTransform().Find(path);
        return t == nullptr ? nullptr : &t->GetGameObject();
    }

    // Tests pick buttons by position: on the interstitial 0 closes and 1 loses the callback; on
    // the rewarded pop-up 0 closes early, 1 counts as watched and 2 loses the callback. An empty
    // reference gives an empty list, so check the size before indexing.
    static std::vector<engine::ButtonComponent*> Buttons(const engine::Ref<engine::GameObject>& popup) {
        std::vector<engine::ButtonComponent*> buttons;
        if (popup) popup->GetComponentsInChildren<engine::ButtonComponent>(buttons);
        return buttons;
    }

    // Needs Start(true) first. In the other mode the object is named "AdEditorHandler DISABLED",
    // so this path finds nothing to dereference.
    AdEditorHandler& Editor() const {
        return *Child("AdService/AdEditorHandler")->GetComponent<AdEditorHandler>();
    }

    // Compares whole lines, so the text must include the bracketed prefix and any trailing space.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }

    static constexpr float kFrame = 0.1f;
    fs::path folder;
    std::unique_ptr<engine::Engine> engine;
    AdService* service = nullptr;
    int interClosedEvents = 0;
    int rewardedClosedEvents = 0;
    std::uint64_t subscription = 0;
    std::vector<std::string> logs;
};

TEST_F(AdHandlersTest, TheInterstitialPopupClosesAfterADelayOrLosesItsCallback) {
    Start(true);
    ASSERT_NE(Child("AdService/DeviceAdHandler DISABLED"), nullptr);
    int closed = 0;
    ASSERT_TRUE(service->ShowInter([&] { ++closed; }));
    AdEditorHandler& editor = Editor();
    ASSERT_TRUE(editor.interAdPopup);
    engine::GameObject& popup = *editor.interAdPopup;
    EXPECT_NE(popup.GetComponent<FakeAdPopup>(), nullptr);
    EXPECT_EQ(popup.GetComponent<engine::CanvasComponent>()->sortingOrder, FakeAdPopup::kSortingOrder);
    // The pop-up belongs to the survivors' scene, not to the scene being played.
    EXPECT_EQ(popup.GetScene(), &engine->GetLifecycle().Survivors());
    auto buttons = Buttons(editor.interAdPopup);
    ASSERT_EQ(buttons.size(), 2u);

    // Close: both buttons go dead at once, the answer comes 0.5 to 1 s later.
    buttons[0]->Click();
    EXPECT_FALSE(buttons[0]->interactable);
    EXPECT_FALSE(buttons[1]->interactable);
    // After 0.4 s the earliest answer, at 0.5 s, is still to come; another 0.8 s makes 1.2 s, past
    // the latest one at 1 s.
    RunSeconds(0.4f);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(editor.interAdPopup);
    RunSeconds(0.8f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(interClosedEvents, 1);
    EXPECT_FALSE(editor.interAdPopup);
    EXPECT_FALSE(service->ShowingInter());

    // Lose the callback: the pop-up goes at once, the advert stays open until the watchdog closes it; with
    // no simulated advert on screen any more, a tap after the grace counts.
    ASSERT_TRUE(service->ShowInter([&] { ++closed; }));
    Buttons(editor.interAdPopup)[1]->Click();
    RunSeconds(0.1f);
    EXPECT_FALSE(editor.interAdPopup);
    EXPECT_TRUE(service->ShowingInter());
    // The grace period has to run out before the tap, since the watchdog takes a tap as a sign
    // that the advert is gone only after it.
    RunSeconds(AdService::kInputGraceSeconds);
    engine::Input::Instance().PressAt({10.0f, 10.0f});
    RunSeconds(0.1f);
    engine::Input::Instance().ReleaseAt({10.0f, 10.0f});
    EXPECT_FALSE(service->ShowingInter());
    // One call from each of the two adverts: the watchdog delivers the callback that the second
    // pop-up lost, and delivers it once.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Count("[AdService] Callback Error Handler called the callback"), 1);
}

// One row per button of the rewarded pop-up. With rewardCalls 0 no answer arrives, so `watched` is
// not checked.
struct RewardedButtonCase {
    int button;
    int rewardCalls;  // how many times the caller is called back
    bool watched;
};

std::string RewardedButtonName(const ::testing::TestParamInfo<RewardedButtonCase>& info) {
    // Indexed by the button number, so the names must stay in the order of the pop-up's buttons.
    // GoogleTest accepts only letters, digits and underscores in them.
    static const char* const names[] = {"CloseEarly", "Watched", "LoseCallback"};
    return names[info.param.button];
}
// Keeps the listed test names short: the default prints the struct's bytes.
void PrintTo(const RewardedButtonCase& c, std::ostream* os) {
    *os << "button " << c.button;
}

class AdRewardedPopupTest : public AdHandlersTest,
                            public ::testing::WithParamInterface<RewardedButtonCase> {};

TEST_P(AdRewardedPopupTest, EachButtonPlaysItsOutcome) {
    const RewardedButtonCase c = GetParam();
    Start(true);
    std::vector<bool> answers;
    ASSERT_TRUE(service->ShowRewarded([&](bool watched) { answers.push_back(watched); }));
    AdEditorHandler& editor = Editor();
    ASSERT_TRUE(editor.rewardAdPopup);
    EXPECT_EQ(editor.rewardAdPopup->GetScene(), &engine->GetLifecycle().Survivors());
    auto buttons = Buttons(editor.rewardAdPopup);
    ASSERT_EQ(buttons.size(), 3u);
    buttons[static_cast<std::size_t>(c.button)]->Click();
    for (auto* button : buttons) EXPECT_FALSE(button->interactable);
    // If this button still worked, it would add an answer of its own and break the count below.
    buttons[0]->Click();  // a dead button does nothing
    RunSeconds(1.2f);
    EXPECT_FALSE(editor.rewardAdPopup);
    // An assertion that stops the test, because answers[0] is read next.
    ASSERT_EQ(static_cast<int>(answers.size()), c.rewardCalls);
    if (c.rewardCalls > 0) {
        EXPECT_EQ(answers[0], c.watched);
    }
    EXPECT_EQ(service->ShowingRewarded(), c.rewardCalls == 0);  // a lost callback leaves it to the watchdog
    EXPECT_EQ(rewardedClosedEvents, c.rewardCalls);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AdRewardedPopupTest,
                         ::testing::Values(RewardedButtonCase{0, 1, false}, RewardedButtonCase{1, 1, true},
                                           RewardedButtonCase{2, 0, false}),
                         RewardedButtonName);

TEST_F(AdHandlersTest, EveryTenthReadinessQueryOfThePopupHandlerIsNotReady) {
    Start(true);
    AdEditorHandler& editor = Editor();
    // Both kinds of query advance the same counter, so alternating them still makes the tenth call
    // the one that fails.
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(i % 2 ? editor.HasInter() : editor.HasRewarded()) << i;
    EXPECT_FALSE(editor.HasRewarded());
    EXPECT_EQ(logs.back(), "[AdEditorHandler] No Rewarded");
    for (int i = 11; i <= 18; ++i) EXPECT_TRUE(editor.HasRewarded()) << i;
    // The service's query is the 19th, its show the 20th: not ready, and the caller is still called back.
    EXPECT_TRUE(service->HasInter());
    int closed = 0;
    // Show asks the handler for readiness once more, which makes it the 20th query. It returns
    // false but calls back anyway, so a caller waiting for the close isn't stuck.
    EXPECT_FALSE(service->ShowInter([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Count("[AdEditorHandler] No Inter"), 1);
    EXPECT_EQ(Count("[AdService] No Inter"), 1);
    EXPECT_FALSE(editor.interAdPopup);
    // Query 21 is ready again: a refusal affects one query only.
    EXPECT_TRUE(editor.HasInter());
}

TEST_F(AdHandlersTest, TheBannerPopupComesAndGoes) {
    Start(true);
    AdEditorHandler& editor = Editor();
    service->ShowBanner();
    ASSERT_TRUE(editor.bannerAdPopup);
    EXPECT_EQ(editor.bannerAdPopup->GetScene(), &engine->GetLifecycle().Survivors());
    // The simulated banner reports a tenth of the screen height.
    EXPECT_FLOAT_EQ(service->GetBannerHeight(), engine::Input::Instance().ScreenHeight() * 0.1f);
    service->HideBanner();
    // The hidden banner is gone after one more frame, so a frame runs before the check.
    RunSeconds(0.1f);
    EXPECT_FALSE(editor.bannerAdPopup);
    EXPECT_EQ(engine::FindObjectOfType<FakeAdPopup>(), nullptr);
}

// A template whose pop-up field is empty is logged by field, and the advert is answered rather than left
// open.
TEST_F(AdHandlersTest, AMissingPopupTemplateIsAnsweredAtOnce) {
    Start(true, [](engine::GameObject& shipped) {
        shipped.GetTransform()
            .Find("AdService/AdEditorHandler")
            ->GetGameObject()
            .GetComponent<AdEditorHandler>()
            ->rewardAdPopupPrefab.Reset();
    });
    std::vector<bool> answers;
    // Show still returns true here, and the answer is false. No frame runs in between, so the
    // answer comes from inside the call.
    EXPECT_TRUE(service->ShowRewarded([&](bool watched) { answers.push_back(watched); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(service->ShowingRewarded());
    EXPECT_EQ(
        Count("[AdEditorHandler] AdEditorHandler: field rewardAdPopupPrefab: expected a pop-up template"), 1);
}

// With the logging stand-in switched in, each advert is over before its Show call returns.
TEST_F(AdHandlersTest, TheLogHandlerAnswersInsideTheCall) {
    Start(true, [](engine::GameObject& shipped) {
        // Switching the active flags in the template decides which handler the service uses once
        // the provider is built.
        shipped.GetTransform().Find("AdService/AdEditorHandler")->GetGameObject().SetActive(false);
        shipped.GetTransform().Find("AdService/AdEditorLogHandler")->GetGameObject().SetActive(true);
    });
    int closed = 0;
    EXPECT_TRUE(service->ShowInter([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(interClosedEvents, 1);
    EXPECT_FALSE(service->ShowingInter());
    // The advert ended inside ShowInter, so no watchdog may remain for it. The argument true asks
    // for the interstitial's handle, false for the rewarded one's.
    EXPECT_EQ(service->WatchdogHandle(true), ComponentRoutines::kNone);
    std::vector<bool> answers;
    EXPECT_TRUE(service->ShowRewarded([&](bool watched) { answers.push_back(watched); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(service->WatchdogHandle(false), ComponentRoutines::kNone);
    service->ShowBanner();
    service->HideBanner();
    EXPECT_EQ(Count("[AdEditorLogHandler] ShowInter Params: "), 1);
    EXPECT_EQ(Count("[AdEditorLogHandler] ShowRewarded Params: "), 1);
    EXPECT_EQ(Count("[AdEditorLogHandler] ShowBanner"), 1);
    EXPECT_EQ(Count("[AdEditorLogHandler] HideBanner"), 1);
    // Waits out the whole rewarded period, so a watchdog left running by mistake would show up in
    // the log count.
    RunSeconds(AdService::kRewardedWaitSeconds);
    EXPECT_EQ(Count("[AdService] Callback Error Handler called the callback"), 0);
}

// Outside development mode no advert network serves this platform: every advert reports no fill.
TEST_F(AdHandlersTest, TheDeviceHandlerReportsNoFill) {
    Start(false);
    ASSERT_NE(Child("AdService/DeviceAdHandler"), nullptr);
    ASSERT_NE(Child("AdService/AdEditorHandler DISABLED"), nullptr);
    EXPECT_FALSE(service->HasInter());
    EXPECT_FALSE(service->HasRewarded());
    int closed = 0;
    // The two kinds differ when there is no fill: the interstitial's callback still runs, while
    // the rewarded one is not called and only the return value tells.
    EXPECT_FALSE(service->ShowInter([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    bool rewarded = false;
    EXPECT_FALSE(service->ShowRewarded([&](bool) { rewarded = true; }));
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(service->ShowingAd());
    EXPECT_EQ(Count("[AdService] No Inter"), 1);
    EXPECT_EQ(Count("[AdService] No Rewarded"), 1);
    service->ShowBanner();
    EXPECT_EQ(Count("[DeviceAdHandler] No Banner"), 1);
    EXPECT_FLOAT_EQ(service->GetBannerHeight(), 0.0f);
    EXPECT_EQ(engine::FindObjectOfType<FakeAdPopup>(), nullptr);

    // Asked to show regardless, it answers at once instead of leaving an advert open.
    auto& device = *Child("AdService/DeviceAdHandler")->GetComponent<DeviceAdHandler>();
    // Calls the handler directly, past the service's readiness check. Here the rewarded callback
    // does run, with false.
    device.ShowInter(ParameterMap::New(), [&] { ++closed; });
    std::vector<bool> answers;
    device.ShowRewarded(ParameterMap::New(), [&](bool watched) { answers.push_back(watched); });
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdHandlersTest, TheCheatKeysShowEachAdvert) {
    CheatManager::Init();
    // Cheats are enabled before Start, so they are already on when the service is created.
    CheatManager::enabled = true;
    Start(true);
    AdEditorHandler& editor = Editor();
    // The key is given in lower case here and in upper case below, so both forms have to reach
    // their cheats.
    EXPECT_EQ(CheatManager::OnKey('i'), 1);
    EXPECT_TRUE(editor.interAdPopup);
    // The interstitial is still open at this point; it doesn't stop the rewarded pop-up from
    // showing.
    EXPECT_EQ(CheatManager::OnKey('R'), 1);
    EXPECT_TRUE(editor.rewardAdPopup);
    EXPECT_EQ(CheatManager::OnKey('B'), 1);
    EXPECT_TRUE(editor.bannerAdPopup);
    EXPECT_EQ(CheatManager::OnKey('H'), 1);
    RunSeconds(0.1f);
    EXPECT_FALSE(editor.bannerAdPopup);

    // Button 1 is the watched outcome, which the cheat's own callback logs as true.
    Buttons(editor.rewardAdPopup)[1]->Click();
    RunSeconds(1.2f);
    EXPECT_EQ(Count("[AdService] Cheat Rewarded closed, watched true"), 1);

    // The service leaves the registry with its object.
    engine.reset();
    EXPECT_TRUE(CheatManager::scannedObjects.empty());
}

}  // namespace
}  // namespace kel
