#pragma once

#include <functional>

#include "ecs/Event.h"
#include "engine/Component.h"

namespace kel {

// The toolkit button as the UI kit sees it: a click event and an interactable switch. The widget layer (or
// a script, in tests and autoplay) calls Click() when the button is pressed and released over it.
class ButtonWidget : public engine::Component {
public:
    bool interactable = true;

    // Returns a token for RemoveClickListener.
    int AddClickListener(std::function<void()> listener) { return onClick_.Add(std::move(listener)); }
    void RemoveClickListener(int token) { onClick_.Remove(token); }
    bool HasClickListeners() const { return onClick_.HasHandlers(); }

    // Delivers a click, if the button takes one now (active, enabled and interactable).
    void Click();

private:
    Event<> onClick_;
};

}  // namespace kel
