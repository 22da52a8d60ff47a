/*
 * Gives each advert a Show object and a watchdog routine, so that its caller is answered at most
 * once. The same close step goes to the handler and to the watchdog; whichever calls it first
 * clears the shared state, runs the caller's callback, raises the closed event and stops the
 * watchdog. Awake must have picked the handler before an advert can be shown, and the watchdogs
 * advance only while Update runs.
 */
#include "services/AdService.h"

#include <utility>

#include "core/GameTime.h"
#include "devtools/CheatManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ScreenOrientation.h"
#include "engine/input/Input.h"
#include "services/AdCheats.h"
#include "services/FakeAdPopup.h"

namespace kel {

AdService::AdService() : routines_("AdService") {}

void AdService::Awake() {
    const auto handlers = GetHandlers<IAdHandler>();
    if (handlers.empty()) {
        // A template without one must not take the game down: every advert then answers as not ready.
        engine::Log::Error("[AdService] {}: expected an active advert handler (IAdHandler) below the service",
                           GetGameObject().GetName());
    } else {
        handler_ = handlers.front();
        handlerComponent_ = dynamic_cast<Handler*>(handler_);
    }
    RegisterAdCheats();
    CheatManager::Add(*this, false);
}

void AdService::Update() {
    routines_.Update();
}

void AdService::OnDestroy() {
    routines_.StopAll();
    CheatManager::Remove(dynamic_cast<void*>(this));
}

IAdHandler* AdService::LiveHandler() const {
    // A raw interface pointer can't tell that its object is gone, so the Ref to the same object is
    // tested first.
    return handlerComponent_ ? handler_ : nullptr;
}

bool AdService::ShowInter(InterClosedCallback interClosedCallback) {
    return ShowInter(ParameterMap::New(), std::move(interClosedCallback));
}

bool AdService::ShowInter(ParameterMap& parameterMap, InterClosedCallback interClosedCallback) {
    engine::Log::Info("[AdService] Show Inter {}", parameterMap.ToString());
    // Set before the rule and the handler are asked, so both see ShowingInter() as true. The early
    // exits clear it before the callback, which may then ask for another advert.
    showingInter_ = true;
    if (AdRuleHandlerBase* rule = adRuleHandler.Get(); rule != nullptr && rule->SkipInter()) {
        engine::Log::Info("[AdService] Skip Inter");
        showingInter_ = false;
        if (interClosedCallback) interClosedCallback();
        return false;
    }
    IAdHandler* handler = LiveHandler();
    if (handler == nullptr || !handler->HasInter()) {
        engine::Log::Info("[AdService] No Inter");
        showingInter_ = false;
        if (interClosedCallback) interClosedCallback();
        return false;
    }
    // A show still open is abandoned: its watchdog goes and its late callback is ignored.
    if (interShow_) routines_.Stop(interShow_->watchdog);
    // The pointer's identity marks which show is current. The close step holds a share of it, so
    // its address can't be reused while a late callback may still arrive.
    auto show = std::make_shared<Show>();
    interShow_ = show;
    OnInterShown.Invoke();
    // Through a Ref, a callback that outlives the service finds null and does nothing.
    const engine::Ref<AdService> self(this);
    InterClosedCallback closed = [self, show, interClosedCallback] {
        if (AdService* service = self.Get()) service->InterClosed(show, interClosedCallback);
    };
    // Started before the handler is called, because a handler may answer inside its ShowInter and
    // InterClosed needs the handle to stop. The watchdog takes its own copy of closed, which
    // leaves the original free to be moved below.
    show->watchdog =
        routines_.Start(HandleCallbackError(true, kInputGraceSeconds, kInterWaitSeconds, closed));
    interCallbackErrorHandler = show->watchdog;
    handler->ShowInter(parameterMap, std::move(closed));
    return true;
}

void AdService::InterClosed(std::shared_ptr<Show> show, InterClosedCallback interClosedCallback) {
    if (interShow_ != show) return;  // closed already, by the handler or the watchdog, or replaced
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    showingInter_ = false;
    interShow_.reset();
    if (interClosedCallback) interClosedCallback();
    OnInterClosed.Invoke();
    routines_.Stop(show->watchdog);
    // If the callback opened a new show, say handle 2 after handle 1, the field already holds 2
    // and must keep it.
    if (interCallbackErrorHandler == show->watchdog) interCallbackErrorHandler = ComponentRoutines::kNone;
}

bool AdService::ShowRewarded(RewardedCallback rewardedCallback) {
    return ShowRewarded(ParameterMap::New(), std::move(rewardedCallback));
}

bool AdService::ShowRewarded(ParameterMap& parameterMap, RewardedCallback rewardedCallback) {
    engine::Log::Info("[AdService] Show Rewarded {}", parameterMap.ToString());
    showingRewarded_ = true;
    IAdHandler* handler = LiveHandler();
    if (handler == nullptr || !handler->HasRewarded()) {
        engine::Log::Info("[AdService] No Rewarded");
        showingRewarded_ = false;
        return false;
    }
    if (rewardedShow_) routines_.Stop(rewardedShow_->watchdog);
    auto show = std::make_shared<Show>();
    rewardedShow_ = show;
    OnRewardedShown.Invoke();
    const engine::Ref<AdService> self(this);
    RewardedCallback closed = [self, show, rewardedCallback](bool watched) {
        if (AdService* service = self.Get()) service->RewardedClosed(show, rewardedCallback, watched);
    };
    // A lost callback counts as watched: the player sat through the advert as far as anyone can tell.
    show->watchdog = routines_.Start(
        HandleCallbackError(false, kInputGraceSeconds, kRewardedWaitSeconds, [closed] { closed(true); }));
    rewardedCallbackErrorHandler = show->watchdog;
    handler->ShowRewarded(parameterMap, std::move(closed));
    return true;
}

void AdService::RewardedClosed(std::shared_ptr<Show> show, RewardedCallback rewardedCallback, bool watched) {
    // The first answer wins: once the watchdog has closed with true, a later false from the
    // handler is dropped.
    if (rewardedShow_ != show) return;
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    showingRewarded_ = false;
    rewardedShow_.reset();
    if (rewardedCallback) rewardedCallback(watched);
    OnRewardedClosed.Invoke();
    routines_.Stop(show->watchdog);
    if (rewardedCallbackErrorHandler == show->watchdog)
        rewardedCallbackErrorHandler = ComponentRoutines::kNone;
}

bool AdService::PrimaryPointerWentDown() {
    const engine::Input& input = engine::Input::Instance();
    if (input.GetMouseButtonDown(0)) return true;
    // The count is tested first, since GetTouch(0) needs a touch to exist.
    return input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
}

// Both limits count down in game time, beginning with the step taken inside Start. With steps of
// 0.5 s, taps count from step 10 (5 s) and an interstitial's 60 s wait ends on step 120. A tap
// during the grace time is not remembered.
StepSequence AdService::HandleCallbackError(bool isInter, float callWithInputDuration,
                                            float callAfterWaitDuration, std::function<void()> callback) {
    for (;;) {
        const float step = GameTime::DeltaTime();
        callWithInputDuration -= step;
        callAfterWaitDuration -= step;
        bool tapped = callWithInputDuration <= 0.0f && PrimaryPointerWentDown();
        // In development mode a press while a simulated advert is up is a press on that advert.
        if (tapped && engine::Engine::Instance().Config().developmentMode &&
            engine::FindObjectOfType<FakeAdPopup>() != nullptr)
            tapped = false;
        if (tapped || callAfterWaitDuration <= 0.0f) break;
        co_yield nullptr;
    }
    engine::Log::Error("[AdService] Callback Error Handler called the callback");
    const ComponentRoutines::Handle self = routines_.Current();
    // This reaches InterClosed or RewardedClosed, which stops the routine running here. Stop only
    // marks it during a step, so the coroutine frame lives on for the lines below.
    callback();
    ComponentRoutines::Handle& handle = isInter ? interCallbackErrorHandler : rewardedCallbackErrorHandler;
    if (handle == self) handle = ComponentRoutines::kNone;
}

void AdService::ShowBanner() {
    if (showingBanner_) return;
    // Records the request even without a live handler, so a repeated call does nothing until
    // HideBanner.
    showingBanner_ = true;
    if (IAdHandler* handler = LiveHandler()) handler->ShowBanner();
}

void AdService::HideBanner() {
    if (!showingBanner_) return;
    showingBanner_ = false;
    if (IAdHandler* handler = LiveHandler()) handler->HideBanner();
}

bool AdService::HasInter() {
    IAdHandler* handler = LiveHandler();
    // Leaves the skip rule out: ShowInter can still return false after this gives true.
    return handler != nullptr && handler->HasInter();
}

bool AdService::HasRewarded() {
    IAdHandler* handler = LiveHandler();
    return handler != nullptr && handler->HasRewarded();
}

float AdService::GetBannerHeight() {
    IAdHandler* handler = LiveHandler();
    return handler != nullptr ? handler->GetBannerHeight() : 0.0f;
}

}  // namespace kel
