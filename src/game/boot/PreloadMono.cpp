/*
 * Prepares the game at boot and then opens a level after a short delay. Awake does the setup,
 * Start creates the routine that waits, and Update steps it until it is done. Awake reads
 * setAntiAliasing once, so UseRenderer has to be called before it to have an effect.
 */
#include "game/boot/PreloadMono.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/boot/CustomSceneManager.h"
#include "game/boot/Startup.h"

namespace game {

bool PreloadMono::NeedsAntiAliasingOff(std::string_view name) {
    static constexpr std::string_view kChip = "powervr";
    // ASCII-only folding: the same answer whatever the process locale.
    const auto lower = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Only the device name is folded, so kChip must stay in lower case.
    const auto it = std::search(name.begin(), name.end(), kChip.begin(), kChip.end(),
                                [&](char a, char b) { return lower(static_cast<unsigned char>(a)) == b; });
    return it != name.end();
}

// The callback keeps the raw pointer, so unset it before the renderer is destroyed.
void PreloadMono::UseRenderer(engine::Renderer* renderer) {
    if (renderer == nullptr)
        setAntiAliasing = nullptr;
    else
        setAntiAliasing = [renderer](int samples) { renderer->SetSamples(samples); };
}

void PreloadMono::Awake() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    const std::string& device = engine::Application::GraphicsDeviceName();
    if (NeedsAntiAliasingOff(device)) {
        engine::Log::Info("[PreloadMono] graphics device '{}': anti-aliasing off", device);
        if (setAntiAliasing) setAntiAliasing(1);
    }
    StartServices();
}

void PreloadMono::Start() {
    startFrame_ = engine::Time::FrameCount();
    routine_ = kel::Routine(OpenLevelLater());
    routine_.Update();
}

void PreloadMono::Update() {
    // Start has already stepped the routine, so an Update in that same frame must not step it
    // again.
    if (routine_.done || engine::Time::FrameCount() == startFrame_) return;
    routine_.Update();
}

kel::StepSequence PreloadMono::OpenLevelLater() {
    co_yield kel::Routine::Wait(kStartDelaySeconds);
    // Read after the wait. LoadLevel throws below 1, so an override of -3 is raised to 1.
    if (startLevelOverride)
        CustomSceneManager::LoadLevel(std::max<int32_t>(*startLevelOverride, 1));
    else
        CustomSceneManager::LoadLastUnlockedLevel();
}

}  // namespace game
