#pragma once

// Application: what the program knows about itself and the machine.

#include <filesystem>
#include <string>

namespace engine {

// What the program knows about itself and the machine. Read while an Engine runs.
class Application {
public:
    // The per-application data folder: --data-dir, else $XDG_DATA_HOME/pawpath, else ~/.local/share/pawpath.
    // Not created until something is written there.
    static const std::filesystem::path& PersistentDataPath();
    static const std::string& Version();
    // Development mode stands for running inside the development editor (developer tools, cheats).
    static bool IsDevelopmentMode();
    static bool IsHeadless();
    static bool IsFocused();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);  // <= 0: unpaced
    static void Quit();                                   // the frame loop stops after the current frame
    static std::string DeviceName();                      // host name
    static std::string DeviceModel();  // machine model (DMI product name or CPU architecture)
    // Set by the renderer once it has a device; "" in null mode.
    static const std::string& GraphicsDeviceName();
    static void SetGraphicsDeviceName(std::string name);
};

// The default data folder for an environment (exposed for tests): XDG_DATA_HOME when absolute, else
// HOME/.local/share, each joined with appName; the temporary folder when neither is usable.
std::filesystem::path DefaultDataDir(const char* xdgDataHome, const char* home, const std::string& appName);

}  // namespace engine
