/*
 * Answers questions about the program by forwarding to the running Engine and its configuration,
 * and questions about the machine by asking the operating system. The lookups with several sources
 * try them in order and end in a fallback value.
 */
#include "engine/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "engine/Engine.h"

namespace engine {

// An unset, empty or relative value falls through to the next source. With xdgDataHome "data",
// home "/home/u" and appName "app", the result is /home/u/.local/share/app.
std::filesystem::path DefaultDataDir(const char* xdgDataHome, const char* home, const std::string& appName) {
    if (xdgDataHome && *xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / appName;
    if (home && *home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / appName;
    // The error_code overload reports a failed lookup through ec and an empty path instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec) / appName;
}

const std::filesystem::path& Application::PersistentDataPath() {
    return Engine::Instance().Config().dataDir;
}
const std::string& Application::Version() {
    return Engine::Instance().Config().version;
}
bool Application::IsDevelopmentMode() {
    return Engine::Instance().Config().developmentMode;
}
bool Application::IsHeadless() {
    return Engine::Instance().Config().headless;
}
bool Application::IsFocused() {
    return Engine::Instance().HasFocus();
}
int Application::TargetFrameRate() {
    return Engine::Instance().TargetFrameRate();
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Engine::Instance().SetTargetFrameRate(framesPerSecond);
}
void Application::Quit() {
    Engine::Instance().RequestQuit();
}

std::string Application::DeviceName() {
    char name[256] = {};
    // The buffer starts zeroed and its last byte is never offered to gethostname, so even a
    // truncated name stays terminated.
    if (::gethostname(name, sizeof name - 1) == 0 && name[0]) return name;
    return "unknown";
}

std::string Application::DeviceModel() {
    const std::string& configured = Engine::Instance().Config().deviceModel;
    if (!configured.empty()) return configured;
    // A file that cannot be opened or has an empty first line falls through to uname, which gives
    // text such as "Linux x86_64".
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model) && !model.empty()) return model;
    struct utsname u {};
    if (::uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "unknown";
}

const std::string& Application::GraphicsDeviceName() {
    return Engine::Instance().GraphicsDeviceName();
}
void Application::SetGraphicsDeviceName(std::string name) {
    Engine::Instance().SetGraphicsDeviceName(std::move(name));
}

}  // namespace engine
