#pragma once

// Gui: immediate-mode widget functions (boxes, labels, buttons, text fields) in GUI units.

#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// A rectangle in GUI units: (x, y) is the top-left corner, y grows downwards.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Immediate-mode widgets, valid inside a GuiContext pass. Every call names its rectangle in GUI units, which
// SetScale maps to pixels (the GUI matrix of a virtual resolution). Widgets are told apart by call order
// within a pass, so a pass should draw the same widgets in the same order from frame to frame. Outside a pass
// or without GL every call draws nothing and reports nothing pressed or changed.
class Gui {
public:
    // True inside a pass of an active GuiContext.
    static bool Available();

    // Units-to-pixels factor for the rest of the pass (1 at the start of every pass).
    static void SetScale(float scale);
    static float Scale();
    // Tint of everything drawn next; its alpha fades whole widgets (alpha 0 draws them invisible but usable).
    static void SetColor(const glm::vec4& color);
    static glm::vec4 Color();

    // Absolutely placed widgets.
    static void Box(const GuiRect& rect, std::string_view text = {});
    static void Label(const GuiRect& rect, std::string_view text);
    // True in the frame the button is released over itself after being pressed on it.
    static bool Button(const GuiRect& rect, std::string_view text);
    // Single-line fields edited in place; true in the frame the text changed. Password fields show '*'.
    static bool TextField(const GuiRect& rect, std::string& text);
    static bool PasswordField(const GuiRect& rect, std::string& text);
    // A grid of toggle buttons, xCount per row; returns the selected index (the pressed one, else selected).
    static int SelectionGrid(const GuiRect& rect, int selected, std::span<const std::string> texts,
                             int xCount);
    // A clipped, scrollable region of rect showing content of contentSize; returns the scroll offset (units),
    // which the caller passes back next frame. Close with EndScrollView.
    static glm::vec2 BeginScrollView(const GuiRect& rect, glm::vec2 scroll, glm::vec2 contentSize);
    static void EndScrollView();

    // Automatic layout: widgets stack top-down inside an area; a width or height of 0 means "fit".
    static void BeginArea(const GuiRect& rect);
    static void EndArea();
    static void LayoutLabel(std::string_view text);
    static bool LayoutButton(std::string_view text, float width = 0, float height = 0);
    static bool LayoutTextField(std::string& text, float width = 0);
    static bool LayoutPasswordField(std::string& text, float width = 0);
    static int LayoutSelectionGrid(int selected, std::span<const std::string> texts, int xCount);
    static void Space(float units);
    // Scroll view filling the rest of the area (height 0) or the given height.
    static glm::vec2 BeginLayoutScrollView(glm::vec2 scroll, float height = 0);
    static void EndLayoutScrollView();
    // Rectangle of the last layout widget, in units relative to its area.
    static GuiRect LastRect();
};

}  // namespace engine
