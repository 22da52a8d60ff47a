/*
 * Checks how raw SDL events and scripted calls become per-frame input state, with no window or
 * event queue: events are handed directly to the object under test. An event takes effect at once,
 * and EndFrame then ages the state, dropping one-frame button and key edges and moving touches to
 * their next phase. Positions come out in pixels from the bottom-left, while SDL counts from the
 * top-left. The tests therefore read state between an event and the EndFrame that follows it.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::TouchPhase;

// The origin id matters because SDL also makes mouse events out of touches and marks them with
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y from the top. The device
// id is fixed, so fingers differ by their finger id alone.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(Input, MousePressDragReleaseOverFrames) {
    Input in;
    in.SetScreenSize(540, 960);
    // Written as 960 - 200 so that the flipped result is plainly 200.
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 960 - 200));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    EXPECT_EQ(in.MousePosition(), glm::vec2(100, 200));  // bottom-left origin
    in.EndFrame();

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 130;
    motion.motion.y = 960 - 240;
    in.HandleEvent(motion);
    // EndFrame has dropped the press edge while the held state goes on until the release.
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.MousePosition(), glm::vec2(130, 240));
    in.EndFrame();

    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 130, 960 - 240));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    in.EndFrame();
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(Input, HighDensityWindowScalesPointsToPixels) {
    Input in;
    // The size is in pixels and the last argument is pixels per window point: point 100 becomes
    // pixel 200, and y flips to 1920 - 200 = 1720.
    in.SetScreenSize(1080, 1920, 2.0f);
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    EXPECT_EQ(in.MousePosition(), glm::vec2(200, 1920 - 200));
}

TEST(Input, TouchPhasesFollowTheFrames) {
    Input in;
    in.SetScreenSize(500, 1000);
    // x is 0.5 * 500 = 250; y is 1000 - 0.25 * 1000 = 750.
    in.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    ASSERT_EQ(in.TouchCount(), 1);
    // Callers get a small id in place of SDL's 9001.
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(250, 750));
    in.EndFrame();
    // With no motion since the last frame, the touch goes from Began to Stationary.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.HandleEvent(Finger(SDL_FINGERMOTION, 9001, 0.6f, 0.25f));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).position.x, 300);
    in.EndFrame();
    in.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.6f, 0.25f));
    // An ended touch stays listed until EndFrame, so that game code can see the end.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.EndFrame();
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_THROW(in.GetTouch(0), std::out_of_range);
}

TEST(Input, TouchIdsAreLowestFreeAndReusedAfterTheEnd) {
    Input in;
    in.HandleEvent(Finger(SDL_FINGERDOWN, 55, 0.1f, 0.1f));
    in.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.2f, 0.2f));
    in.EndFrame();
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    in.HandleEvent(Finger(SDL_FINGERUP, 55, 0.1f, 0.1f));
    in.EndFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    // Index and id are different things: the list closed up, so the touch with id 1 is now at
    // index 0.
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    in.HandleEvent(Finger(SDL_FINGERDOWN, 99, 0.3f, 0.3f));
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(1).fingerId, 0);  // the freed id comes back
    // An event for an unknown finger changes nothing.
    in.HandleEvent(Finger(SDL_FINGERUP, 12345, 0.3f, 0.3f));
    EXPECT_EQ(in.TouchCount(), 2);
}

TEST(Input, TapWithinOneFrameIsNotLost) {
    Input in;
    in.PressAt({10, 10}, 3);
    in.ReleaseAt({12, 10}, 3);
    ASSERT_EQ(in.TouchCount(), 1);
    // The release came in the same frame but is held back, so the frame still sees a beginning.
    // After EndFrame the touch shows Ended for one frame, already at the release position.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.EndFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(12, 10));
    in.EndFrame();
    EXPECT_EQ(in.TouchCount(), 0);

    // Without an id the calls act on the mouse button, where both edges may be true in one frame
    // while the held state is already false.
    in.PressAt({5, 5});
    in.ReleaseAt({5, 5});
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(Input, ScriptedTouchesAndCancel) {
    Input in;
    in.PressAt({1, 2}, 1);
    // Touches are listed in the order pressed, so index 0 holds id 1 and index 1 holds id 0.
    in.PressAt({3, 4}, 0);
    in.EndFrame();
    in.MoveTo({5, 6}, 1);
    // Takes a finger id, not an index, which is why the touch at index 1 is the one cancelled.
    in.CancelTouch(0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);
    in.EndFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(5, 6));
    // Drops the live touch at once, without passing through an end phase.
    in.Reset();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, MouseEmulatesTouchZeroWhenAsked) {
    Input in;
    in.SetScreenSize(100, 100);
    in.SetMobilePlatform(true);
    in.SetMouseEmulatesTouch(true);
    EXPECT_TRUE(in.IsMobilePlatform());
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 90));
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(10, 10));
    in.EndFrame();
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 20, 90));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // Mouse events SDL makes from real touches do not double the touch.
    in.EndFrame();
    // The real finger arrives as its own event, so counting this one too would give two touches
    // for one contact.
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 90, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, DensityAndPlatformDefaults) {
    Input in;
    // Until a density is set the value is zero or below, which no real screen has.
    EXPECT_LE(in.ScreenDpi(), 0.0f);
    EXPECT_FALSE(in.IsMobilePlatform());
    in.SetScreenDpi(326);
    EXPECT_EQ(in.ScreenDpi(), 326);
}

}  // namespace

namespace {

SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST(Input, KeysCountInTheFrameTheyWentDown) {
    Input in;
    in.HandleEvent(Key(SDLK_c));
    // SDLK_F1 carries SDL's scancode bit (1 << 30), so used as a plain table index it would land
    // far out of bounds.
    in.HandleEvent(Key(SDLK_F1));  // outside the tracked range: ignored, not a crash
    EXPECT_TRUE(in.GetKeyDown(SDLK_c));
    // SDLK_c is the lower-case letter code, so this finds the same key only because case is
    // folded.
    EXPECT_TRUE(in.GetKeyDown('C'));
    EXPECT_FALSE(in.GetKeyDown(SDLK_f));
    EXPECT_FALSE(in.GetKeyDown(SDLK_F1));
    in.EndFrame();
    EXPECT_FALSE(in.GetKeyDown(SDLK_c));

    // A held key's auto-repeat is not a new press.
    in.HandleEvent(Key(SDLK_f, 1));
    EXPECT_FALSE(in.GetKeyDown(SDLK_f));

    in.PressKey('L');
    EXPECT_TRUE(in.GetKeyDown(SDLK_l));
    in.Reset();
    EXPECT_FALSE(in.GetKeyDown(SDLK_l));
}

}  // namespace
