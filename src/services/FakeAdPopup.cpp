#include "services/FakeAdPopup.h"

#include "engine/GameObject.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// At wake-up rather than at Start, so the frame that opens the pop-up already draws it on top.
void FakeAdPopup::Awake() {
    if (auto* canvas = GetGameObject().GetComponentInChildren<engine::CanvasComponent>(true))
        canvas->sortingOrder = kSortingOrder;
    engine::DontDestroyOnLoad(GetGameObject());
}

}  // namespace kel
