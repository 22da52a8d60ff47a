#pragma once

// Internal to the GUI: the root window and per-pass state between GuiContext and the Gui functions.

namespace engine {
class GuiContext;
}

// Between GuiContext and the Gui widget functions: the root window, the per-pass state.
namespace engine::gui_detail {
void BeginRoot(GuiContext& context);
void EndRoot();
void BeginPass(int passId);
void EndPass();
}  // namespace engine::gui_detail
