// The console's default tabs: Main (device, data reset, pause), Performance (frame rates), Scene (load any
// scene of the build), Logs (log upload) and, in development mode, Cheats (the cheat registry).
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "devtools/DevUITabBase.h"

namespace kel {

class MainTab : public DevUITabBase {
public:
    void DrawTab(float width, float height) override;
    // The two buttons.
    static void ResetData();
    static void TogglePause();
};

class PerformanceTab : public DevUITabBase {
public:
    std::array<float, 32> deltaTimeSamples{};
    std::int32_t sampleIdx = 0;
    float meanUpdateTimer = 0.0f;
    float minFpsTimer = 0.0f;
    float oldMean = 0.0f;
    float minFps = FLT_MAX;

    void Tick() override;
    void DrawTab(float width, float height) override;
    // The four lines DrawTab shows for a frame's time step (advances the timers as DrawTab does).
    std::array<std::string, 4> Lines(float deltaTime);
    // One digit after the decimal point.
    static std::string Format(const char* label, float value);
};

class SceneTab : public DevUITabBase {
public:
    glm::vec2 scrollPos{0.0f};
    // Scenes the game lists beside the engine's build list (the level scenes); set at start-up.
    static inline std::vector<std::string> extraScenes;

    void DrawTab(float width, float height) override;
    // Every scene of the build in build order: the engine's list, the extra scenes, then any other scene
    // file under the content folder's scenes/ (showcase and test scenes), each once.
    static std::vector<std::string> Scenes();
    // The button label: the path after its last '/'.
    static std::string Label(const std::string& path);
};

class LogTab : public DevUITabBase {
public:
    std::string ftpServer;
    std::string ftpUserName;
    std::string ftpPassword;
    std::string uploadResult;

    // The FTP fields start from the developer settings.
    LogTab();
    void DrawTab(float width, float height) override;
    // The Upload button: uploads the log file and sets uploadResult; a failure's text also goes to the
    // standard output and is rethrown.
    void Upload();
};

class CheatsTab : public DevUITabBase {
public:
    glm::vec2 scrollPos{0.0f};
    // Per registered object: its type, its watched fields with their values, a button per method and per
    // trigger (with the shortcut keys).
    void DrawTab(float width, float height) override;
};

class DevUIUtils {
public:
    // Adds Main, Performance, Scene and Logs (and Cheats in development mode) unless present.
    static void AddDefaultTabs();
};

}  // namespace kel
