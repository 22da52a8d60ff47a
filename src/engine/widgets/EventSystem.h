#pragma once

// EventSystem: turns pointers into presses, clicks and drags on widgets.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Input;
class WidgetSystem;

// Turns pointers into presses, clicks and drags on widgets, and says which pointer is over a widget. The
// mouse is pointer -1; touches use their finger ids. While touches are present they drive the widgets instead
// of the mouse (a desktop that makes touches from the mouse would otherwise click twice).
class EventSystem {
public:
    explicit EventSystem(WidgetSystem& widgets) : widgets_(widgets) {}

    // Reads this frame's pointers. Widgets must be laid out.
    void Process(const Input& input);

    // Whether the pointer was over a widget (one that takes hits) when last processed.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The widget the pointer was over, 0 for none.
    std::uint64_t HoveredNode(int pointerId = -1) const;

    float pixelDragThreshold = 10.0f;

private:
    struct Pointer {
        int id = -1;
        bool seen = false;
        bool down = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        std::uint64_t hovered = 0;
        std::uint64_t press = 0;  // button the press went to
        std::uint64_t drag = 0;   // scroll rect a drag may go to
        bool dragging = false;
        bool eligibleForClick = false;
    };
    Pointer& Get(int id);
    const Pointer* Find(int id) const;
    void Press(Pointer& p);
    void Move(Pointer& p);
    void Release(Pointer& p, bool canceled);

    WidgetSystem& widgets_;
    std::vector<Pointer> pointers_;
    std::vector<std::uint64_t> pressedButtons_;
};

}  // namespace engine
