#pragma once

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
