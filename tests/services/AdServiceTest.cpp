// The advert service over a scripted handler: flags, events and callbacks in order for each outcome, the
// watchdog for lost callbacks, late and repeated callbacks, the banner.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "services/AdService.h"
#include "services/FakeAdPopup.h"
#include "services/RegisterServices.h"
#include "services/ServiceProvider.h"
#include "support/EngineTestConfig.h"

namespace kel {
namespace {

std::vector<std::string> trace;

// Answers only when the test says so; keeps every callback it was given.
struct ScriptedAdHandler : Handler, IAdHandler {
    bool hasInter = true;
    bool hasRewarded = true;
    int hasInterQueries = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    std::vector<InterClosedCallback> interCallbacks;
    std::vector<RewardedCallback> rewardedCallbacks;

    void ShowInter(ParameterMap& map, InterClosedCallback callback) override {
        trace.push_back("handler.ShowInter " + map.ToString());
        interCallbacks.push_back(std::move(callback));
    }
    void ShowRewarded(ParameterMap& map, RewardedCallback callback) override {
        trace.push_back("handler.ShowRewarded " + map.ToString());
        rewardedCallbacks.push_back(std::move(callback));
    }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    bool HasRewarded() override { return hasRewarded; }
    bool HasInter() override {
        ++hasInterQueries;
        return hasInter;
    }
    float GetBannerHeight() override { return 42.0f; }
};

struct SkipRule : AdRuleHandlerBase {
    bool skip = false;
    bool SkipInter() override { return skip; }
};

const ParameterMapKey<std::string> kPlacement{"placement"};
const char* const kWatchdogLine = "[AdService] Callback Error Handler called the callback";

class AdServiceTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Log::Unsubscribe(subscription);
        ServiceProvider::SetTemplateSource(nullptr);
        engine::Input::Instance().Reset();
    }

    // A provider with the service, the scripted handler (both modes) and a rule handler.
    void Start(bool developmentMode = false) {
        engine::EngineConfig config = enginetest::TestConfig(kFrame);
        config.developmentMode = developmentMode;
        engine = std::make_unique<engine::Engine>(config);
        RegisterServiceComponents();
        engine::RegisterComponent<ScriptedAdHandler>("ScriptedAdHandler")
            .Field("executionType", &Handler::executionType);
        engine::RegisterComponent<SkipRule>("SkipRule");
        auto& lifecycle = engine::Lifecycle::Instance();
        prefab = &lifecycle.CreateObject(lifecycle.Assets(), "ServiceProvider", nullptr);
        prefab->AddComponent<ServiceProvider>();
        engine::GameObject& ads = lifecycle.CreateObject(lifecycle.Assets(), "Ads", nullptr);
        ads.GetTransform().SetParent(&prefab->GetTransform());
        ads.AddComponent<AdService>();
        ads.AddComponent<SkipRule>();
        engine::GameObject& back = lifecycle.CreateObject(lifecycle.Assets(), "Scripted", nullptr);
        back.GetTransform().SetParent(&ads.GetTransform());
        back.AddComponent<ScriptedAdHandler>().executionType = ExecutionType::Both;
        ServiceProvider::SetTemplateSource([this](std::string_view) { return prefab; });

        service = AdService::Instance();
        ASSERT_NE(service, nullptr);
        handler = service->GetGameObject().GetComponentInChildren<ScriptedAdHandler>();
        rule = service->GetGameObject().GetComponent<SkipRule>();
        service->adRuleHandler = rule;
        trace.clear();
        service->OnInterShown.Add([] { trace.push_back("OnInterShown"); });
        service->OnInterClosed.Add([] { trace.push_back("OnInterClosed"); });
        service->OnRewardedShown.Add([] { trace.push_back("OnRewardedShown"); });
        service->OnRewardedClosed.Add([] { trace.push_back("OnRewardedClosed"); });
        subscription = engine::Log::Subscribe(
            [this](engine::LogLevel, std::string_view text) { logs.emplace_back(text); });
        Frame();  // a frame behind us, so the watchdog's first step has a time step to count
    }

    void Frame() {
        engine->RunFrame();
        engine::Input::Instance().EndFrame();  // no platform here to retire the frame's presses
    }
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
    }
    void Tap() {
        engine::Input::Instance().PressAt({100.0f, 100.0f});
        Frame();
        engine::Input::Instance().ReleaseAt({100.0f, 100.0f});
        Frame();
    }

    IAdHandler::InterClosedCallback InterCallback() {
        return [this] {
            trace.push_back(std::string("callback showing=") + (service->ShowingInter() ? "1" : "0"));
        };
    }
    IAdHandler::RewardedCallback RewardedCallback() {
        return [this](bool watched) {
            ++rewards;
            trace.push_back(std::string("reward watched=") + (watched ? "1" : "0") +
                            " showing=" + (service->ShowingRewarded() ? "1" : "0"));
        };
    }
    bool Shows(bool isInter) {
        return isInter ? service->ShowInter(InterCallback()) : service->ShowRewarded(RewardedCallback());
    }
    bool Showing(bool isInter) const {
        return isInter ? service->ShowingInter() : service->ShowingRewarded();
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }

    static constexpr float kFrame = 0.25f;  // exact in binary, so the waits add up without drift
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* prefab = nullptr;
    AdService* service = nullptr;
    ScriptedAdHandler* handler = nullptr;
    SkipRule* rule = nullptr;
    int rewards = 0;
    std::uint64_t subscription = 0;
    std::vector<std::string> logs;
};

using Trace = std::vector<std::string>;

TEST_F(AdServiceTest, InterstitialOutcomes) {
    Start();
    // Shown, then closed by the handler: the flag is clear by the time the caller hears of it.
    EXPECT_TRUE(service->ShowInter(ParameterMap::New().Set(kPlacement, "level_end"), InterCallback()));
    EXPECT_EQ(trace, (Trace{"OnInterShown", "handler.ShowInter Params: placement:level_end, "}));
    EXPECT_TRUE(service->ShowingInter());
    EXPECT_TRUE(service->ShowingAd());
    EXPECT_NE(service->WatchdogHandle(true), ComponentRoutines::kNone);
    EXPECT_EQ(Count("[AdService] Show Inter Params: placement:level_end, "), 1);
    trace.clear();
    handler->interCallbacks.back()();
    EXPECT_EQ(trace, (Trace{"callback showing=0", "OnInterClosed"}));
    EXPECT_FALSE(service->ShowingAd());
    EXPECT_EQ(service->WatchdogHandle(true), ComponentRoutines::kNone);

    // Skipped by the rule: called back at once, no event, the handler is not even asked.
    trace.clear();
    rule->skip = true;
    EXPECT_FALSE(service->ShowInter(InterCallback()));
    EXPECT_EQ(trace, Trace{"callback showing=0"});
    EXPECT_EQ(handler->hasInterQueries, 1);
    EXPECT_EQ(Count("[AdService] Skip Inter"), 1);

    // Not ready: called back at once, so the game goes on.
    trace.clear();
    rule->skip = false;
    handler->hasInter = false;
    EXPECT_FALSE(service->ShowInter(InterCallback()));
    EXPECT_EQ(trace, Trace{"callback showing=0"});
    EXPECT_EQ(Count("[AdService] No Inter"), 1);
    EXPECT_FALSE(service->ShowingInter());
    EXPECT_EQ(service->WatchdogHandle(true), ComponentRoutines::kNone);
    EXPECT_FALSE(service->ShowInter(nullptr));  // no callback given: nothing to call
}

TEST_F(AdServiceTest, RewardedOutcomes) {
    Start();
    for (const bool watched : {true, false}) {
        trace.clear();
        EXPECT_TRUE(service->ShowRewarded(RewardedCallback()));
        EXPECT_TRUE(service->ShowingRewarded());
        EXPECT_TRUE(service->ShowingAd());
        handler->rewardedCallbacks.back()(watched);
        EXPECT_EQ(trace, (Trace{"OnRewardedShown", "handler.ShowRewarded Params: ",
                                std::string("reward watched=") + (watched ? "1" : "0") + " showing=0",
                                "OnRewardedClosed"}));
        EXPECT_FALSE(service->ShowingAd());
        EXPECT_EQ(service->WatchdogHandle(false), ComponentRoutines::kNone);
    }

    // Not ready: false is the whole answer; the caller is not called back.
    trace.clear();
    handler->hasRewarded = false;
    EXPECT_FALSE(service->ShowRewarded(RewardedCallback()));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Count("[AdService] No Rewarded"), 1);
    EXPECT_FALSE(service->ShowingRewarded());
}

struct WatchdogCase {
    bool isInter;
    float waitLimit;
};
// Keeps the listed test names short: the default prints the struct's bytes.
void PrintTo(const WatchdogCase& c, std::ostream* os) {
    *os << (c.isInter ? "inter" : "rewarded");
}

class AdWatchdogTest : public AdServiceTest, public ::testing::WithParamInterface<WatchdogCase> {
protected:
    Trace Closed() const {
        if (GetParam().isInter)
            return {"OnInterShown", "handler.ShowInter Params: ", "callback showing=0", "OnInterClosed"};
        return {"OnRewardedShown", "handler.ShowRewarded Params: ", "reward watched=1 showing=0",
                "OnRewardedClosed"};
    }
};

TEST_P(AdWatchdogTest, ALostCallbackIsClosedByTheFirstTapAfterTheGrace) {
    const bool isInter = GetParam().isInter;
    Start();
    ASSERT_TRUE(Shows(isInter));
    RunSeconds(1.0f);
    Tap();
    RunSeconds(2.5f);
    Tap();  // about 4 s in: still within the grace
    EXPECT_TRUE(Showing(isInter));
    EXPECT_EQ(Count(kWatchdogLine), 0);
    RunSeconds(1.5f);
    EXPECT_TRUE(Showing(isInter));  // the grace over, but no tap yet
    Tap();
    EXPECT_FALSE(Showing(isInter));
    EXPECT_EQ(trace, Closed());  // a lost rewarded callback counts as watched
    EXPECT_EQ(Count(kWatchdogLine), 1);
    EXPECT_EQ(service->WatchdogHandle(isInter), ComponentRoutines::kNone);
}

TEST_P(AdWatchdogTest, ALostCallbackIsClosedAfterTheWaitLimitWithoutTaps) {
    const WatchdogCase c = GetParam();
    Start();
    ASSERT_TRUE(Shows(c.isInter));
    RunSeconds(c.waitLimit - 0.5f);
    EXPECT_TRUE(Showing(c.isInter));
    RunSeconds(0.5f);
    EXPECT_FALSE(Showing(c.isInter));
    EXPECT_EQ(trace, Closed());
    EXPECT_EQ(Count(kWatchdogLine), 1);
    EXPECT_EQ(service->WatchdogHandle(c.isInter), ComponentRoutines::kNone);
    RunSeconds(c.waitLimit);  // and it fires only once
    EXPECT_EQ(Count(kWatchdogLine), 1);
}

// In development mode a press while a simulated advert is up lands on that advert and does not count.
TEST_P(AdWatchdogTest, TapsOnASimulatedAdvertDoNotCount) {
    const bool isInter = GetParam().isInter;
    Start(true);
    ASSERT_TRUE(Shows(isInter));
    engine::GameObject& popup = engine::GameObject::Create("Popup");
    popup.AddComponent<FakeAdPopup>();
    RunSeconds(6.0f);
    Tap();
    EXPECT_TRUE(Showing(isInter));
    engine::Destroy(popup);
    Frame();
    Tap();
    EXPECT_FALSE(Showing(isInter));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdWatchdogTest,
                         ::testing::Values(WatchdogCase{true, AdService::kInterWaitSeconds},
                                           WatchdogCase{false, AdService::kRewardedWaitSeconds}),
                         [](const auto& info) { return info.param.isInter ? "Inter" : "Rewarded"; });

// The reward is paid once per shown advert: a callback after the watchdog, a second callback, or the first
// advert's callback arriving while a second advert is up change nothing.
TEST_F(AdServiceTest, TheRewardIsPaidExactlyOncePerShow) {
    Start();
    ASSERT_TRUE(service->ShowRewarded(RewardedCallback()));
    RunSeconds(AdService::kRewardedWaitSeconds);
    ASSERT_EQ(rewards, 1);
    handler->rewardedCallbacks[0](true);  // the SDK's late answer
    EXPECT_EQ(rewards, 1);

    ASSERT_TRUE(service->ShowRewarded(RewardedCallback()));
    handler->rewardedCallbacks[0](true);  // the first advert's answer, once more, while the second is up
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(service->ShowingRewarded());
    EXPECT_NE(service->WatchdogHandle(false), ComponentRoutines::kNone);
    handler->rewardedCallbacks[1](false);
    handler->rewardedCallbacks[1](true);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "OnRewardedClosed"), 2);
    EXPECT_EQ(trace.back(), "OnRewardedClosed");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "reward watched=0 showing=0"), 1);
    RunSeconds(AdService::kRewardedWaitSeconds);  // nothing left for a watchdog to close
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(Count(kWatchdogLine), 1);

    // The same for the interstitial's callback.
    trace.clear();
    ASSERT_TRUE(service->ShowInter(InterCallback()));
    Tap();
    RunSeconds(6.0f);
    Tap();
    handler->interCallbacks.back()();
    handler->interCallbacks.back()();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "callback showing=0"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "OnInterClosed"), 1);
}

// A caller that shows the next advert from its close callback keeps that advert's watchdog.
TEST_F(AdServiceTest, AnAdvertShownFromTheCloseCallbackKeepsItsWatchdog) {
    Start();
    bool again = true;
    std::function<void()> next;
    next = [&] {
        trace.push_back("closed");
        if (std::exchange(again, false)) service->ShowInter(next);
    };
    ASSERT_TRUE(service->ShowInter(next));
    handler->interCallbacks[0]();
    EXPECT_TRUE(service->ShowingInter());
    EXPECT_NE(service->WatchdogHandle(true), ComponentRoutines::kNone);
    RunSeconds(AdService::kInterWaitSeconds);
    EXPECT_FALSE(service->ShowingInter());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "closed"), 2);
}

// A second interstitial shown over one still open replaces it: the first one's answer and watchdog are void.
TEST_F(AdServiceTest, AnInterstitialShownOverAnOpenOneReplacesIt) {
    Start();
    ASSERT_TRUE(service->ShowInter(InterCallback()));
    RunSeconds(30.0f);
    ASSERT_TRUE(service->ShowInter(InterCallback()));
    handler->interCallbacks[0]();
    EXPECT_TRUE(service->ShowingInter());
    RunSeconds(AdService::kInterWaitSeconds - 1.0f);  // past the first one's limit, not the second's
    EXPECT_TRUE(service->ShowingInter());
    EXPECT_EQ(Count(kWatchdogLine), 0);
    handler->interCallbacks[1]();
    EXPECT_FALSE(service->ShowingInter());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "OnInterClosed"), 1);
    EXPECT_EQ(service->WatchdogHandle(true), ComponentRoutines::kNone);
}

TEST_F(AdServiceTest, TheBannerIsAskedForOncePerChange) {
    Start();
    service->HideBanner();
    EXPECT_EQ(handler->bannerHides, 0);
    service->ShowBanner();
    service->ShowBanner();
    EXPECT_EQ(handler->bannerShows, 1);
    EXPECT_TRUE(service->ShowingBanner());
    EXPECT_FALSE(service->ShowingAd());  // the banner does not count
    service->HideBanner();
    service->HideBanner();
    EXPECT_EQ(handler->bannerHides, 1);
    service->ShowBanner();
    EXPECT_EQ(handler->bannerShows, 2);
    EXPECT_FLOAT_EQ(service->GetBannerHeight(), 42.0f);
}

}  // namespace
}  // namespace kel
