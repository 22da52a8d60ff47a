#pragma once

// NotificationManager: short text notes stacked on screen for a while, and the windows that show them.

#include <string>
#include <vector>

#include "core/IMGUIScaler.h"
#include "core/Timer.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/gui/Gui.h"

namespace kel {

// One note on screen: its text (with line breaks), where it was last drawn (virtual units) and how long it
// has been shown.
struct NotificationWindow {
    std::string message;
    engine::GuiRect rect;
    Timer lifeTimer;
};

// Short text notes stacked at the right edge of the screen, each shown for a given time, drawn through its
// own scaler over a 350 x 700 canvas. For development use; it lives to the end of the process.
class NotificationManager : public engine::Component {
public:
    static constexpr int kCharactersPerLine = 30;

    static inline engine::Ref<NotificationManager> instance;

    engine::Ref<IMGUIScaler> scaler;
    std::vector<NotificationWindow> notificationWindows;  // newest first

    // The manager, created (and kept across scene loads) on first use.
    static NotificationManager& Instance();
    // Shows message for time seconds.
    static void AddNotification(const std::string& message, float time);

    // Lays the notes out top-down at the right edge of a canvas virtualWidth wide, keeping each rectangle.
    void LayoutWindows(float virtualWidth);

    void Awake() override;
    void Update() override;

private:
    void Add(const std::string& message, float time);
    bool Draw();
};

// Registers the core kit's GUI component types (scaler, notification manager, selection marker).
void RegisterCoreGuiComponents();

}  // namespace kel
