/*
 * Turns widget calls in GUI units into Dear ImGui calls in pixels. A single shared State holds the
 * current scale, tint, open scopes and widget counter. BeginRoot opens a full-window host,
 * BeginPass and EndPass bracket each caller's drawing, and EndRoot closes the host, in that order.
 * Widgets do nothing unless a pass is running; otherwise they place themselves, take an id from
 * the counter and convert sizes through Px. Scroll views and areas are child windows tracked on a
 * stack, so a pass that leaves some open can still be closed properly.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiState.h"

namespace engine {

namespace {

// Font height of one line in GUI units at scale 1.
constexpr float kUnitFontSize = 13.0f;

enum class Scope { Area, ScrollView, LayoutScrollView };

struct State {
    GuiContext* context = nullptr;
    bool inPass = false;
    float scale = 1.0f;
    glm::vec4 color{1.0f};
    // The unscaled, untinted style copied in BeginRoot. ApplyStyle starts from it each time, and
    // EndPass and EndRoot put it back.
    ImGuiStyle base;
    int widget = 0;  // call-order id within the pass
    // Open child windows, innermost last; EndChildScope closes only the last one.
    std::vector<Scope> scopes;
    GuiRect lastRect;
    std::string label;  // reused so labels cost no allocation once grown
};

State& S() {
    static State s;
    return s;
}

bool Ready() {
    return S().inPass;
}

float Px(float units) {
    return units * S().scale;
}
ImVec2 Px(float x, float y) {
    return ImVec2(x * S().scale, y * S().scale);
}

// Makes the null-terminated copy that ImGui's labels need, as a string_view need not end in a
// null. The next call overwrites the buffer, so use the pointer before then.
const char* CStr(std::string_view text) {
    S().label.assign(text);
    return S().label.c_str();
}

// The glyphs were rasterised at the atlas size, so the factor converts from that to 13 units per
// line. With a 32-pixel atlas and scale 2 it is 2 * 13 / 32 = 0.8125, which makes 26-pixel text in
// the root window.
void ApplyFontScale() {
    if (S().context) ImGui::SetWindowFontScale(S().scale * kUnitFontSize / S().context->AtlasFontSize());
}

// Rebuilds the live style from the base instead of adjusting it in place, so repeated calls do not
// compound: scale 2 followed by scale 3 gives 3 times the base sizes, not 6. Red, green and blue
// multiply each colour, while alpha goes into the style's global alpha.
void ApplyStyle() {
    State& s = S();
    ImGuiStyle style = s.base;
    style.ScaleAllSizes(s.scale);
    for (ImVec4& c : style.Colors) {
        c.x *= s.color.r;
        c.y *= s.color.g;
        c.z *= s.color.b;
    }
    style.Alpha = std::clamp(s.color.a, 0.0f, 1.0f);
    ImGui::GetStyle() = style;
}

// Every widget gets an id from its place in the call order.
struct WidgetId {
    WidgetId() { ImGui::PushID(S().widget++); }
    ~WidgetId() { ImGui::PopID(); }
};

// The cursor position is local to the current window, so inside an area or scroll view the
// rectangle counts from that child's corner.
void Place(const GuiRect& r) {
    ImGui::SetCursorPos(Px(r.x, r.y));
}

// ImGui reports item rectangles in screen pixels, so the window's origin is subtracted before
// dividing by the scale. At scale 2, in a window at x = 100, an item from 120 to 180 becomes x =
// 10, width = 30.
void RememberLastItem() {
    ImVec2 origin = ImGui::GetWindowPos();
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    float s = S().scale;
    S().lastRect = {(a.x - origin.x) / s, (a.y - origin.y) / s, (b.x - a.x) / s, (b.y - a.y) / s};
}

// Child windows take their id from the call order in the parent (an id pushed around BeginChild would be
// popped from the child's stack).
void BeginChildScope(ImVec2 size, ImGuiWindowFlags flags, Scope scope) {
    const ImGuiID id = ImGui::GetID(reinterpret_cast<const void*>(static_cast<intptr_t>(S().widget++)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild(id, size, false, flags);
    ImGui::PopStyleVar();
    ApplyFontScale();
    S().scopes.push_back(scope);
}

// Closes the innermost scope only if it is of the given kind. Calling EndArea while a scroll view
// is still open changes nothing, and EndPass closes whatever remains.
bool EndChildScope(Scope scope) {
    State& s = S();
    if (s.scopes.empty() || s.scopes.back() != scope) return false;  // unbalanced End: ignored
    ImGui::EndChild();
    s.scopes.pop_back();
    return true;
}

// Keeps a scroll view's offset in step with the caller's value: the caller's wins when it changed it.
glm::vec2 SyncScroll(glm::vec2 wanted) {
    // The storage belongs to the current window, so this must run after BeginChildScope; each
    // scroll view then keeps its own pair of values under the same two keys.
    ImGuiStorage* st = ImGui::GetStateStorage();
    const ImGuiID kx = ImGui::GetID("##scroll_x"), ky = ImGui::GetID("##scroll_y");
    // What we returned last frame (-1 on the first): a different value passed in now is the caller's own.
    const glm::vec2 last(st->GetFloat(kx, -1.0f), st->GetFloat(ky, -1.0f));
    glm::vec2 now(ImGui::GetScrollX() / S().scale, ImGui::GetScrollY() / S().scale);
    for (int axis = 0; axis < 2; ++axis) {
        const bool first = last[axis] < 0.0f;
        // If 40 was returned last frame and the user has since scrolled to 55, a caller passing 40
        // back has changed nothing and gets 55. A caller passing 0 differs from 40, so the view
        // moves to 0.
        const bool callerChanged = first ? wanted[axis] > 0.0f : std::abs(wanted[axis] - last[axis]) > 1e-3f;
        if (!callerChanged) continue;
        if (axis == 0) ImGui::SetScrollX(Px(wanted.x));
        if (axis == 1) ImGui::SetScrollY(Px(wanted.y));
        // ImGui applies a scroll request when the window next begins, so GetScroll still gives the
        // old offset here. Reporting the wanted value keeps the caller and the stored value in
        // agreement.
        now[axis] = wanted[axis];
    }
    st->SetFloat(kx, now.x);
    st->SetFloat(ky, now.y);
    return now;
}

// Draws one button per text, row by row, with cell in pixels. The layout form lets ImGui's cursor
// start each new row, while the other computes each position from origin. An out-of-range selected
// highlights nothing and is returned unchanged unless a button is pressed.
int Grid(ImVec2 origin, ImVec2 cell, int selected, std::span<const std::string> texts, int xCount,
         bool layout) {
    xCount = std::max(1, xCount);
    int result = selected;
    // Taken from the live style, so the highlight carries the current tint.
    const ImVec4 active = ImGui::GetStyle().Colors[ImGuiCol_ButtonActive];
    for (size_t i = 0; i < texts.size(); ++i) {
        // With three columns, index 4 lands in column 1 of row 1.
        const int col = static_cast<int>(i) % xCount, row = static_cast<int>(i) / xCount;
        if (layout) {
            if (col > 0) ImGui::SameLine(0.0f, 0.0f);
        } else {
            ImGui::SetCursorPos(ImVec2(origin.x + cell.x * static_cast<float>(col),
                                       origin.y + cell.y * static_cast<float>(row)));
        }
        WidgetId id;
        const bool isSelected = static_cast<int>(i) == selected;
        if (isSelected) ImGui::PushStyleColor(ImGuiCol_Button, active);
        if (ImGui::Button(CStr(texts[i]), cell)) result = static_cast<int>(i);
        if (isSelected) ImGui::PopStyleColor();
    }
    return result;
}

}  // namespace

namespace gui_detail {

void BeginRoot(GuiContext& context) {
    State& s = S();
    s.context = &context;
    // Copied before the style pushes below, so their temporary values do not become part of the
    // base.
    s.base = ImGui::GetStyle();
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##pawpath_gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(2);
}

void EndRoot() {
    ImGui::End();
    ImGui::GetStyle() = S().base;
    S().context = nullptr;
}

void BeginPass(int passId) {
    State& s = S();
    // Keeps widget 0 of one pass distinct from widget 0 of another, and stops a change in one pass
    // from shifting the ids of the next.
    ImGui::PushID(passId);
    s.inPass = true;
    s.widget = 0;
    s.scale = 1.0f;
    s.color = glm::vec4(1.0f);
    s.scopes.clear();
    // Needed after the resets above, because the style and font factor are derived from scale and
    // colour.
    ApplyStyle();
    ApplyFontScale();
}

void EndPass() {
    State& s = S();
    // A pass that forgot to close its areas or scroll views (or threw) is closed here so the frame stays
    // sound.
    while (!s.scopes.empty()) {
        ImGui::EndChild();
        s.scopes.pop_back();
    }
    s.inPass = false;
    ImGui::GetStyle() = s.base;
    // The id was pushed in the root window, so all child windows must be closed before it is
    // popped.
    ImGui::PopID();
}

}  // namespace gui_detail

bool Gui::Available() {
    return Ready();
}

void Gui::SetScale(float scale) {
    // The negated comparison also rejects NaN. Zero must stay out because scroll offsets and
    // remembered rectangles are divided by the scale.
    if (!Ready() || !(scale > 0.0f) || !std::isfinite(scale)) return;
    S().scale = scale;
    ApplyStyle();
    ApplyFontScale();
}

float Gui::Scale() {
    return S().scale;
}

void Gui::SetColor(const glm::vec4& color) {
    if (!Ready()) return;
    S().color = color;
    ApplyStyle();
}

glm::vec4 Gui::Color() {
    return S().color;
}

void Gui::Box(const GuiRect& rect, std::string_view text) {
    if (!Ready()) return;
    WidgetId id;
    // The box is painted straight into the draw list and is not an ImGui item, so the cursor is
    // saved here and put back at the end to leave the layout undisturbed.
    ImVec2 origin = ImGui::GetCursorScreenPos();
    Place(rect);
    ImVec2 a = ImGui::GetCursorScreenPos();
    ImVec2 b(a.x + Px(rect.width), a.y + Px(rect.height));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImGuiStyle& st = ImGui::GetStyle();
    dl->AddRectFilled(a, b, ImGui::GetColorU32(ImGuiCol_WindowBg), st.FrameRounding);
    dl->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_Border), st.FrameRounding);
    if (!text.empty()) {
        ImVec2 ts = ImGui::CalcTextSize(text.data(), text.data() + text.size());
        // Centres the text horizontally: 80 pixels of text in a 200-pixel box start 60 pixels in.
        // Wider text overhangs both sides equally and is cut by the clip rectangle.
        ImVec2 at(a.x + (b.x - a.x - ts.x) * 0.5f, a.y + st.FramePadding.y);
        dl->PushClipRect(a, b, true);
        dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, ImGui::GetColorU32(ImGuiCol_Text),
                    text.data(), text.data() + text.size());
        dl->PopClipRect();
    }
    ImGui::SetCursorScreenPos(origin);
}

void Gui::Label(const GuiRect& rect, std::string_view text) {
    if (!Ready()) return;
    WidgetId id;
    Place(rect);
    ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::PushClipRect(a, ImVec2(a.x + Px(rect.width), a.y + Px(rect.height)), true);
    // The wrap position is measured from the window's left edge, not from the label, hence the
    // added cursor position.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + Px(rect.width));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopClipRect();
}

bool Gui::Button(const GuiRect& rect, std::string_view text) {
    if (!Ready()) return false;
    WidgetId id;
    Place(rect);
    return ImGui::Button(CStr(text), Px(rect.width, rect.height));
}

namespace {
// Shared by all four text fields. A null rect means automatic layout; otherwise only the position
// and width of the rect are used, and the height follows the font and frame padding.
bool Field(const GuiRect* rect, float width, std::string& text, bool password) {
    if (!Ready()) return false;
    WidgetId id;
    if (rect) Place(*rect);
    // A width of -FLT_MIN tells ImGui to stretch the field to the right edge.
    float w = rect ? Px(rect->width) : width > 0 ? Px(width) : -FLT_MIN;
    ImGui::SetNextItemWidth(w);
    bool changed = ImGui::InputText("##field", &text, password ? ImGuiInputTextFlags_Password : 0);
    if (!rect) RememberLastItem();
    return changed;
}
}  // namespace

bool Gui::TextField(const GuiRect& rect, std::string& text) {
    return Field(&rect, 0, text, false);
}
bool Gui::PasswordField(const GuiRect& rect, std::string& text) {
    return Field(&rect, 0, text, true);
}

int Gui::SelectionGrid(const GuiRect& rect, int selected, std::span<const std::string> texts, int xCount) {
    if (!Ready() || texts.empty()) return selected;
    xCount = std::max(1, xCount);
    // Rounds up so a partly filled last row counts: 7 texts in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (static_cast<int>(texts.size()) + xCount - 1) / xCount;
    ImVec2 cell(Px(rect.width) / static_cast<float>(xCount), Px(rect.height) / static_cast<float>(rows));
    return Grid(Px(rect.x, rect.y), cell, selected, texts, xCount, false);
}

glm::vec2 Gui::BeginScrollView(const GuiRect& rect, glm::vec2 scroll, glm::vec2 contentSize) {
    if (!Ready()) return scroll;
    Place(rect);
    BeginChildScope(Px(rect.width, rect.height), ImGuiWindowFlags_HorizontalScrollbar, Scope::ScrollView);
    // An invisible item of the full content size gives ImGui the range to scroll over, since
    // absolutely placed widgets need not fill it.
    ImGui::Dummy(Px(contentSize.x, contentSize.y));
    glm::vec2 now = SyncScroll(scroll);
    // Returns to the content's corner, as the placeholder moved the cursor below itself.
    ImGui::SetCursorPos(ImVec2(0, 0));
    return now;
}

void Gui::EndScrollView() {
    if (Ready()) EndChildScope(Scope::ScrollView);
}

void Gui::BeginArea(const GuiRect& rect) {
    if (!Ready()) return;
    Place(rect);
    BeginChildScope(
        Px(rect.width, rect.height),
        ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse,
        Scope::Area);
}

void Gui::EndArea() {
    if (Ready()) EndChildScope(Scope::Area);
}

void Gui::LayoutLabel(std::string_view text) {
    if (!Ready()) return;
    // Zero means wrapping at the right edge of the window's content region.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    RememberLastItem();
}

bool Gui::LayoutButton(std::string_view text, float width, float height) {
    if (!Ready()) return false;
    WidgetId id;
    bool pressed =
        ImGui::Button(CStr(text), ImVec2(width > 0 ? Px(width) : -FLT_MIN, height > 0 ? Px(height) : 0));
    RememberLastItem();
    return pressed;
}

bool Gui::LayoutTextField(std::string& text, float width) {
    return Field(nullptr, width, text, false);
}
bool Gui::LayoutPasswordField(std::string& text, float width) {
    return Field(nullptr, width, text, true);
}

int Gui::LayoutSelectionGrid(int selected, std::span<const std::string> texts, int xCount) {
    if (!Ready() || texts.empty()) return selected;
    xCount = std::max(1, xCount);
    // Without spacing the cells touch, so the grid's size is exactly columns times rows of cells,
    // as the rectangle below assumes.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImVec2 cell(ImGui::GetContentRegionAvail().x / static_cast<float>(xCount), ImGui::GetFrameHeight());
    // Saved first because drawing the buttons moves the cursor.
    ImVec2 start = ImGui::GetCursorPos();
    int result = Grid(start, cell, selected, texts, xCount, true);
    ImGui::PopStyleVar();
    const int rows = (static_cast<int>(texts.size()) + xCount - 1) / xCount;
    float s = S().scale;
    // Covers the whole grid, including unused cells in the last row: 5 texts in 2 columns count as
    // 3 rows.
    S().lastRect = {start.x / s, start.y / s, cell.x * static_cast<float>(xCount) / s,
                    cell.y * static_cast<float>(rows) / s};
    return result;
}

void Gui::Space(float units) {
    if (!Ready()) return;
    ImGui::Dummy(ImVec2(0, Px(units)));
}

glm::vec2 Gui::BeginLayoutScrollView(glm::vec2 scroll, float height) {
    if (!Ready()) return scroll;
    // A child height of 0 takes the remaining space. No content size is given, as ImGui measures
    // it from the widgets drawn inside.
    BeginChildScope(ImVec2(0, height > 0 ? Px(height) : 0), 0, Scope::LayoutScrollView);
    return SyncScroll(scroll);
}

void Gui::EndLayoutScrollView() {
    if (Ready()) EndChildScope(Scope::LayoutScrollView);
}

// Only automatically laid out widgets update this; absolutely placed ones leave the earlier value.
GuiRect Gui::LastRect() {
    return S().lastRect;
}

}  // namespace engine
