/*
 * Turns SDL mouse, finger and key events, or their scripted counterparts, into one frame's input
 * state in bottom-left pixel coordinates. Both sources end in the same Begin, Move and End steps,
 * which edit two parallel lists: the public touches and the private record of where each came
 * from. The mouse can also feed those steps as an emulated touch. Events must be applied before
 * the frame's readers run, and EndFrame after them, because it drops finished touches and clears
 * the one-frame flags.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_video.h>

#include <stdexcept>
#include <string>

namespace engine {

namespace {
// Stands in for an SDL touch id; the finger id stays at its default 0, so
// FindSdlTouch(kMouseTouch, 0) finds the emulated touch.
constexpr std::int64_t kMouseTouch = -2;  // marks touch 0 driven by the mouse (SDL uses -1 for its own)

// SDL names letters by their lower-case character; a scripted 'C' means the same key.
int KeySlot(int keycode) {
    // 'C' (67) becomes 'c' (99), so both spellings share one bit.
    if (keycode >= 'A' && keycode <= 'Z') keycode += 'a' - 'A';
    // The slot indexes a 128-bit set, so any keycode outside 0 to 127, such as SDL's arrow keys,
    // gives -1 and callers must check for it.
    return keycode >= 0 && keycode < 128 ? keycode : -1;
}
}  // namespace

Input& Input::Instance() {
    static Input instance;
    return instance;
}

void Input::SetScreenSize(int widthPx, int heightPx, float pixelsPerPoint) {
    width_ = widthPx;
    height_ = heightPx;
    // A zero or negative scale falls back to 1, which keeps ToPixels from collapsing or mirroring
    // positions.
    pixelsPerPoint_ = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

// With a height of 960 and 2 pixels per point, the point (10, 20) becomes the pixel (20, 920).
glm::vec2 Input::ToPixels(float xPoints, float yPoints) const {
    // SDL counts window points from the top-left; the game counts pixels from the bottom-left.
    return {xPoints * pixelsPerPoint_, static_cast<float>(height_) - yPoints * pixelsPerPoint_};
}

// Finger events carry 0 to 1 fractions of the window, so the pixel size is used and
// pixelsPerPoint_ is not: (0.25, 0.25) on 540 by 960 gives (135, 720).
glm::vec2 Input::NormalizedToPixels(float x, float y) const {
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("Input::GetTouch: expected an index below the touch count " +
                                std::to_string(TouchCount()) + ", got " + std::to_string(index));
    return touches_[static_cast<std::size_t>(index)];
}

float Input::QueryDisplayDpi(int displayIndex) {
    float ddpi = 0.0f;
    // SDL returns nonzero on failure; the result is then 0, the value ScreenDpi's readers take as
    // unknown.
    if (SDL_GetDisplayDPI(displayIndex, &ddpi, nullptr, nullptr) != 0) return 0.0f;
    return ddpi;
}

int Input::FindTouch(int fingerId) const {
    for (std::size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

// Scripted touches are skipped because their SDL ids are just the defaults, which a real finger
// could also carry.
int Input::FindSdlTouch(std::int64_t touch, std::int64_t finger) const {
    for (std::size_t i = 0; i < tracked_.size(); ++i)
        if (!tracked_[i].scripted && tracked_[i].sdlTouch == touch && tracked_[i].sdlFinger == finger)
            return static_cast<int>(i);
    return -1;
}

// A touch that ended this frame is still listed and keeps its id until EndFrame. If finger 0 lifts
// and another lands in the same frame, the new one gets id 1.
int Input::LowestFreeFingerId() const {
    for (int id = 0;; ++id)
        if (FindTouch(id) < 0) return id;
}

void Input::Begin(int fingerId, glm::vec2 pos, Tracked tracked) {
    int existing = FindTouch(fingerId);
    if (existing >= 0) {
        // The id is still listed (it ended this frame): the new press replaces it.
        touches_.erase(touches_.begin() + existing);
        // Both lists must lose the same index, since entry i of one describes entry i of the
        // other.
        tracked_.erase(tracked_.begin() + existing);
    }
    touches_.push_back(Touch{fingerId, TouchPhase::Began, pos});
    tracked_.push_back(tracked);
}

void Input::Move(int index, glm::vec2 pos) {
    Touch& t = touches_[static_cast<std::size_t>(index)];
    // A finished touch keeps its final position for the rest of the frame.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
    t.position = pos;
    // Began outranks Moved: a touch that lands and moves within one frame is still reported as
    // Began, at its newest position.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

void Input::End(int index, glm::vec2 pos, TouchPhase phase) {
    Touch& t = touches_[static_cast<std::size_t>(index)];
    Tracked& tr = tracked_[static_cast<std::size_t>(index)];
    // The first end wins; a later release or cancel changes neither the phase nor the position.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || tr.endPending) return;
    t.position = pos;
    if (t.phase == TouchPhase::Began) {
        // A tap shorter than a frame still shows its press; the end follows in the next frame.
        tr.endPending = true;
        // The requested phase is kept so that a touch canceled in its first frame is reported as
        // Canceled in the next one, not as Ended.
        tr.pendingPhase = phase;
    } else {
        t.phase = phase;
    }
}

void Input::MouseDown(glm::vec2 pos) {
    mousePos_ = pos;
    mouseDown_ = true;
    // Held lasts until MouseUp or Reset, whereas mouseDown_ lasts only until EndFrame.
    mouseHeld_ = true;
    if (mouseAsTouch_) {
        Tracked tr;
        tr.sdlTouch = kMouseTouch;
        Begin(LowestFreeFingerId(), pos, tr);
    }
}

void Input::MouseUp(glm::vec2 pos) {
    mousePos_ = pos;
    // A release without a matching press raises no up flag. Unlike a short touch, a click within
    // one frame shows its down and up flags together.
    if (mouseHeld_) mouseUp_ = true;
    mouseHeld_ = false;
    if (mouseAsTouch_) {
        int i = FindSdlTouch(kMouseTouch, 0);
        if (i >= 0) End(i, pos, TouchPhase::Ended);
    }
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            // The position follows every motion event, including those SDL synthesizes from
            // fingers; only the emulated touch below ignores the synthesized ones.
            mousePos_ = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            if (mouseAsTouch_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                int i = FindSdlTouch(kMouseTouch, 0);
                if (i >= 0) Move(i, mousePos_);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // SDL can report a finger a second time as a mouse press. With emulation on, letting
            // that through would create a second touch for the same finger.
            if (mouseAsTouch_ && event.button.which == SDL_TOUCH_MOUSEID)
                break;  // real touches come as fingers
            MouseDown(ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (mouseAsTouch_ && event.button.which == SDL_TOUCH_MOUSEID) break;
            MouseUp(ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN: {
            Tracked tr;
            tr.sdlTouch = event.tfinger.touchId;
            tr.sdlFinger = event.tfinger.fingerId;
            Begin(LowestFreeFingerId(), NormalizedToPixels(event.tfinger.x, event.tfinger.y), tr);
            break;
        }
        case SDL_FINGERMOTION: {
            int i = FindSdlTouch(event.tfinger.touchId, event.tfinger.fingerId);
            if (i >= 0) Move(i, NormalizedToPixels(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int i = FindSdlTouch(event.tfinger.touchId, event.tfinger.fingerId);
            if (i >= 0) End(i, NormalizedToPixels(event.tfinger.x, event.tfinger.y), TouchPhase::Ended);
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are dropped so that a held key counts as down only in the frame it was
            // pressed.
            if (event.key.repeat != 0) break;
            if (const int slot = KeySlot(event.key.keysym.sym); slot >= 0)
                keysDown_.set(static_cast<std::size_t>(slot));
            break;
        default:
            break;
    }
}

bool Input::GetKeyDown(int keycode) const {
    const int slot = KeySlot(keycode);
    return slot >= 0 && keysDown_.test(static_cast<std::size_t>(slot));
}

void Input::PressKey(int keycode) {
    if (const int slot = KeySlot(keycode); slot >= 0) keysDown_.set(static_cast<std::size_t>(slot));
}

void Input::PressAt(glm::vec2 pixels, int touchId) {
    if (touchId < 0) {
        MouseDown(pixels);
        return;
    }
    // The scripted mark keeps SDL events from finding this touch; it is addressed by its finger id
    // alone. Pressing an id that is still listed replaces that touch.
    Tracked tr;
    tr.scripted = true;
    Begin(touchId, pixels, tr);
}

void Input::MoveTo(glm::vec2 pixels, int touchId) {
    if (touchId < 0) {
        mousePos_ = pixels;
        if (mouseAsTouch_) {
            int i = FindSdlTouch(kMouseTouch, 0);
            if (i >= 0) Move(i, pixels);
        }
        return;
    }
    // The lookup goes by finger id, so a script can also move a touch that a real finger or the
    // mouse started. An unknown id is ignored.
    int i = FindTouch(touchId);
    if (i >= 0) Move(i, pixels);
}

void Input::ReleaseAt(glm::vec2 pixels, int touchId) {
    if (touchId < 0) {
        MouseUp(pixels);
        return;
    }
    int i = FindTouch(touchId);
    if (i >= 0) End(i, pixels, TouchPhase::Ended);
}

void Input::CancelTouch(int touchId) {
    int i = FindTouch(touchId);
    // Canceling keeps the last known position, and a touch that began this frame still shows Began
    // first.
    if (i >= 0) End(i, touches_[static_cast<std::size_t>(i)].position, TouchPhase::Canceled);
}

// Compacts both lists in place, keeping their order. For example, an Ended touch, a Began touch
// with a pending end and a Moved touch become two entries: Ended and Stationary. Calling it before
// the frame's readers would hide presses and ends from them.
void Input::EndFrame() {
    keysDown_.reset();
    mouseDown_ = false;
    mouseUp_ = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch t = touches_[i];
        Tracked tr = tracked_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        if (tr.endPending) {
            // The delayed end becomes visible for one whole frame; the next EndFrame then removes
            // the touch.
            t.phase = tr.pendingPhase;
            tr.endPending = false;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        touches_[out] = t;
        tracked_[out] = tr;
        ++out;
    }
    // Cuts off the leftovers behind the survivors, equally in both lists so they stay parallel.
    touches_.resize(out);
    tracked_.resize(out);
}

// Touches vanish without an Ended or Canceled phase. The mouse position, screen size and platform
// settings are kept.
void Input::Reset() {
    mouseDown_ = mouseHeld_ = mouseUp_ = false;
    keysDown_.reset();
    touches_.clear();
    tracked_.clear();
}

}  // namespace engine
