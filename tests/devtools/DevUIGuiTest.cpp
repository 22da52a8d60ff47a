// The console as a tester meets it: drawn on a real offscreen GL context, unlocked by ten clicks on the
// invisible top-left button and the typed code, its tabs chosen on the selection grid.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "core/IMGUIScaler.h"
#include "devtools/CheatManager.h"
#include "devtools/DevCrypto.h"
#include "devtools/DevUI.h"
#include "devtools/DevUITabs.h"
#include "devtools/DevtoolsFixture.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContext.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

// A small portrait screen keeps the software-rendered frames quick; the 350 x 700 canvas fits its height.
constexpr int kWidth = 300, kHeight = 540;
constexpr float kScale = static_cast<float>(kHeight) / 700.0f;

struct ProbeTab : kel::DevUITabBase {
    int draws = 0;
    float width = 0, height = 0;
    engine::GuiRect grid, firstLine;
    void DrawTab(float w, float h) override {
        ++draws;
        width = w;
        height = h;
        grid = engine::Gui::LastRect();  // the selection grid, laid out just before the tab
        engine::Gui::LayoutLabel("probe");
        firstLine = engine::Gui::LastRect();  // where a tab's content starts
    }
};

// An object with one cheat method and one trigger.
struct CheatTarget {
    bool triggered = false;
    int bumps = 0;
};

class DevUIGuiTest : public devtest::DevEngineTest {
protected:
    void SetUp() override {
        DevEngineTest::SetUp();
        window = std::make_unique<engine::Window>(
            engine::WindowSettings{engine::RunMode::Offscreen, kWidth, kHeight});
        ASSERT_EQ(window->GetMode(), engine::RunMode::Offscreen) << window->GetFallbackReason();
        renderer = std::make_unique<engine::Renderer>(*window);
        gui = std::make_unique<engine::GuiContext>(*window);
        engine::CameraComponent::SetScreenSize(window->GetDrawableSize());
        kel::IMGUIScaler::AttachGui(gui.get());
    }
    void TearDown() override {
        engine_.reset();
        kel::IMGUIScaler::AttachGui(nullptr);
        gui.reset();
        renderer.reset();
        window.reset();
        DevEngineTest::TearDown();
    }
    // One frame of the game and of the GUI.
    void Frame() {
        Engine().RunFrame();
        window->PumpEvents();
        renderer->BeginFrame();
        renderer->EndFrame();
        gui->Frame();
        renderer->Present();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void Click(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        Push(e);
        Frame();
        for (const bool down : {true, false}) {
            SDL_Event b{};
            b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            b.button.x = static_cast<int>(x);
            b.button.y = static_cast<int>(y);
            Push(b);
            Frame();
        }
    }
    void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        Push(e);
        Frame();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::GuiContext> gui;
};

TEST_F(DevUIGuiTest, ATesterUnlocksTheConsoleWithTheCodeAndPicksATab) {
    kel::devcrypto::Bytes salt;
    kel::devcrypto::ParseHex("4976616e204d65647665646576", salt);
    SetEnv({{"PAWPATH_DEVUI_HASH", kel::devcrypto::Encrypt("4711", "a twenty-char phrase", salt)},
            {"PAWPATH_DEVUI_PASSPHRASE", "a twenty-char phrase"},
            {"PAWPATH_DEVUI_SALT", "4976616e204d65647665646576"}});
    StartEngine(false);
    kel::DevUIUtils::AddDefaultTabs();
    kel::DevUI& ui = kel::DevUI::Instance();
    auto probe = std::make_shared<ProbeTab>();
    ui.AddTab("Probe", probe);
    Frame();
    const float scale = kScale;

    // Beside the button nothing counts; on it, ten clicks (three frames each) open the code field.
    Click(60 * scale, 10 * scale);
    EXPECT_EQ(ui.tapCounter, 0);
    for (int i = 0; i < kel::DevUI::nTapToOpen; ++i) Click(15 * scale, 15 * scale);
    ASSERT_TRUE(ui.CodeFieldShown()) << ui.tapCounter;

    Click(100 * scale, 38 * scale);  // into the field, just below the hidden button
    Type("4712");
    EXPECT_FALSE(kel::DevUI::LoggedIn());
    for (int i = 0; i < 4; ++i) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        k.key.keysym.sym = SDLK_BACKSPACE;
        Push(k);
        Frame();
        k.type = SDL_KEYUP;
        Push(k);
        Frame();
    }
    Type("4711");
    ASSERT_TRUE(kel::DevUI::LoggedIn()) << "typed: " << ui.password;
    EXPECT_TRUE(kel::Logger::initialized);

    // The hidden button now opens the panel; the tab gets the area below the grid.
    ui.currentTabIdx = 4;
    Click(15 * scale, 15 * scale);
    ASSERT_TRUE(kel::DevUI::Visible());
    Frame();
    ASSERT_GT(probe->draws, 0);
    EXPECT_FLOAT_EQ(probe->width, 350.0f);
    EXPECT_FLOAT_EQ(probe->height, 700.0f - 30.0f - 132.0f);
    // Five tabs, four to a row: the first cell of the grid is "Main".
    const engine::GuiRect g = probe->grid;
    ASSERT_GT(g.width, 0.0f);
    Click((g.x + g.width / 8) * scale, (30 + g.y + g.height / 4) * scale);
    EXPECT_EQ(ui.currentTabIdx, 0);
    const int drawn = probe->draws;
    Frame();
    EXPECT_EQ(probe->draws, drawn);

    // Closing the panel is remembered too.
    Click(15 * scale, 15 * scale);
    EXPECT_FALSE(kel::DevUI::Visible());
}

TEST_F(DevUIGuiTest, TheCheatsTabListsTheRegistryAndRunsItsMethodsAndTriggers) {
    StartEngine(true);  // development mode: logged in, cheats registered
    kel::CheatManager::Init();
    kel::CheatManager::enabled = true;
    kel::CheatManager::RegisterType<CheatTarget>(
        "CheatTarget", [](CheatTarget& t, bool, kel::CheatObject& out) {
            kel::CheatObject::Method bump;
            bump.methodInfo = "Bump";
            bump.shortCut = {'B'};
            bump.invoke = [&t](const std::vector<nlohmann::json>&) { ++t.bumps; };
            out.trackedMethods.push_back(std::move(bump));
            out.triggers.push_back({"triggered", {'T'}, &t.triggered, false});
        });
    CheatTarget target;
    kel::CheatManager::Add(target, false);

    kel::DevUIUtils::AddDefaultTabs();
    kel::DevUI& ui = kel::DevUI::Instance();
    ASSERT_EQ(ui.tabs.back(), "Cheats");
    auto probe = std::make_shared<ProbeTab>();
    ui.AddTab("Probe", probe);
    kel::DevUI::SetVisible(true);
    ui.currentTabIdx = 5;
    Frame();
    Frame();
    ASSERT_GT(probe->draws, 0);
    ui.currentTabIdx = 4;
    Frame();
    const float scale = kScale;
    // The Cheats tab: the object's type on the first line, then a button per method, then per trigger.
    const engine::GuiRect line = probe->firstLine;
    const float x = (line.x + 100) * scale, top = 30 + line.y;
    // A button is a line of text with the frame padding (3 units) above and below it.
    const float rowGap = 4, labelHeight = line.height, buttonHeight = line.height + 6;
    Click(x, (top + labelHeight + rowGap + buttonHeight / 2) * scale);
    EXPECT_EQ(target.bumps, 1);
    EXPECT_FALSE(target.triggered);
    Click(x, (top + labelHeight + rowGap + buttonHeight + rowGap + buttonHeight / 2) * scale);
    EXPECT_TRUE(target.triggered);
    EXPECT_TRUE(kel::CheatManager::scannedObjects[0].triggers[0].sendTrigger);
    EXPECT_EQ(target.bumps, 1);
    kel::CheatManager::Init();
    kel::CheatManager::enabled = false;
}

}  // namespace
