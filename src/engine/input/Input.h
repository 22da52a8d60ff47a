#pragma once

// Input: this frame's touches, mouse, keys and screen size, fed by the platform's events.

#include <SDL2/SDL_events.h>

#include <bitset>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One tracked touch. fingerId is small and stable for the touch's life: the lowest id not held by another
// touch.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};  // pixels, origin at the bottom-left of the screen
};

// Per-frame pointer state. SDL events (or scripted presses) are applied as they arrive; EndFrame retires the
// frame: ended touches go, began/moved ones become stationary, button down/up flags clear.
class Input {
public:
    // The process-wide instance the frame loop feeds and the framework reads.
    static Input& Instance();

    // Screen size in pixels and the pixels per SDL window point (high-density displays report more than 1).
    void SetScreenSize(int widthPx, int heightPx, float pixelsPerPoint = 1.0f);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    void HandleEvent(const SDL_Event& event);
    void BeginFrame() {}
    void EndFrame();

    // Scripted input. touchId -1 drives the mouse (primary button), 0 and up a touch with that finger id.
    void PressAt(glm::vec2 pixels, int touchId = -1);
    void MoveTo(glm::vec2 pixels, int touchId = -1);
    void ReleaseAt(glm::vec2 pixels, int touchId = -1);
    void CancelTouch(int touchId);

    // Mouse; button 0 is the primary button (the only one tracked).
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
    glm::vec2 MousePosition() const { return mousePos_; }

    // Keys pressed this frame, by SDL keycode. Only the ASCII range is tracked (letters, digits, space);
    // held keys repeating do not count again. PressKey scripts a press ('A' counts as SDLK_a).
    bool GetKeyDown(int keycode) const;
    void PressKey(int keycode);

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const;  // std::out_of_range names the index
    const std::vector<Touch>& Touches() const { return touches_; }

    // Dots per inch of the screen; 0 or less when unknown.
    float ScreenDpi() const { return dpi_; }
    void SetScreenDpi(float dpi) { dpi_ = dpi; }
    // The display's diagonal DPI as SDL reports it, or 0 when it cannot tell.
    static float QueryDisplayDpi(int displayIndex);

    bool IsMobilePlatform() const { return mobile_; }
    void SetMobilePlatform(bool mobile) { mobile_ = mobile; }
    // When set, the mouse's primary button also drives touch 0 (testing touch code on a desktop).
    void SetMouseEmulatesTouch(bool on) { mouseAsTouch_ = on; }

    // Forgets every touch and button (for a new scripted session).
    void Reset();

private:
    struct Tracked {
        bool scripted = false;
        std::int64_t sdlTouch = 0;
        std::int64_t sdlFinger = 0;
        bool endPending = false;  // ended in the frame it began: reported next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
    };
    glm::vec2 ToPixels(float xPoints, float yPoints) const;
    glm::vec2 NormalizedToPixels(float x, float y) const;
    int FindTouch(int fingerId) const;
    int FindSdlTouch(std::int64_t touch, std::int64_t finger) const;
    int LowestFreeFingerId() const;
    void Begin(int fingerId, glm::vec2 pos, Tracked tracked);
    void Move(int index, glm::vec2 pos);
    void End(int index, glm::vec2 pos, TouchPhase phase);
    void MouseDown(glm::vec2 pos);
    void MouseUp(glm::vec2 pos);

    int width_ = 540;
    int height_ = 960;
    float pixelsPerPoint_ = 1.0f;
    float dpi_ = 0.0f;
    bool mobile_ = false;
    bool mouseAsTouch_ = false;

    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    bool mouseUp_ = false;
    glm::vec2 mousePos_{0.0f};
    std::bitset<128> keysDown_;

    std::vector<Touch> touches_;
    std::vector<Tracked> tracked_;  // parallel to touches_
};

}  // namespace engine
