#pragma once

// AdService: the one entry point for interstitials, rewarded adverts and the banner.

#include <functional>
#include <memory>

#include "core/StepSequence.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "services/AdRuleHandlerBase.h"
#include "services/ComponentRoutines.h"
#include "services/Handler.h"
#include "services/IAdHandler.h"
#include "services/ParameterMap.h"
#include "services/Service.h"

namespace kel {

// The one entry point for interstitials, rewarded adverts and the banner. Shows them through the first active
// advert handler below it, keeps the showing flags, raises the open and close events, and closes an advert
// itself when the handler's callback never comes (a watchdog per advert kind). Main thread only.
class AdService : public Service<AdService> {
public:
    using InterClosedCallback = IAdHandler::InterClosedCallback;
    using RewardedCallback = IAdHandler::RewardedCallback;

    // The watchdog: a tap counts after this much game time; without one it fires after the wait limit.
    static constexpr float kInputGraceSeconds = 5.0f;
    static constexpr float kInterWaitSeconds = 60.0f;
    static constexpr float kRewardedWaitSeconds = 90.0f;

    AdService();

    // "Handles inter display rules"; optional.
    engine::Ref<AdRuleHandlerBase> adRuleHandler;

    engine::Event<> OnInterShown;
    engine::Event<> OnInterClosed;
    engine::Event<> OnRewardedShown;
    engine::Event<> OnRewardedClosed;

    bool ShowingInter() const { return showingInter_; }
    bool ShowingRewarded() const { return showingRewarded_; }
    bool ShowingBanner() const { return showingBanner_; }
    bool ShowingAd() const { return showingInter_ || showingRewarded_; }

    // True when an interstitial is being shown. Otherwise the callback has been called already.
    bool ShowInter(InterClosedCallback interClosedCallback);
    bool ShowInter(ParameterMap& parameterMap, InterClosedCallback interClosedCallback);
    // True when a rewarded advert is being shown. Otherwise the callback is not called: false is the answer.
    bool ShowRewarded(RewardedCallback rewardedCallback);
    bool ShowRewarded(ParameterMap& parameterMap, RewardedCallback rewardedCallback);
    void ShowBanner();
    void HideBanner();

    bool HasInter();
    bool HasRewarded();
    float GetBannerHeight();

    // The running watchdog of the interstitial (or rewarded advert), or ComponentRoutines::kNone.
    ComponentRoutines::Handle WatchdogHandle(bool isInter) const {
        return isInter ? interCallbackErrorHandler : rewardedCallbackErrorHandler;
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One shown advert. Its close step acts once, and only while this show is still the one on screen, so a
    // callback that comes after the watchdog closed it (or after another advert replaced it) does nothing.
    struct Show {
        ComponentRoutines::Handle watchdog = ComponentRoutines::kNone;
    };

    IAdHandler* LiveHandler() const;
    void InterClosed(std::shared_ptr<Show> show, InterClosedCallback interClosedCallback);
    void RewardedClosed(std::shared_ptr<Show> show, RewardedCallback rewardedCallback, bool watched);
    StepSequence HandleCallbackError(bool isInter, float callWithInputDuration, float callAfterWaitDuration,
                                     std::function<void()> callback);
    static bool PrimaryPointerWentDown();

    engine::Ref<Handler> handlerComponent_;  // fixed at start-up
    IAdHandler* handler_ = nullptr;
    bool showingInter_ = false;
    bool showingRewarded_ = false;
    bool showingBanner_ = false;
    std::shared_ptr<Show> interShow_;
    std::shared_ptr<Show> rewardedShow_;
    ComponentRoutines::Handle interCallbackErrorHandler = ComponentRoutines::kNone;
    ComponentRoutines::Handle rewardedCallbackErrorHandler = ComponentRoutines::kNone;
    ComponentRoutines routines_;
};

}  // namespace kel
