/*
 * Logs each request and answers it inside the same call, so the caller's callback has run before
 * ShowInter or ShowRewarded returns.
 */
#include "services/AdEditorLogHandler.h"

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "services/ParameterMap.h"

namespace kel {

void AdEditorLogHandler::ShowInter(ParameterMap& parameterMap, InterClosedCallback interClosedCallback) {
    engine::Log::Info("[AdEditorLogHandler] ShowInter {}", parameterMap.ToString());
    // Calling an empty std::function throws, hence the test.
    if (interClosedCallback) interClosedCallback();
}

void AdEditorLogHandler::ShowRewarded(ParameterMap& parameterMap, RewardedCallback rewardedCallback) {
    engine::Log::Info("[AdEditorLogHandler] ShowRewarded {}", parameterMap.ToString());
    if (rewardedCallback) rewardedCallback(true);
}

void AdEditorLogHandler::ShowBanner() {
    engine::Log::Info("[AdEditorLogHandler] ShowBanner");
}

void AdEditorLogHandler::HideBanner() {
    engine::Log::Info("[AdEditorLogHandler] HideBanner");
}

float AdEditorLogHandler::GetBannerHeight() {
    // A tenth of the screen height: a screen 1920 high gives 192.
    return static_cast<float>(engine::Input::Instance().ScreenHeight()) * 0.1f;
}

}  // namespace kel
