#pragma once

// The edited counterparts of the tutorial kit's components.

#include "ecs_bridge/SerializedComponent.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "tutorial/TutorialComponents.h"

namespace kel {

class TutorialHandSerialized : public SerializedComponent<TutorialHandComp> {};

// Builds the two pools from the chosen templates (rectangular or circular window) and hides the tint and the
// swipe panel when its entity is made.
class HighlightUISerialized : public SerializedComponent<HighlightUIComp> {
public:
    engine::Ref<engine::GameObject> circleMaskInsidePrefab;
    engine::Ref<engine::GameObject> circleMaskOutsidePrefab;
    engine::Ref<engine::GameObject> rectMaskInsidePrefab;
    engine::Ref<engine::GameObject> rectMaskOutsidePrefab;
    bool rectMask = false;

    HighlightUIComp GetComponent() override;
};

// Registers the kit's scene types. Idempotent.
void RegisterTutorialComponents();

}  // namespace kel
