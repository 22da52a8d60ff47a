// The hidden developer console: an invisible 30 x 30 button at the top left that, after ten quick taps and
// the access code, opens a panel of tabs drawn through the immediate GUI at a virtual 350 x 700. Unlocking
// and the panel's open state are remembered in the stored preferences.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Timer.h"
#include "devtools/DevUITabBase.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace kel {

class IMGUIScaler;

class DevUI : public engine::Component {
public:
    static constexpr std::int32_t nTapToOpen = 10;
    static constexpr float kButtonSize = 30.0f;
    static constexpr const char* kVisibleKey = "com.keltogames.devuivisible";
    static constexpr const char* kLoggedInKey = "com.keltogames.devuiloggedin";

    std::map<std::string, std::shared_ptr<DevUITabBase>> tabInstances;
    std::vector<std::string> tabs;  // display order
    std::int32_t currentTabIdx = 0;
    std::int32_t tapCounter = 0;
    std::string password;  // the text typed into the access-code field
    Timer tapResetTimer{0.5f};
    // The expected Encrypt result, from the developer settings; empty: the console cannot be unlocked.
    std::string Hash;

    // The one console of the run, created (on an object that survives scene loads) on first use.
    static DevUI& Instance();
    // The console if it exists, without creating it.
    static DevUI* TryInstance();

    static bool Visible();
    static void SetVisible(bool visible);
    // Always true in development mode.
    static bool LoggedIn();
    static void SetLoggedIn(bool loggedIn);

    void AddTab(const std::string& uniqTabName, std::shared_ptr<DevUITabBase> tabBase,
                bool forceReplace = false);
    bool HasTab(const std::string& uniqTabName) const;
    void Remove(const std::string& uniqTabName);
    void Remove(const DevUITabBase* tabBase);

    // The Base64 result for a clear text with the configured pass phrase and salt; empty when they are not
    // configured.
    std::string Encrypt(std::string_view clearText) const;

    // The scaler's drawing function, in virtual units; always false (the console stays).
    bool DrawGUI(std::int32_t width, std::int32_t height);

    // What the drawing does on a press of the hidden button, on a change of the code field and on a press of
    // the blank button (exposed for scripted use).
    void PressHiddenButton();
    // Compares Encrypt(password) with Hash; on a match logs in and starts the logger. True when it matched.
    bool CheckPassword();
    void PressBlankButton() { tapCounter = 0; }
    bool CodeFieldShown() const { return !LoggedIn() && tapCounter >= nTapToOpen; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    class SceneHook;
    void DrawPanel(float width, float height);

    engine::Ref<IMGUIScaler> scaler_;
    std::unique_ptr<SceneHook> sceneHook_;
};

}  // namespace kel
