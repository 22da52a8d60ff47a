/*
 * Exercises the notification manager and the scale computation behind its canvas. AddNotification
 * goes through a manager that is created on first use and lives outside the active scene; it
 * breaks the message into lines, sizes a box and puts the note at the front of
 * notificationWindows. LayoutWindows then places the boxes for a given canvas width, and the
 * manager's Update ages the notes and drops those whose time is up. The fixture runs frames of
 * 0.25 s and collects log messages.
 */
#include "core/NotificationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IMGUIScaler.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "support/EngineTestConfig.h"

namespace {

using kel::NotificationManager;

class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() {
        kel::RegisterCoreGuiComponents();
        // The message arrives as a view, so it is copied into a string of its own. The callback
        // captures this fixture, which ties the subscription to the fixture's lifetime.
        logId = engine::Log::Subscribe([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
    }
    // Has to happen here: members are destroyed in reverse order, so log goes before engine, and a
    // message written while the engine shuts down would otherwise reach a destroyed vector.
    ~NotificationTest() override { engine::Log::Unsubscribe(logId); }

    engine::Engine engine{enginetest::HeadlessConfig(0.25f)};
    std::vector<std::string> log;
    std::uint64_t logId = 0;
};

TEST(IMGUIScalerScale, FitsTheWholeCanvasOnTheScreen) {
    // The scale is the smaller of width / refX and height / refY. For 1080 x 1920 on 350 x 700
    // these are 3.09 and 2.74, so the height decides. A zero side on the screen or the canvas
    // gives 0 instead of a division by zero.
    const struct {
        float w, h, refX, refY, scale;
    } cases[] = {
        {1080, 1920, 350, 700, 1920.0f / 700.0f},  // relatively wider than the canvas: height fits
        {540, 960, 450, 720, 540.0f / 450.0f},     // relatively taller: width fits
        {700, 1400, 350, 700, 2.0f},               // same shape: both fit
        {1920, 1080, 350, 700, 1080.0f / 700.0f},  // landscape
        {0, 960, 350, 700, 0.0f},                  // no screen yet
        {540, 960, 0, 700, 0.0f},                  // a canvas without area
    };
    for (const auto& c : cases) {
        const float s = kel::IMGUIScaler::ComputeScale(c.w, c.h, c.refX, c.refY);
        EXPECT_FLOAT_EQ(s, c.scale) << c.w << "x" << c.h;
        // A scale of 0 means that there is nothing to draw, so the fit is checked for real scales
        // only.
        if (s > 0) {
            EXPECT_LE(c.refX * s, c.w + 1e-3f);
            EXPECT_LE(c.refY * s, c.h + 1e-3f);
        }
    }
    // Dividing the screen by the scale gives the virtual size: the height comes out at the
    // reference 700, and the width has room to spare.
    const float s = kel::IMGUIScaler::ComputeScale(1080, 1920, 350, 700);
    EXPECT_NEAR(1080 / s, 393.75f, 1e-3f);
    EXPECT_NEAR(1920 / s, 700.0f, 1e-3f);
}

TEST_F(NotificationTest, CreateNamesTheHelperObjectAndKeepsTheCanvasAndCallback) {
    kel::IMGUIScaler& scaler = kel::IMGUIScaler::Create("Console", 350, 700, [](int, int) { return false; });
    EXPECT_EQ(scaler.GetGameObject().GetName(), "OnGUIHelper - Console");
    EXPECT_EQ(scaler.referenceResolutionX, 350);
    EXPECT_EQ(scaler.referenceResolutionY, 700);
    EXPECT_TRUE(static_cast<bool>(scaler.callback));
    // Built directly instead of through Create, so it shows the canvas size a scaler has when none
    // is given.
    kel::IMGUIScaler defaults;
    EXPECT_EQ(defaults.referenceResolutionX, 450);
    EXPECT_EQ(defaults.referenceResolutionY, 720);
}

TEST_F(NotificationTest, InstanceIsCreatedOnceSurvivesSceneLoadsAndCreatesItsScaler) {
    NotificationManager& manager = NotificationManager::Instance();
    EXPECT_EQ(&NotificationManager::Instance(), &manager);
    EXPECT_EQ(manager.GetGameObject().GetName(), "NotificationManager");
    // Being outside the active scene is what lets the manager, and below its scaler, outlast a
    // scene load.
    EXPECT_NE(manager.GetGameObject().GetScene(), &engine::SceneManager::GetActiveScene());
    ASSERT_TRUE(manager.scaler);
    EXPECT_EQ(manager.scaler->GetGameObject().GetName(), "OnGUIHelper - Notification");
    EXPECT_EQ(manager.scaler->referenceResolutionX, 350);
    EXPECT_EQ(manager.scaler->referenceResolutionY, 700);
    EXPECT_NE(manager.scaler->GetGameObject().GetScene(), &engine::SceneManager::GetActiveScene());
    // Instance was called twice, yet the message appears once, so the second call found the
    // existing manager.
    EXPECT_EQ(std::count(log.begin(), log.end(), "[NotificationManager] Initialized"), 1);

    // A manager destroyed (or gone with an earlier engine) is replaced by a new one.
    engine::Destroy(manager.GetGameObject());
    // No frame has run since Destroy, so the old manager is still waiting for its removal;
    // Instance must already pass it over and make another.
    EXPECT_NE(&NotificationManager::Instance(), &manager);
    engine.RunFrame();
    // The frame removes the old manager, whose teardown must not clear the shared reference to its
    // replacement.
    EXPECT_TRUE(NotificationManager::instance);
}

TEST_F(NotificationTest, NotesBreakEveryThirtyCharactersAndSizeTheirBox) {
    // A box is 10 wide per character up to 300, and 20 high per line: 12 characters give 120 x 20,
    // and 65 give three lines, 300 x 60. A break goes in only when more text follows, so exactly
    // 30 characters stay on one line and 60 get a single break.
    const struct {
        std::string message;
        std::string shown;
        float width, height;
    } cases[] = {
        {std::string(65, 'a'),
         std::string(30, 'a') + "\n" + std::string(30, 'a') + "\n" + std::string(5, 'a'), 300, 60},
        {std::string(30, 'b'), std::string(30, 'b'), 300, 20},
        {std::string(31, 'c'), std::string(30, 'c') + "\nc", 300, 40},
        {std::string(60, 'd'), std::string(30, 'd') + "\n" + std::string(30, 'd'), 300, 40},
        {"twelve chars", "twelve chars", 120, 20},
        {"", "", 0, 0},
        // Characters, not bytes: 31 two-byte letters break after the 30th letter.
        {[] {
             std::string s;
             for (int i = 0; i < 31; ++i) s += "\xc3\xa9";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 30; ++i) s += "\xc3\xa9";
             return s + "\n\xc3\xa9";
         }(),
         300, 40},
    };
    NotificationManager& manager = NotificationManager::Instance();
    for (const auto& c : cases) {
        NotificationManager::AddNotification(c.message, 1.0f);
        // Earlier notes stay in the list, since no frame runs here to age them, but the newest is
        // at the front.
        const kel::NotificationWindow& w = manager.notificationWindows.front();
        EXPECT_EQ(w.message, c.shown) << c.message;
        EXPECT_FLOAT_EQ(w.rect.width, c.width) << c.message;
        EXPECT_FLOAT_EQ(w.rect.height, c.height) << c.message;
        EXPECT_FLOAT_EQ(w.lifeTimer.duration, 1.0f);
    }
}

TEST_F(NotificationTest, NewestIsOnTopAndEachNextStacksBelowRightAligned) {
    NotificationManager& manager = NotificationManager::Instance();
    NotificationManager::AddNotification(std::string(65, 'o'), 5.0f);  // older, 300 x 60
    NotificationManager::AddNotification("short note", 5.0f);          // newer, 100 x 20
    NotificationManager::AddNotification(std::string(40, 'x'), 5.0f);  // newest, 300 x 40
    // The argument is the canvas width. Each x is that width minus the box's own, so 300 gives
    // 93.75 and 100 gives 293.75.
    manager.LayoutWindows(393.75f);
    ASSERT_EQ(manager.notificationWindows.size(), 3u);
    // A reference to the live list, so it also shows the result of the erase and the second layout
    // below.
    const auto& w = manager.notificationWindows;
    EXPECT_EQ(w[0].message.substr(0, 3), "xxx");
    EXPECT_FLOAT_EQ(w[0].rect.y, 0.0f);
    EXPECT_FLOAT_EQ(w[0].rect.x, 93.75f);
    // Each step down is half the sum of the two neighbouring heights plus 1, added to the y of the
    // box above.
    EXPECT_FLOAT_EQ(w[1].rect.y, 0.0f + (40 + 20) / 2.0f + 1);  // 31
    EXPECT_FLOAT_EQ(w[1].rect.x, 293.75f);
    EXPECT_FLOAT_EQ(w[2].rect.y, 31.0f + (20 + 60) / 2.0f + 1);  // 72
    EXPECT_FLOAT_EQ(w[2].rect.x, 93.75f);

    // The two-note case: heights 20 and 60 put the older one at 41.
    manager.notificationWindows.erase(manager.notificationWindows.begin());
    // Positions are set only by a layout pass, so it has to run again after the erase to bring the
    // remaining notes up.
    manager.LayoutWindows(393.75f);
    EXPECT_FLOAT_EQ(w[0].rect.y, 0.0f);
    EXPECT_FLOAT_EQ(w[1].rect.y, 41.0f);
}

TEST_F(NotificationTest, NotesLeaveInTheFrameTheirTimeIsUsedUp) {
    NotificationManager& manager = NotificationManager::Instance();
    NotificationManager::AddNotification("half a second", 0.5f);  // frames last 0.25 s
    NotificationManager::AddNotification("one second", 1.0f);
    NotificationManager::AddNotification("no time", 0.0f);
    engine.RunFrame();  // the manager's first Update
    ASSERT_EQ(manager.notificationWindows.size(), 2u);
    // The note with no time left in the first Update, and the other two keep their order, newest
    // first.
    EXPECT_EQ(manager.notificationWindows[0].message, "one second");
    EXPECT_FLOAT_EQ(manager.notificationWindows[1].lifeTimer.timer, 0.25f);
    // Brings the half-second note to 0.5 s of 0.5 s. Reaching the duration is enough to remove it
    // in this same frame.
    engine.RunFrame();
    ASSERT_EQ(manager.notificationWindows.size(), 1u);
    EXPECT_EQ(manager.notificationWindows[0].message, "one second");
    // The remaining note is at 0.75 s of 1 s and stays; the fourth frame completes its second and
    // empties the list.
    engine.RunFrame();
    ASSERT_EQ(manager.notificationWindows.size(), 1u);
    engine.RunFrame();
    EXPECT_TRUE(manager.notificationWindows.empty());
}

}  // namespace
