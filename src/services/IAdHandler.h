#pragma once

// IAdHandler: an advert back end.

#include <functional>

namespace kel {

class ParameterMap;

// An advert back end: an SDK binding, or a development stand-in. Each shown advert is answered once, on the
// main thread, through the callback it was given.
class IAdHandler {
public:
    using InterClosedCallback = std::function<void()>;
    using RewardedCallback = std::function<void(bool watched)>;

    virtual ~IAdHandler() = default;

    virtual void ShowInter(ParameterMap& parameterMap, InterClosedCallback interClosedCallback) = 0;
    virtual void ShowRewarded(ParameterMap& parameterMap, RewardedCallback rewardedCallback) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool HasRewarded() = 0;
    virtual bool HasInter() = 0;
    // In screen pixels.
    virtual float GetBannerHeight() = 0;
};

}  // namespace kel
