/*
 * Names the components' fields for the field tables, registers the scene types and turns an edited
 * highlight into a working one. The edited component holds only references; GetComponent adds the
 * pools, which NewHighlight later draws from, and starts with the tint and swipe panel hidden.
 */
#include "tutorial/TutorialSerialized.h"

#include "ecs_bridge/BridgeStartup.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldTable.h"
#include "engine/Log.h"

namespace kel {

void Describe(engine::FieldTable<TutorialHandComp>& t) {
    t.Add("rectTransform", &TutorialHandComp::rectTransform)
        .Add("fingerImage", &TutorialHandComp::fingerImage)
        .Add("idle", &TutorialHandComp::idle)
        .Add("down", &TutorialHandComp::down)
        .Add("clickEffect", &TutorialHandComp::clickEffect);
}

// The pools are made from the templates at binding, not edited.
void Describe(engine::FieldTable<HighlightUIComp>& t) {
    t.Add("canvas", &HighlightUIComp::canvas)
        .Add("tint", &HighlightUIComp::tint)
        .Add("maskContainer", &HighlightUIComp::maskContainer)
        .Add("borderContainer", &HighlightUIComp::borderContainer)
        .Add("swipeUI", &HighlightUIComp::swipeUI);
}

// Works on a copy, so the edited component stays without pools and each call builds a fresh pair.
// Copies of the returned component share that pair.
HighlightUIComp HighlightUISerialized::GetComponent() {
    HighlightUIComp c = component;
    // One flag picks both templates, so the window and its frame have the same shape.
    engine::GameObject* inside = (rectMask ? rectMaskInsidePrefab : circleMaskInsidePrefab).Get();
    engine::GameObject* outside = (rectMask ? rectMaskOutsidePrefab : circleMaskOutsidePrefab).Get();
    // A missing template is logged and leaves that pool null instead of stopping the entity from
    // being made; highlights then lack that piece. With rectMask set, the message names
    // rectMaskInsidePrefab.
    if (inside != nullptr)
        c.maskPool = std::make_shared<GameObjectPool>(*inside, 2, 2);
    else
        engine::Log::Error("[HighlightUISerialized] {}: field {}MaskInsidePrefab: expected a template",
                           GetGameObject().GetName(), rectMask ? "rect" : "circle");
    if (outside != nullptr)
        c.borderPool = std::make_shared<GameObjectPool>(*outside, 2, 2);
    else
        engine::Log::Error("[HighlightUISerialized] {}: field {}MaskOutsidePrefab: expected a template",
                           GetGameObject().GetName(), rectMask ? "rect" : "circle");
    c.ShowTint(false);
    if (engine::GameObject* swipe = c.swipeUI.Get()) swipe->SetActive(false);
    return c;
}

// The bridge and widget types are registered along with the kit's own, so a caller needs just this
// one call.
void RegisterTutorialComponents() {
    RegisterBridgeComponents();
    engine::RegisterWidgetComponents();
    RegisterSerialized<TutorialHandSerialized>("TutorialHandSerialized");
    // These fields are listed here and not in Describe because they belong to the edited class:
    // they choose what the pools are made from and do not reach the component.
    RegisterSerialized<HighlightUISerialized>("HighlightUISerialized")
        .Field("circleMaskInsidePrefab", &HighlightUISerialized::circleMaskInsidePrefab)
        .Field("circleMaskOutsidePrefab", &HighlightUISerialized::circleMaskOutsidePrefab)
        .Field("rectMaskInsidePrefab", &HighlightUISerialized::rectMaskInsidePrefab)
        .Field("rectMaskOutsidePrefab", &HighlightUISerialized::rectMaskOutsidePrefab)
        .Field("rectMask", &HighlightUISerialized::rectMask);
}

}  // namespace kel
