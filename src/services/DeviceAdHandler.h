#pragma once

// DeviceAdHandler: the advert handler outside development mode, with nothing ever ready.

#include "services/Handler.h"
#include "services/IAdHandler.h"

namespace kel {

// The advert handler outside development mode. No advert network serves this platform, so nothing is ever
// ready: the service then logs "[AdService] No Inter" or "[AdService] No Rewarded" and answers the caller,
// and the banner takes no room. An advert shown regardless is answered at once, never left open.
class DeviceAdHandler : public Handler, public IAdHandler {
public:
    void ShowInter(ParameterMap& parameterMap, InterClosedCallback interClosedCallback) override;
    void ShowRewarded(ParameterMap& parameterMap, RewardedCallback rewardedCallback) override;
    void ShowBanner() override;
    void HideBanner() override {}
    bool HasRewarded() override { return false; }
    bool HasInter() override { return false; }
    float GetBannerHeight() override { return 0.0f; }
};

}  // namespace kel
