#pragma once

// AdEditorHandler: simulated adverts as pop-ups for development mode.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/StepSequence.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "services/ComponentRoutines.h"
#include "services/Handler.h"
#include "services/IAdHandler.h"

namespace engine {
class ButtonComponent;
}

namespace kel {

// Development stand-in for an advert SDK: shows simulated adverts as pop-ups whose buttons play every outcome
// (closed, watched, callback lost), and every tenth readiness query plays an advert that is not ready.
//
// Interstitial pop-up buttons, in hierarchy order: 0 close, 1 lose the callback.
// Rewarded pop-up buttons: 0 close early (not watched), 1 watched, 2 lose the callback.
class AdEditorHandler : public Handler, public IAdHandler {
public:
    // How long a closing pop-up stays before it answers, drawn uniformly (game time).
    static constexpr float kMinCloseDelay = 0.5f;
    static constexpr float kMaxCloseDelay = 1.0f;

    AdEditorHandler();

    engine::Ref<engine::GameObject> interAdPopupPrefab;
    engine::Ref<engine::GameObject> bannerAdPopupPrefab;
    engine::Ref<engine::GameObject> rewardAdPopupPrefab;
    // The live pop-ups.
    engine::Ref<engine::GameObject> interAdPopup;
    engine::Ref<engine::GameObject> bannerAdPopup;
    engine::Ref<engine::GameObject> rewardAdPopup;

    // Readiness queries of every instance, both kinds together.
    static inline std::int32_t counter = 0;

    void ShowInter(ParameterMap& parameterMap, InterClosedCallback interClosedCallback) override;
    void ShowRewarded(ParameterMap& parameterMap, RewardedCallback rewardedCallback) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool HasRewarded() override;
    bool HasInter() override;
    float GetBannerHeight() override;

    void Update() override;
    void OnDestroy() override;

private:
    static StepSequence CloseLater(float delay, engine::Ref<engine::GameObject> popup,
                                   std::function<void()> answer);
    engine::GameObject* OpenPopup(const engine::Ref<engine::GameObject>& prefab, const char* field,
                                  std::size_t buttonsNeeded, std::vector<engine::ButtonComponent*>& buttons);
    float CloseDelay();

    ComponentRoutines routines_;
};

}  // namespace kel
