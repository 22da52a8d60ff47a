/*
 * Simulates adverts with pop-ups whose buttons choose the outcome. Showing an interstitial or
 * rewarded advert instantiates a template and wires its buttons; an answering click disables them
 * and starts a routine that waits, removes the pop-up and then calls the game back. Those routines
 * advance in Update and are stopped in OnDestroy, so the handler must stay alive and updating for
 * a pending answer to arrive. The banner has no buttons wired and stays until it is hidden.
 */
#include "services/AdEditorHandler.h"

#include <utility>

#include "core/FloatRange.h"
#include "core/Routine.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {
namespace {

using ButtonRefs = std::vector<engine::Ref<engine::ButtonComponent>>;

// The click listeners run later, so they hold references that can be tested instead of raw
// pointers to buttons that may be gone by then.
ButtonRefs RefsOf(const std::vector<engine::ButtonComponent*>& buttons) {
    return ButtonRefs(buttons.begin(), buttons.end());
}

void MakeNonInteractive(const ButtonRefs& buttons) {
    for (const auto& button : buttons)
        if (button) button->interactable = false;
}

void DestroyPopup(const engine::Ref<engine::GameObject>& popup) {
    if (engine::GameObject* object = popup.Get()) engine::Destroy(*object);
}

}  // namespace

AdEditorHandler::AdEditorHandler() : routines_("AdEditorHandler") {}

void AdEditorHandler::Update() {
    routines_.Update();
}

void AdEditorHandler::OnDestroy() {
    routines_.StopAll();
}

float AdEditorHandler::CloseDelay() {
    return FloatRange{kMinCloseDelay, kMaxCloseDelay}.Random();
}

// The parameters are taken by value because the coroutine outlives the click listener that starts
// it; references to that listener's locals would dangle after the wait.
StepSequence AdEditorHandler::CloseLater(float delay, engine::Ref<engine::GameObject> popup,
                                         std::function<void()> answer) {
    co_yield Routine::Wait(delay);
    // Removal is requested before the answer, so a callback that opens another advert does not run
    // ahead of it. If the pop-up is already gone, the answer still runs.
    DestroyPopup(popup);
    answer();
}

// Callers address buttons by their index in the order the child search returns them, so reordering
// buttons in a template changes what they do. Buttons beyond the needed number get no listener.
engine::GameObject* AdEditorHandler::OpenPopup(const engine::Ref<engine::GameObject>& prefab,
                                               const char* field, std::size_t buttonsNeeded,
                                               std::vector<engine::ButtonComponent*>& buttons) {
    engine::GameObject* original = prefab.Get();
    if (original == nullptr) {
        engine::Log::Error("[AdEditorHandler] {}: field {}: expected a pop-up template",
                           GetGameObject().GetName(), field);
        return nullptr;
    }
    engine::GameObject& popup = engine::Instantiate(*original);
    popup.GetComponentsInChildren<engine::ButtonComponent>(buttons);
    if (buttons.size() < buttonsNeeded) {
        engine::Log::Error("[AdEditorHandler] {}: field {}: expected a pop-up with {} buttons, found {}",
                           GetGameObject().GetName(), field, buttonsNeeded, buttons.size());
        // The instance already exists at this point, so it is removed to keep a rejected pop-up
        // from staying in the scene.
        engine::Destroy(popup);
        return nullptr;
    }
    return &popup;
}

void AdEditorHandler::ShowInter(ParameterMap& /*parameterMap*/, InterClosedCallback interClosedCallback) {
    std::vector<engine::ButtonComponent*> buttons;
    engine::GameObject* popup = OpenPopup(interAdPopupPrefab, "interAdPopupPrefab", 2, buttons);
    if (popup == nullptr) {
        // Nothing to show: answer as a closed advert, so the game goes on.
        if (interClosedCallback) interClosedCallback();
        return;
    }
    interAdPopup = popup;
    const engine::Ref<engine::GameObject> popupRef(popup);
    const ButtonRefs used = RefsOf({buttons[0], buttons[1]});
    // The pop-up can outlive the handler. The listener then finds no handler and returns, instead
    // of using a dangling this.
    const engine::Ref<AdEditorHandler> self(this);
    buttons[0]->onClick.AddListener([self, popupRef, used, interClosedCallback] {
        AdEditorHandler* handler = self.Get();
        if (handler == nullptr) return;
        // Disabling the buttons before the wait keeps a second click from starting another routine
        // and answering twice.
        MakeNonInteractive(used);
        handler->routines_.Start(CloseLater(handler->CloseDelay(), popupRef, [interClosedCallback] {
            if (interClosedCallback) interClosedCallback();
        }));
    });
    // This button removes the pop-up at once, with no delay and no callback.
    buttons[1]->onClick.AddListener([popupRef] { DestroyPopup(popupRef); });
}

void AdEditorHandler::ShowRewarded(ParameterMap& /*parameterMap*/, RewardedCallback rewardedCallback) {
    std::vector<engine::ButtonComponent*> buttons;
    engine::GameObject* popup = OpenPopup(rewardAdPopupPrefab, "rewardAdPopupPrefab", 3, buttons);
    if (popup == nullptr) {
        if (rewardedCallback) rewardedCallback(false);
        return;
    }
    // The pop-up survives a scene change, so a load during the advert does not remove it before a
    // button is pressed.
    engine::DontDestroyOnLoad(*popup);
    rewardAdPopup = popup;
    const engine::Ref<engine::GameObject> popupRef(popup);
    const ButtonRefs used = RefsOf({buttons[0], buttons[1], buttons[2]});
    const engine::Ref<AdEditorHandler> self(this);
    // Button 0 answers false (not watched) and button 1 answers true; otherwise both take the same
    // path.
    for (const bool watched : {false, true}) {
        buttons[watched ? 1 : 0]->onClick.AddListener([self, popupRef, used, rewardedCallback, watched] {
            AdEditorHandler* handler = self.Get();
            if (handler == nullptr) return;
            MakeNonInteractive(used);
            handler->routines_.Start(CloseLater(handler->CloseDelay(), popupRef, [rewardedCallback, watched] {
                if (rewardedCallback) rewardedCallback(watched);
            }));
        });
    }
    buttons[2]->onClick.AddListener([popupRef, used] {
        MakeNonInteractive(used);
        DestroyPopup(popupRef);
    });
}

void AdEditorHandler::ShowBanner() {
    engine::GameObject* original = bannerAdPopupPrefab.Get();
    if (original == nullptr) {
        engine::Log::Error("[AdEditorHandler] {}: field bannerAdPopupPrefab: expected a pop-up template",
                           GetGameObject().GetName());
        return;
    }
    engine::GameObject& banner = engine::Instantiate(*original);
    engine::DontDestroyOnLoad(banner);
    bannerAdPopup = &banner;
}

void AdEditorHandler::HideBanner() {
    DestroyPopup(bannerAdPopup);
    // Clearing the reference makes a repeated hide do nothing.
    bannerAdPopup.Reset();
}

bool AdEditorHandler::HasInter() {
    // HasInter and HasRewarded share this counter, so every tenth check of the two together
    // reports no advert. Counting from 0, six interstitial checks and then four rewarded ones make
    // the last rewarded check fail.
    if (++counter % 10 == 0) {
        engine::Log::Info("[AdEditorHandler] No Inter");
        return false;
    }
    return true;
}

bool AdEditorHandler::HasRewarded() {
    if (++counter % 10 == 0) {
        engine::Log::Info("[AdEditorHandler] No Rewarded");
        return false;
    }
    return true;
}

float AdEditorHandler::GetBannerHeight() {
    // The height is a tenth of the screen, whether or not a banner is showing: 1920 pixels give
    // 192.
    return static_cast<float>(engine::Input::Instance().ScreenHeight()) * 0.1f;
}

}  // namespace kel
