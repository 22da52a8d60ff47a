/*
 * Implements the parts of Component that need its object or the Lifecycle, and gives each callback
 * its printable name.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"

namespace engine {

const char* CallbackName(Callback callback) noexcept {
    switch (callback) {
        case Callback::Awake:
            return "Awake";
        case Callback::OnEnable:
            return "OnEnable";
        case Callback::OnDisable:
            return "OnDisable";
        case Callback::Start:
            return "Start";
        case Callback::Update:
            return "Update";
        case Callback::FixedUpdate:
            return "FixedUpdate";
        case Callback::LateUpdate:
            return "LateUpdate";
        case Callback::OnDestroy:
            return "OnDestroy";
        case Callback::OnApplicationFocus:
            return "OnApplicationFocus";
        case Callback::OnApplicationPause:
            return "OnApplicationPause";
        case Callback::OnApplicationQuit:
            return "OnApplicationQuit";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

Component::~Component() = default;

const std::string& Component::GetName() const noexcept {
    return gameObject_->GetName();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Before Awake only the flag is stored. Afterwards the change goes to the Lifecycle, with
    // enabled_ still holding the old value at the call.
    if (!awoken_) {
        enabled_ = enabled;
        return;
    }
    Lifecycle::Instance().SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const noexcept {
    // The object is read only when enabled_ is true, and gameObject_ must be set by then.
    return enabled_ && gameObject_->ActiveInHierarchy();
}

}  // namespace engine
