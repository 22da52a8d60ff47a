#pragma once

// AdEditorLogHandler: a development advert handler that only logs.

#include "services/Handler.h"
#include "services/IAdHandler.h"

namespace kel {

// Development stand-in that only logs: every advert is ready, and each one is answered inside the call that
// shows it (a rewarded one as watched).
class AdEditorLogHandler : public Handler, public IAdHandler {
public:
    void ShowInter(ParameterMap& parameterMap, InterClosedCallback interClosedCallback) override;
    void ShowRewarded(ParameterMap& parameterMap, RewardedCallback rewardedCallback) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool HasRewarded() override { return true; }
    bool HasInter() override { return true; }
    float GetBannerHeight() override;
};

}  // namespace kel
