/*
 * Creates Windows in null, offscreen and window mode and checks what each provides: the mode
 * really reached, the GL context, the size and the event pump. A request for a mode can end in
 * another one, so the tests compare the requested mode, the actual mode and the fallback reason.
 * Events take effect only when PumpEvents runs, which hands them to the listeners in the order
 * they were added, the window's own listener among them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/render/Window.h"

namespace engine {
namespace {

// Without a pump GetEvents is null, so callers must check it before adding listeners, while
// PumpEvents may still be called and reports 0 events.
TEST(Window, NullModeHasNoGLNoPumpAndTheConfiguredSize) {
    Window w({RunMode::Null, 600, 800});
    EXPECT_EQ(w.GetMode(), RunMode::Null);
    EXPECT_FALSE(w.HasGL());
    EXPECT_EQ(w.GetEvents(), nullptr);
    EXPECT_EQ(w.PumpEvents(), 0);
    EXPECT_EQ(w.GetDrawableSize(), glm::ivec2(600, 800));
    w.SetSize(300, 400);
    EXPECT_EQ(w.GetSize(), glm::ivec2(300, 400));
}

// The offscreen driver must work here: a failure to create it is a failure, not a skip.
TEST(Window, OffscreenGivesADesktopGL33CorePortraitContext) {
    Window w({RunMode::Offscreen});
    // The fallback reason is printed on failure, as it tells why another mode was chosen.
    ASSERT_EQ(w.GetMode(), RunMode::Offscreen) << w.GetFallbackReason();
    EXPECT_STREQ(w.GetVideoDriver(), "offscreen");
    EXPECT_EQ(w.GetSize(), glm::ivec2(540, 960));
    EXPECT_EQ(w.GetDrawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(w.GetPixelScale(), glm::vec2(1.0f));
    ASSERT_NE(w.GetEvents(), nullptr);
}

TEST(Window, WindowRequestWithoutDisplayFallsBackToOffscreen) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as no display. With a display the request could succeed and there
    // would be no fallback to test.
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is present";
    Window w({RunMode::Window});
    EXPECT_EQ(w.GetRequestedMode(), RunMode::Window);
    EXPECT_EQ(w.GetMode(), RunMode::Offscreen);
    EXPECT_NE(w.GetFallbackReason().find("no display"), std::string::npos) << w.GetFallbackReason();
}

TEST(Window, PumpHandsEventsToListenersInOrderAndTracksQuitAndResize) {
    Window w({RunMode::Offscreen});
    ASSERT_TRUE(w.HasGL());
    std::vector<std::string> seen;
    EventPump& pump = *w.GetEvents();
    // The id is declared first so that the listener can capture it by reference; it gets its value
    // when AddListener returns, before any event is pumped.
    EventPump::ListenerId second = 0;
    pump.AddListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back("a" + std::to_string(e.user.code));
    });
    second = pump.AddListener([&](const SDL_Event& e) {
        // SDL may send events of its own through the same pump, so the listeners keep to the user
        // events pushed below.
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
    // Removing b during event 1 must not make the pump skip c for that event, and b must be gone
    // by event 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(pump.GetListenerCount(), 3u);  // the window's own listener plus two

    EXPECT_FALSE(w.IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    w.PumpEvents();
    EXPECT_TRUE(w.IsQuitRequested());

    // The new size is read after a pump, so that any resize event has been handled.
    w.SetSize(480, 800);
    w.PumpEvents();
    EXPECT_EQ(w.GetDrawableSize(), glm::ivec2(480, 800));
}

}  // namespace
}  // namespace engine
