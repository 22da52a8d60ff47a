/*
 * Implements the tabs that the console offers by default and the function that registers them.
 * Each tab draws itself through the immediate GUI, so a button's action runs inside the drawing
 * pass in which it was pressed. The performance tab is fed from two sides: Tick records frame
 * times, while Lines computes the figures when the tab is drawn. The cheat tab works directly on
 * CheatManager's registry, which its own buttons may change during the walk. AddDefaultTabs ties
 * them to the DevUI instance and creates that instance if needed.
 */
#include "devtools/DevUITabs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>

#include "devtools/CheatManager.h"
#include "devtools/DevUI.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/Logger.h"
#include "engine/Application.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/gui/Gui.h"
#include "save/SaveUtils.h"

namespace kel {

using engine::Gui;

// ---- Main

void MainTab::DrawTab(float, float) {
    Gui::LayoutLabel("Main");
    Gui::LayoutLabel(engine::Application::DeviceName());
    if (Gui::LayoutButton("Reset Data")) ResetData();
    if (Gui::LayoutButton("Pause")) TogglePause();
}

void MainTab::ResetData() {
    SaveUtils::ResetAllData();
}

void MainTab::TogglePause() {
    // Only a scale of exactly 0 counts as paused. Resuming sets 1, so a slow-motion scale of 0.5
    // is not restored after a pause.
    engine::Time::SetTimeScale(engine::Time::TimeScale() == 0.0f ? 1.0f : 0.0f);
}

// ---- Performance

void PerformanceTab::Tick() {
    // The real frame time: with the game paused (time scale 0) the scaled step would read as infinite FPS.
    const float dt = engine::Time::UnscaledDeltaTime();
    deltaTimeSamples[static_cast<std::size_t>(sampleIdx)] = dt;
    // The samples form a ring: after index 31 the next frame overwrites index 0.
    sampleIdx = (sampleIdx + 1) % static_cast<std::int32_t>(deltaTimeSamples.size());
    minFpsTimer += dt;
}

std::string PerformanceTab::Format(const char* label, float value) {
    return fmt::format("{}: {:.1f}", label, value);
}

std::array<std::string, 4> PerformanceTab::Lines(float dt) {
    // Averages the times and inverts afterwards, which weights slow frames by their length: half
    // the samples at 0.01 s and half at 0.03 s give 0.02 s, so 50 FPS.
    const float mean = std::accumulate(deltaTimeSamples.begin(), deltaTimeSamples.end(), 0.0f) /
                       static_cast<float>(deltaTimeSamples.size());
    std::array<std::string, 4> lines;
    lines[0] = Format("Mean FPS", 1.0f / mean);
    lines[1] = Format("FPS", 1.0f / dt);
    meanUpdateTimer += dt;
    if (meanUpdateTimer > 1.0f) {
        // Subtracting keeps the overshoot for the next interval: 1.02 leaves 0.02. Between updates
        // `oldMean` holds still so the line can be read, and it shows 0 until the first interval
        // is over.
        meanUpdateTimer -= 1.0f;
        oldMean = 1.0f / mean;
    }
    lines[2] = Format("1 Sec Mean FPS", oldMean);
    // The window starts afresh after ten seconds and does not slide. Tick advances this timer,
    // while the minimum is taken just when Lines runs. The FLT_MAX set here is replaced by the
    // current rate two statements later, so it does not reach the label.
    if (minFpsTimer > 10.0f) {
        minFpsTimer = 0.0f;
        minFps = FLT_MAX;
    }
    minFps = std::min(minFps, 1.0f / dt);
    lines[3] = Format("Min FPS Last 10 Sec", minFps);
    return lines;
}

void PerformanceTab::DrawTab(float, float) {
    for (const std::string& line : Lines(engine::Time::UnscaledDeltaTime())) Gui::LayoutLabel(line);
}

// ---- Scene

std::string SceneTab::Label(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SceneTab::Scenes() {
    std::vector<std::string> scenes;
    // Keeps the first occurrence, so a scene's position comes from the earliest source that names
    // it. Paths are compared as plain text, which is why the files found below get the "scenes/"
    // prefix.
    const auto add = [&](const std::string& path) {
        if (std::find(scenes.begin(), scenes.end(), path) == scenes.end()) scenes.push_back(path);
    };
    const int count = engine::SceneManager::SceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) add(engine::SceneManager::GetScenePathByBuildIndex(i));
    for (const std::string& s : extraScenes) add(s);
    const std::filesystem::path root = engine::Engine::Instance().GetAssets().ContentRoot();
    std::error_code ec;
    std::vector<std::string> others;
    // The error_code overloads turn a missing or unreadable folder into an early end of the loop
    // instead of an exception.
    for (std::filesystem::directory_iterator it(root / "scenes", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") others.push_back("scenes/" + it->path().filename().string());
    // Directory iteration has no defined order; sorting keeps the buttons in place from one pass
    // to the next.
    std::sort(others.begin(), others.end());
    for (const std::string& s : others) add(s);
    return scenes;
}

void SceneTab::DrawTab(float, float height) {
    const std::vector<std::string> scenes = Scenes();
    scrollPos = Gui::BeginLayoutScrollView(scrollPos, height);
    for (const std::string& path : scenes)
        if (Gui::LayoutButton(Label(path))) engine::SceneManager::LoadScene(path);
    Gui::EndLayoutScrollView();
}

// ---- Logs

LogTab::LogTab() {
    // Copies the values, so edits in the tab's fields do not reach the shared settings.
    const DeveloperSettings& s = DeveloperSettings::Instance();
    ftpServer = s.ftpServer;
    ftpUserName = s.ftpUser;
    ftpPassword = s.ftpPassword;
}

void LogTab::Upload() {
    uploadResult = "Success";
    try {
        uploadResult = "Success: " + Logger::UploadLogFileFTP(ftpServer, ftpUserName, ftpPassword);
    } catch (const std::exception& e) {
        // Keeps the reason for the label in DrawTab before passing the exception on.
        uploadResult = e.what();
        std::cout << uploadResult << std::endl;
        throw;
    }
}

void LogTab::DrawTab(float, float) {
    Gui::LayoutLabel("FTP Server");
    Gui::LayoutTextField(ftpServer);
    Gui::LayoutLabel("FTP Username");
    Gui::LayoutTextField(ftpUserName);
    Gui::LayoutLabel("FTP Password");
    Gui::LayoutPasswordField(ftpPassword);
    if (Gui::LayoutButton("Upload")) {
        try {
            Upload();
            // Drops the prefix "Success: ", which is 9 characters long. Upload has returned
            // normally here, so the prefix is present and substr cannot throw.
            engine::Log::Info("[Logger] Uploaded {} ({})", uploadResult.substr(9), Logger::lastServerReply);
        } catch (const std::exception& e) {
            // Reported as the engine reports a failed GUI pass, without cutting this pass short.
            engine::Log::Error("[Logger] Upload failed: {}", e.what());
        }
    }
    Gui::LayoutLabel(uploadResult);
}

// ---- Cheats

namespace {
// A reader that throws costs its own line a "?" and leaves the rest of the tab intact. A field
// without a reader shows an empty value.
std::string FieldText(const CheatObject::Field& f) {
    try {
        return "  " + f.name + ": " + (f.read ? f.read().dump() : "");
    } catch (const std::exception&) {
        return "  " + f.name + ": ?";
    }
}

// The keys a and b become " (a, b)"; no keys give an empty string, so the button shows the bare
// name.
std::string Keys(const std::vector<char>& keys) {
    std::string out;
    for (const char k : keys) out += out.empty() ? std::string(" (") + k : std::string(", ") + k;
    return out.empty() ? out : out + ")";
}
}  // namespace

void CheatsTab::DrawTab(float, float height) {
    scrollPos = Gui::BeginLayoutScrollView(scrollPos, height);
    if (CheatManager::scannedObjects.empty()) Gui::LayoutLabel("No cheats registered");
    // A cheat may register objects; walk what was there when the pass began.
    const std::size_t count = CheatManager::scannedObjects.size();
    // `count` leaves out objects added during the pass, and the second test covers a registry that
    // has shrunk.
    for (std::size_t i = 0; i < count && i < CheatManager::scannedObjects.size(); ++i) {
        CheatObject& o = CheatManager::scannedObjects[i];
        Gui::LayoutLabel(o.typeName);
        for (const CheatObject::Field& f : o.trackedFields) Gui::LayoutLabel(FieldText(f));
        for (CheatObject::Method& m : o.trackedMethods) {
            if (Gui::LayoutButton(m.methodInfo + Keys(m.shortCut))) {
                // Copies the callable and its arguments, because the call may change the registry
                // and destroy `m` while it is still running.
                auto invoke = m.invoke;
                auto values = m.parameterValues;
                if (invoke) invoke(values);
                break;  // the call may have changed the registry
            }
        }
        // After a method call `o` may refer to an object that has moved or gone, so the index is
        // tested again and the triggers are reached through the registry.
        if (i >= CheatManager::scannedObjects.size()) break;
        for (CheatObject::Trigger& t : CheatManager::scannedObjects[i].triggers) {
            if (Gui::LayoutButton(t.fieldInfo + Keys(t.shortCut))) {
                t.sendTrigger = true;
                // The bound flag is optional; sendTrigger is set in either case.
                if (t.field != nullptr) *t.field = true;
            }
        }
    }
    Gui::EndLayoutScrollView();
}

// ---- Defaults

void DevUIUtils::AddDefaultTabs() {
    // Repeated calls are harmless to existing tabs, since the names are tested first. The order of
    // the calls is the initial display order.
    DevUI& ui = DevUI::Instance();
    if (!ui.HasTab("Main")) ui.AddTab("Main", std::make_shared<MainTab>());
    if (!ui.HasTab("Performance")) ui.AddTab("Performance", std::make_shared<PerformanceTab>());
    if (!ui.HasTab("Scene")) ui.AddTab("Scene", std::make_shared<SceneTab>());
    if (!ui.HasTab("Logs")) ui.AddTab("Logs", std::make_shared<LogTab>());
    if (engine::Application::IsDevelopmentMode() && !ui.HasTab("Cheats"))
        ui.AddTab("Cheats", std::make_shared<CheatsTab>());
}

}  // namespace kel
