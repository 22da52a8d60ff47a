// The simulated adverts in a development-mode level: shown from the cheat keys, each outcome clicked through
// the widgets as a player would, over the level's own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetComponents.h"
#include "services/AdService.h"
#include "services/FakeAdPopup.h"
#include "services/RegisterServices.h"
#include "services/ServiceProvider.h"

namespace game_test {
namespace {

struct OutcomeCase {
    const char* name;
    char key;
    const char* button;
    const char* answer;  // the cheat's log line once the advert is closed, or nullptr: the callback is lost
};
// Keeps the listed test names short: the default prints the struct's bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class AdvertTest : public GameTest, public ::testing::WithParamInterface<OutcomeCase> {
protected:
    AdvertTest() : GameTest(true) {
        subscription = engine::Log::Subscribe(
            [this](engine::LogLevel, std::string_view text) { logs.emplace_back(text); });
    }
    ~AdvertTest() override { engine::Log::Unsubscribe(subscription); }

    // The level with the services, which the game's start-up brings and the test host does not. They are
    // there before the level starts, so its analytics find them too, as in the game.
    void StartLevel() {
        kel::RegisterServiceComponents();
        Start("TestLevel1");
        kel::ServiceProvider::LoadServices();
    }
    void PressKey(char key) {
        engine::Input::Instance().PressKey(key);
        host->RunFrame();
        engine::Input::Instance().Reset();
    }
    engine::GameObject* Popup() {
        auto* popup = engine::FindObjectOfType<kel::FakeAdPopup>();
        return popup == nullptr ? nullptr : &popup->GetGameObject();
    }
    glm::vec2 CentreOf(engine::GameObject& popup, const std::string& path) {
        engine::Transform* t = popup.GetTransform().Find(path);
        if (t == nullptr) throw std::logic_error("no " + path + " in " + popup.GetName());
        const engine::UIRect r = dynamic_cast<engine::RectTransform&>(*t).ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }

    std::uint64_t subscription = 0;
    std::vector<std::string> logs;
};

TEST_P(AdvertTest, EachOutcomeCanBeClicked) {
    const OutcomeCase c = GetParam();
    StartLevel();
    PressKey(c.key);
    host->RunFrame();  // laid out
    engine::GameObject* popup = Popup();
    ASSERT_NE(popup, nullptr);
    kel::AdService& service = *kel::AdService::Instance();
    EXPECT_TRUE(service.ShowingAd());

    host->Tap(CentreOf(*popup, c.button));
    host->RunFrames(75);  // 1.25 s: past the longest closing delay
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(State().paused) << "the tap reached the level under the advert";
    if (c.answer != nullptr) {
        EXPECT_EQ(Count(c.answer), 1);
        EXPECT_FALSE(service.ShowingAd());
    } else {
        // Lost: the watchdog closes it on the first tap once its grace is over.
        EXPECT_TRUE(service.ShowingAd());
        host->RunFrames(5 * 60);
        // The watchdog reads the window's pointer, as the cheat keys do; the host's widgets have their own.
        engine::Input::Instance().PressAt({270.0f, 480.0f});
        host->RunFrame();
        engine::Input::Instance().Reset();
        EXPECT_FALSE(service.ShowingAd());
        EXPECT_EQ(Count("[AdService] Callback Error Handler called the callback"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdvertTest,
    ::testing::Values(OutcomeCase{"InterClosed", 'I', "CloseButton", "[AdService] Cheat Inter closed"},
                      OutcomeCase{"InterLost", 'I', "LoseCallbackButton", nullptr},
                      OutcomeCase{"RewardedClosedEarly", 'R', "CloseEarlyButton",
                                  "[AdService] Cheat Rewarded closed, watched false"},
                      OutcomeCase{"RewardedWatched", 'R', "WatchedButton",
                                  "[AdService] Cheat Rewarded closed, watched true"},
                      OutcomeCase{"RewardedLost", 'R', "LoseCallbackButton", nullptr}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(AdvertTest, TheBannerKeysShowAndHideTheBanner) {
    StartLevel();
    PressKey('B');
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(kel::AdService::Instance()->ShowingBanner());
    EXPECT_FALSE(kel::AdService::Instance()->ShowingAd());
    PressKey('H');
    host->RunFrame();
    EXPECT_EQ(Popup(), nullptr);
}

}  // namespace
}  // namespace game_test
