#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/render/Window.h"

namespace engine {
namespace {

TEST(Window, NullModeHasNoGLNoPumpAndTheConfiguredSize) {
    Window w({RunMode::Null, 600, 800});
    EXPECT_EQ(w.mode(), RunMode::Null);
    EXPECT_FALSE(w.HasGL());
    EXPECT_EQ(w.events(), nullptr);
    EXPECT_EQ(w.PumpEvents(), 0);
    EXPECT_EQ(w.drawableSize(), glm::ivec2(600, 800));
    w.SetSize(300, 400);
    EXPECT_EQ(w.size(), glm::ivec2(300, 400));
}

// The offscreen driver must work here: a failure to create it is a failure, not a skip.
TEST(Window, OffscreenGivesADesktopGL33CorePortraitContext) {
    Window w({RunMode::Offscreen});
    ASSERT_EQ(w.mode(), RunMode::Offscreen) << w.fallbackReason();
    EXPECT_STREQ(w.videoDriver(), "offscreen");
    EXPECT_EQ(w.size(), glm::ivec2(540, 960));
    EXPECT_EQ(w.drawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(w.pixelScale(), glm::vec2(1.0f));
    ASSERT_NE(w.events(), nullptr);
}

TEST(Window, WindowRequestWithoutDisplayFallsBackToOffscreen) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is present";
    Window w({RunMode::Window});
    EXPECT_EQ(w.requestedMode(), RunMode::Window);
    EXPECT_EQ(w.mode(), RunMode::Offscreen);
    EXPECT_NE(w.fallbackReason().find("no display"), std::string::npos) << w.fallbackReason();
}

TEST(Window, PumpHandsEventsToListenersInOrderAndTracksQuitAndResize) {
    Window w({RunMode::Offscreen});
    ASSERT_TRUE(w.HasGL());
    std::vector<std::string> seen;
    EventPump& pump = *w.events();
    EventPump::ListenerId second = 0;
    pump.AddListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back("a" + std::to_string(e.user.code));
    });
    second = pump.AddListener([&](const SDL_Event& e) {
        if (e.type != SDL_USEREVENT) return;
        seen.push_back("b" + std::to_string(e.user.code));
        pump.RemoveListener(second);  // a listener may remove itself while it runs
    });
    pump.AddListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back("c" + std::to_string(e.user.code));
    });
    for (int code : {1, 2}) {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        e.user.code = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    EXPECT_GE(w.PumpEvents(), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(pump.listenerCount(), 3u);  // the window's own listener plus two

    EXPECT_FALSE(w.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    w.PumpEvents();
    EXPECT_TRUE(w.quitRequested());

    w.SetSize(480, 800);
    w.PumpEvents();
    EXPECT_EQ(w.drawableSize(), glm::ivec2(480, 800));
}

}  // namespace
}  // namespace engine
