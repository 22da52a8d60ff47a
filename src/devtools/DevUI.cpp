/*
 * Runs the hidden developer console: it counts taps on an invisible button, checks the access
 * code, and then draws the selected tab and forwards frame and scene events to the tabs. Start
 * connects it to the outside: an IMGUIScaler calls DrawGUI for each pass, and a SceneHook
 * registered with the engine reports scene changes. OnDestroy undoes both. Nearly everything is
 * gated by LoggedIn, which reads the application mode and a stored preference, not a member. The
 * tab names in `tabs` and the keys of `tabInstances` must stay the same set, which AddTab and
 * Remove see to.
 */
#include "devtools/DevUI.h"

#include <algorithm>

#include "core/IMGUIScaler.h"
#include "devtools/DevCrypto.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/Logger.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Subsystem.h"
#include "engine/Time.h"
#include "engine/gui/Gui.h"

namespace kel {

namespace {
// A function-local static, so the reference exists by the time it is first used. Instance creates
// a console whenever this yields null.
engine::Ref<DevUI>& InstanceRef() {
    static engine::Ref<DevUI> instance;
    return instance;
}
}  // namespace

// Hands the engine's scene notifications to the tabs.
class DevUI::SceneHook : public engine::Subsystem {
public:
    explicit SceneHook(DevUI& ui) : ui_(ui) {}
    const char* Name() const override { return "DevUI"; }
    void SceneUnloading(engine::Scene& scene) override {
        // While the console is locked, the tabs hear nothing of scene changes, just as they get no
        // ticks.
        if (!LoggedIn()) return;
        for (auto& [name, tab] : Snapshot()) tab->OnSceneUnloaded(scene);
    }
    void SceneLoaded(engine::Scene& scene) override {
        if (!LoggedIn()) return;
        for (auto& [name, tab] : Snapshot()) tab->OnSceneLoaded(scene, LoadSceneMode::Single);
    }

private:
    // A tab may add or remove tabs from its hook.
    std::map<std::string, std::shared_ptr<DevUITabBase>> Snapshot() const { return ui_.tabInstances; }
    DevUI& ui_;
};

DevUI& DevUI::Instance() {
    if (DevUI* ui = InstanceRef().Get()) return *ui;
    engine::GameObject& go = engine::GameObject::Create("DevUI");
    DevUI& ui = go.AddComponent<DevUI>();
    engine::DontDestroyOnLoad(go);
    InstanceRef() = engine::Ref<DevUI>(ui);
    return ui;
}

DevUI* DevUI::TryInstance() {
    return InstanceRef().Get();
}

bool DevUI::Visible() {
    return engine::Preferences::GetInt(kVisibleKey, 0) == 1;
}
void DevUI::SetVisible(bool visible) {
    engine::Preferences::SetInt(kVisibleKey, visible ? 1 : 0);
}
bool DevUI::LoggedIn() {
    return engine::Application::IsDevelopmentMode() || engine::Preferences::GetInt(kLoggedInKey, 0) == 1;
}
void DevUI::SetLoggedIn(bool loggedIn) {
    engine::Preferences::SetInt(kLoggedInKey, loggedIn ? 1 : 0);
}

// Without forceReplace, a name already present keeps its old tab and the new one is dropped.
void DevUI::AddTab(const std::string& uniqTabName, std::shared_ptr<DevUITabBase> tabBase, bool forceReplace) {
    if (HasTab(uniqTabName)) {
        if (!forceReplace) return;
        // Removing first keeps the name from appearing twice in `tabs`. The replacement therefore
        // moves to the end of the display order.
        Remove(uniqTabName);
    }
    tabs.push_back(uniqTabName);
    tabInstances[uniqTabName] = std::move(tabBase);
}

bool DevUI::HasTab(const std::string& uniqTabName) const {
    return tabInstances.contains(uniqTabName);
}

// Fills the gap with the last name instead of shifting the rest, so the order changes: removing B
// from A, B, C, D leaves A, D, C. An unknown name is ignored. currentTabIdx is not adjusted here;
// DrawPanel clamps it.
void DevUI::Remove(const std::string& uniqTabName) {
    const auto it = std::find(tabs.begin(), tabs.end(), uniqTabName);
    if (it == tabs.end()) return;
    *it = tabs.back();
    tabs.pop_back();
    tabInstances.erase(uniqTabName);
}

void DevUI::Remove(const DevUITabBase* tabBase) {
    for (const auto& [name, tab] : tabInstances) {
        if (tab.get() == tabBase) {
            const std::string found = name;  // Remove erases the key this refers to
            Remove(found);
            return;
        }
    }
}

std::string DevUI::Encrypt(std::string_view clearText) const {
    const DeveloperSettings& s = DeveloperSettings::Instance();
    if (!s.CanEncrypt()) return {};
    return devcrypto::Encrypt(clearText, s.passPhrase, s.salt);
}

void DevUI::PressHiddenButton() {
    if (LoggedIn()) {
        SetVisible(!Visible());
        return;
    }
    // Each counted tap restarts the timer, so the limit applies to the pause between taps, not to
    // the whole series. At nTapToOpen the counting stops and Update no longer runs the timer, so
    // the code field stays until PressBlankButton clears the count.
    if (tapCounter < nTapToOpen) {
        ++tapCounter;
        tapResetTimer.Restart();
    }
}

bool DevUI::CheckPassword() {
    // An already unlocked console, which includes development mode, returns false here without
    // deriving a key.
    if (Hash.empty() || LoggedIn()) return false;
    const std::string result = Encrypt(password);
    // Encrypt gives an empty string when the pass phrase or salt is not configured; that must not
    // count as a match.
    if (result.empty() || !devcrypto::ConstantTimeEquals(result, Hash)) return false;
    engine::Log::Info("[DevUI] Logged In");
    SetLoggedIn(true);
    Logger::Init();
    return true;
}

bool DevUI::DrawGUI(std::int32_t width, std::int32_t height) {
    using engine::Gui;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const glm::vec4 color = Gui::Color();
    // Alpha 0 hides the button while it still takes presses. The previous colour is put back right
    // after it, or the controls drawn later would be invisible too.
    Gui::SetColor({color.r, color.g, color.b, 0.0f});
    const bool pressed = Gui::Button({0, 0, kButtonSize, kButtonSize}, "");
    Gui::SetColor(color);
    if (LoggedIn()) {
        if (pressed) SetVisible(!Visible());
        if (Visible()) DrawPanel(w, h);
        return false;
    }
    if (pressed) PressHiddenButton();
    if (tapCounter >= nTapToOpen) {
        // The field reports a change of its text, so the code is checked on each edit and needs no
        // confirm button.
        if (Gui::PasswordField({0, kButtonSize, 200, 200}, password)) CheckPassword();
        if (Gui::Button({0, kButtonSize + 200, 200, 200}, "")) PressBlankButton();
    }
    return false;
}

void DevUI::DrawPanel(float width, float height) {
    using engine::Gui;
    const float top = static_cast<float>(static_cast<int>(kButtonSize));
    if (tabs.empty()) {
        Gui::Label({0, top, width, 30}, "No Tab Added");
        return;
    }
    const engine::GuiRect panel{0, top, width, height - top};
    Gui::Box(panel);
    Gui::BeginArea(panel);
    Gui::Space(100);
    // Remove may have shortened the list since the last pass: index 4 with three tabs left becomes
    // 2. The early return for an empty list keeps the upper bound from being -1.
    currentTabIdx = std::clamp(currentTabIdx, 0, static_cast<std::int32_t>(tabs.size()) - 1);
    currentTabIdx = Gui::LayoutSelectionGrid(currentTabIdx, tabs, 4);
    Gui::Space(32);
    // The tab may remove itself while it draws; hold it for the call.
    const std::shared_ptr<DevUITabBase> tab = tabInstances[tabs[static_cast<std::size_t>(currentTabIdx)]];
    // 132 is the sum of the two spaces above, 100 and 32. At a height of 700 the tab is given 700
    // - 30 - 132 = 538.
    if (tab) tab->DrawTab(width, height - top - 132);
    Gui::EndArea();
}

void DevUI::Start() {
    engine::Log::Info("[DevUI] Initialized");
    const DeveloperSettings& settings = DeveloperSettings::Instance();
    for (const std::string& error : settings.errors) engine::Log::Error("[DevUI] {}", error);
    Hash = settings.hash;
    if (!settings.CanUnlock() && !engine::Application::IsDevelopmentMode())
        engine::Log::Warning(
            "[DevUI] No access code configured (hash, passPhrase and salt in {} or PAWPATH_DEVUI_HASH, "
            "PAWPATH_DEVUI_PASSPHRASE, PAWPATH_DEVUI_SALT): the console cannot be unlocked",
            DeveloperSettings::kFileName);
    // The callback holds a Ref instead of `this`, because the scaler sits on its own object. Once
    // the console is gone it returns true, where DrawGUI returns false to stay.
    engine::Ref<DevUI> self(*this);
    IMGUIScaler& scaler = IMGUIScaler::Create("DevConsole", 350, 700, [self](std::int32_t w, std::int32_t h) {
        DevUI* ui = self.Get();
        return ui ? ui->DrawGUI(w, h) : true;
    });
    engine::DontDestroyOnLoad(scaler.GetGameObject());
    scaler_ = engine::Ref<IMGUIScaler>(scaler);
    sceneHook_ = std::make_unique<SceneHook>(*this);
    engine::Engine::Instance().AddSubsystem(*sceneHook_);
    // A device unlocked in an earlier run records again from the start of this one.
    Logger::Init();
}

void DevUI::Update() {
    if (tapCounter < nTapToOpen) {
        if (tapResetTimer.Update(engine::Time::DeltaTime())) tapCounter = 0;
    }
    if (!LoggedIn()) return;
    for (auto& [name, tab] : tabInstances) tab->Tick();
}

void DevUI::FixedUpdate() {
    if (!LoggedIn()) return;
    for (auto& [name, tab] : tabInstances) tab->PhysicsTick();
}

void DevUI::LateUpdate() {
    if (!LoggedIn()) return;
    for (auto& [name, tab] : tabInstances) tab->LateTick();
}

void DevUI::OnDestroy() {
    // The engine must forget the hook before it is freed, since the hook was registered by
    // reference. TryInstance allows for an engine that is already gone.
    if (sceneHook_) {
        if (engine::Engine* e = engine::Engine::TryInstance()) e->ForgetSubsystem(*sceneHook_);
        sceneHook_.reset();
    }
    // The scaler's object was kept across scene loads in Start, so it is removed explicitly here.
    if (IMGUIScaler* s = scaler_.Get()) engine::Destroy(s->GetGameObject());
    // The log file belongs to this engine's data folder.
    Logger::Shutdown();
}

}  // namespace kel
