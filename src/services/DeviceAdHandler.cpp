/*
 * Answers each show request inside the call, with a log line and no advert.
 */
#include "services/DeviceAdHandler.h"

#include "engine/Log.h"

namespace kel {

void DeviceAdHandler::ShowInter(ParameterMap& /*parameterMap*/, InterClosedCallback interClosedCallback) {
    engine::Log::Info("[DeviceAdHandler] No Inter");
    if (interClosedCallback) interClosedCallback();
}

void DeviceAdHandler::ShowRewarded(ParameterMap& /*parameterMap*/, RewardedCallback rewardedCallback) {
    engine::Log::Info("[DeviceAdHandler] No Rewarded");
    // False means not watched, so a caller that rewards on true gives nothing here.
    if (rewardedCallback) rewardedCallback(false);
}

void DeviceAdHandler::ShowBanner() {
    engine::Log::Info("[DeviceAdHandler] No Banner");
}

}  // namespace kel
