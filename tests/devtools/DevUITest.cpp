/*
 * Drives the developer console on a headless engine and checks what unlocks it, which tabs it
 * holds and when those tabs get their hooks. Settings go into the environment before the engine
 * starts, and Console() then runs one frame so that the console has started before a test touches
 * it. From there a test presses buttons and runs frames, then reads DevUI's public state, the
 * stored preferences and the captured log.
 */
#include "devtools/DevUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "devtools/CheatManager.h"
#include "devtools/DevCrypto.h"
#include "devtools/DevUITabs.h"
#include "devtools/DevtoolsFixture.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"

namespace {

constexpr const char* kPhrase = "a twenty-char phrase";
constexpr const char* kSaltHex = "4976616e204d65647665646576";
constexpr const char* kFtpPassword = "ftp-secret-20-chars!";

class DevUITest : public devtest::DevEngineTest {
protected:
    // Settings for the code "4711" and an FTP account, all through the environment.
    void ConfigureCode() {
        // The hash must come from the same phrase and salt that go into the environment, or 4711
        // would not match it. Encrypt() takes the salt as bytes, the environment takes the hex
        // text.
        kel::devcrypto::Bytes salt;
        kel::devcrypto::ParseHex(kSaltHex, salt);
        hash = kel::devcrypto::Encrypt("4711", kPhrase, salt);
        SetEnv({{"PAWPATH_DEVUI_HASH", hash},
                {"PAWPATH_DEVUI_PASSPHRASE", kPhrase},
                {"PAWPATH_DEVUI_SALT", kSaltHex},
                {"PAWPATH_FTP_SERVER", "127.0.0.1:2121"},
                {"PAWPATH_FTP_USER", "tester"},
                {"PAWPATH_FTP_PASSWORD", kFtpPassword}});
    }
    kel::DevUI& Console() {
        // Needs StartEngine() first, since Engine() dereferences engine_. The instance is fetched
        // before the frame so that this frame runs its Start.
        kel::DevUI& ui = kel::DevUI::Instance();
        Engine().RunFrame();  // Start
        return ui;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine().RunFrame();
    }
    std::string hash;
};

// Counts the hooks it receives.
struct ProbeTab : kel::DevUITabBase {
    int ticks = 0, lateTicks = 0, physicsTicks = 0, loaded = 0, unloaded = 0;
    void Tick() override { ++ticks; }
    void LateTick() override { ++lateTicks; }
    void PhysicsTick() override { ++physicsTicks; }
    void OnSceneLoaded(engine::Scene&, kel::LoadSceneMode) override { ++loaded; }
    void OnSceneUnloaded(engine::Scene&) override { ++unloaded; }
};

TEST_F(DevUITest, TabsAreAddedReplacedAndRemovedByNameOrInstance) {
    StartEngine(false);
    kel::DevUI& ui = Console();
    auto a = std::make_shared<ProbeTab>(), b = std::make_shared<ProbeTab>(), c = std::make_shared<ProbeTab>();
    ui.AddTab("A", a);
    ui.AddTab("B", b);
    ui.AddTab("C", c);
    ui.AddTab("A", b);  // exists, no replacing: unchanged
    EXPECT_EQ(ui.tabInstances["A"], a);
    ui.Remove("missing");
    ui.Remove(std::make_shared<ProbeTab>().get());
    EXPECT_EQ(ui.tabs, (std::vector<std::string>{"A", "B", "C"}));
    ui.Remove("A");  // the last name takes its place
    EXPECT_EQ(ui.tabs, (std::vector<std::string>{"C", "B"}));
    EXPECT_FALSE(ui.HasTab("A"));
    // By instance: the refused AddTab above left b under the name B alone, so only C remains.
    ui.Remove(b.get());
    EXPECT_EQ(ui.tabs, (std::vector<std::string>{"C"}));
    ui.AddTab("C", a, true);  // replacing: removed, then appended
    EXPECT_EQ(ui.tabInstances["C"], a);
    EXPECT_EQ(ui.tabs, (std::vector<std::string>{"C"}));
}

TEST_F(DevUITest, DefaultTabsAreAddedOnceWithCheatsOnlyInDevelopmentMode) {
    const struct {
        bool dev;
        std::vector<std::string> tabs;
    } cases[] = {{false, {"Main", "Performance", "Scene", "Logs"}},
                 {true, {"Main", "Performance", "Scene", "Logs", "Cheats"}}};
    for (const auto& c : cases) {
        StartEngine(c.dev);
        kel::DevUIUtils::AddDefaultTabs();
        // A copy of the map: equal pointers afterwards show that the second call kept the tabs and
        // did not build new ones.
        const auto first = kel::DevUI::Instance().tabInstances;
        kel::DevUIUtils::AddDefaultTabs();  // the next level: nothing changes
        EXPECT_EQ(kel::DevUI::Instance().tabs, c.tabs);
        EXPECT_EQ(kel::DevUI::Instance().tabInstances, first);
        // StartEngine() builds the new engine before the assignment destroys the old one, so
        // without this reset the second case would have two engines alive at once.
        engine_.reset();
    }
}

TEST_F(DevUITest, TenTapsEachWithinHalfASecondShowTheCodeField) {
    StartEngine(false);  // 60 frames a second
    kel::DevUI& ui = Console();
    // 20 frames are 0.33 s, inside the half second, so the count climbs, and nine taps stop one
    // short of the ten.
    for (int i = 0; i < 9; ++i) {
        ui.PressHiddenButton();
        Frames(20);  // a third of a second between taps
    }
    EXPECT_EQ(ui.tapCounter, 9);
    Frames(60);  // a pause of a second
    EXPECT_EQ(ui.tapCounter, 0);
    ui.PressHiddenButton();
    EXPECT_EQ(ui.tapCounter, 1);
    EXPECT_FALSE(ui.CodeFieldShown());

    // One tap is already counted, so nine more make ten; 25 frames are 0.42 s, still inside the
    // limit.
    for (int i = 0; i < 9; ++i) {
        Frames(25);
        ui.PressHiddenButton();
    }
    EXPECT_TRUE(ui.CodeFieldShown());
    Frames(120);  // the field stays until the blank button
    EXPECT_TRUE(ui.CodeFieldShown());
    // An eleventh press with the field open must not push the counter past nTapToOpen.
    ui.PressHiddenButton();
    EXPECT_EQ(ui.tapCounter, kel::DevUI::nTapToOpen);
}

TEST_F(DevUITest, OnlyTheConfiguredCodeUnlocksAndNoSecretIsLogged) {
    ConfigureCode();
    // Subscribed before the engine starts, so the search for secrets below also covers the
    // start-up lines.
    devtest::LogCapture log;
    StartEngine(false);
    kel::DevUI& ui = Console();
    for (int i = 0; i < kel::DevUI::nTapToOpen; ++i) ui.PressHiddenButton();
    ui.password = "4712";
    EXPECT_FALSE(ui.CheckPassword());
    EXPECT_FALSE(kel::DevUI::LoggedIn());
    ui.PressBlankButton();  // hides the field, keeps the text
    EXPECT_FALSE(ui.CodeFieldShown());
    EXPECT_EQ(ui.password, "4712");

    ui.password = "4711";
    EXPECT_TRUE(ui.CheckPassword());
    EXPECT_TRUE(kel::DevUI::LoggedIn());
    // Unlocking also stores the login in the preferences and starts the logger, with no Init()
    // call from the test.
    EXPECT_EQ(engine::Preferences::GetInt(kel::DevUI::kLoggedInKey), 1);
    EXPECT_TRUE(kel::Logger::initialized);
    EXPECT_TRUE(log.Contains("[DevUI] Logged In"));
    EXPECT_TRUE(log.Contains("[Logger] Init"));
    // Logged in: the hidden button opens and closes the panel, remembered in the preferences.
    EXPECT_FALSE(kel::DevUI::Visible());
    ui.PressHiddenButton();
    EXPECT_EQ(engine::Preferences::GetInt(kel::DevUI::kVisibleKey), 1);
    ui.PressHiddenButton();
    EXPECT_FALSE(kel::DevUI::Visible());

    // Adding the tabs makes LogTab take up the FTP password before the search below, so a line in
    // which the tab gave it away would be found.
    kel::DevUIUtils::AddDefaultTabs();
    auto* logs = dynamic_cast<kel::LogTab*>(ui.tabInstances["Logs"].get());
    ASSERT_NE(logs, nullptr);
    EXPECT_EQ(logs->ftpServer, "127.0.0.1:2121");
    EXPECT_EQ(logs->ftpPassword, kFtpPassword);
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(hash), std::string::npos) << line;
        EXPECT_EQ(line.find(kPhrase), std::string::npos) << line;
        EXPECT_EQ(line.find(kFtpPassword), std::string::npos) << line;
        EXPECT_EQ(line.find("4711"), std::string::npos) << line;
    }
    const std::string file = devtest::ReadFile(LogFile());
    EXPECT_EQ(file.find(kFtpPassword), std::string::npos);
    EXPECT_EQ(file.find(hash), std::string::npos);
}

TEST_F(DevUITest, WithoutAConfiguredHashTheConsoleCannotBeUnlocked) {
    devtest::LogCapture log;
    StartEngine(false);
    kel::DevUI& ui = Console();
    int said = 0;
    // Each comparison adds 0 or 1, so said is the number of matching lines, and the message must
    // come exactly once.
    for (const std::string& l : log.Lines()) said += l.find("cannot be unlocked") != std::string::npos;
    EXPECT_EQ(said, 1);
    for (int i = 0; i < kel::DevUI::nTapToOpen; ++i) ui.PressHiddenButton();
    ui.password = "";
    EXPECT_FALSE(ui.CheckPassword());  // an empty hash must not match an empty result
    EXPECT_FALSE(kel::DevUI::LoggedIn());
}

TEST_F(DevUITest, TabHooksRunOnlyWhenLoggedIn) {
    StartEngine(false);
    kel::DevUI& ui = Console();
    auto probe = std::make_shared<ProbeTab>();
    ui.AddTab("Probe", probe);
    Frames(10);
    engine::SceneManagerState& scenes = Engine().GetSceneManager();
    scenes.LoadNowFromText(R"({"objects": []})", "first.json");
    // No counter can go below zero, so a sum of 0 means that no hook ran at all.
    EXPECT_EQ(probe->ticks + probe->lateTicks + probe->physicsTicks + probe->loaded + probe->unloaded, 0);

    kel::DevUI::SetLoggedIn(true);
    Frames(10);  // 10 frames of 1/60 s: about 8 physics steps of 0.02 s
    EXPECT_EQ(probe->ticks, 10);
    EXPECT_EQ(probe->lateTicks, 10);
    EXPECT_GE(probe->physicsTicks, 7);
    scenes.LoadNowFromText(R"({"objects": []})", "second.json");
    EXPECT_EQ(probe->unloaded, 1);
    EXPECT_EQ(probe->loaded, 1);
    // The console survives the scene load.
    EXPECT_EQ(kel::DevUI::TryInstance(), &ui);
}

TEST_F(DevUITest, PerformanceFiguresShowOneDecimal) {
    kel::PerformanceTab tab;
    // Samples of 1/50 s give the mean of 50, while the 1/40 s passed to Lines() gives the current
    // figure of 40, so the two cannot be mixed up.
    tab.deltaTimeSamples.fill(1.0f / 50.0f);
    tab.minFpsTimer = 0.0f;
    const auto lines = tab.Lines(1.0f / 40.0f);
    EXPECT_EQ(lines[0], "Mean FPS: 50.0");
    EXPECT_EQ(lines[1], "FPS: 40.0");
    EXPECT_EQ(lines[2], "1 Sec Mean FPS: 0.0");  // not a second yet
    EXPECT_EQ(lines[3], "Min FPS Last 10 Sec: 40.0");
    // 0.99 s plus a frame of 0.025 s passes one second, so the one-second mean appears now.
    tab.meanUpdateTimer = 0.99f;
    EXPECT_EQ(tab.Lines(1.0f / 40.0f)[2], "1 Sec Mean FPS: 50.0");
    // The minimum holds for ten seconds, then starts again.
    EXPECT_EQ(tab.Lines(1.0f / 60.0f)[3], "Min FPS Last 10 Sec: 40.0");
    // Past ten seconds the old minimum of 40 is dropped, and the 1/60 s frame sets the new one.
    tab.minFpsTimer = 10.5f;
    EXPECT_EQ(tab.Lines(1.0f / 60.0f)[3], "Min FPS Last 10 Sec: 60.0");
    // 59.96 is rounded to one decimal, not cut to 59.9.
    EXPECT_EQ(kel::PerformanceTab::Format("X", 59.96f), "X: 60.0");
}

TEST_F(DevUITest, SceneTabListsTheBuildThenTheExtraScenesThenTheOtherSceneFilesOnce) {
    StartEngine(false);
    // extraScenes is static, so it is cleared right after the call, before a failing ASSERT can
    // leave the test and pass the entries on to the next one.
    kel::SceneTab::extraScenes = {"levels/Level1.json", "levels/Level2.json"};
    const std::vector<std::string> scenes = kel::SceneTab::Scenes();
    kel::SceneTab::extraScenes.clear();
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "levels/Level2.json"), scenes.end());
    // The showcase scenes of the content folder are there although no list names them.
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "scenes/widget_sample.json"), scenes.end());
    // A set drops duplicates, so equal sizes prove that no scene is listed twice.
    EXPECT_EQ(std::set<std::string>(scenes.begin(), scenes.end()).size(), scenes.size());
    EXPECT_EQ(kel::SceneTab::Label("levels/Level12.json"), "Level12.json");
}

}  // namespace
