/*
 * Pairs field names with member pointers, one Describe overload per component, so that a
 * FieldTable can list a component's fields. The table's type parameter selects the overload. Some
 * members are left out on purpose of the data flow: entity references and stack indices are filled
 * in by other code when the component is made or written.
 */
#pragma once

// Field descriptions of the records that the UI kit's edited classes hold.

#include "core/FloatRange.h"
#include "engine/FieldTable.h"
#include "ui/BarComps.h"
#include "ui/CurrencyComps.h"
#include "ui/CurrencyFields.h"
#include "ui/PopupComps.h"
#include "ui/ScrollViewComps.h"
#include "ui/UIComps.h"

namespace kel {

// These functions are inline because they are defined in a header; without it, two source files
// including it would define them twice. The default state is 0, so a component with nothing set
// starts active.
inline void Describe(engine::FieldTable<UIStateComp>& t) {
    t.Add("state", &UIStateComp::state);
}
// The strings are independent of the member names: renaming a member leaves its string as it was,
// and a lookup by name depends on the string.
inline void Describe(engine::FieldTable<ButtonComp>& t) {
    t.Add("buttons", &ButtonComp::buttons);
}
inline void Describe(engine::FieldTable<ToggleButtonComp>& t) {
    t.Add("isOn", &ToggleButtonComp::isOn).Add("buttons", &ToggleButtonComp::buttons);
}
// The button entities come from the edited markers.
inline void Describe(engine::FieldTable<SelectionGroupComp>& t) {
    t.Add("disableDeselection", &SelectionGroupComp::disableDeselection);
}
// What is described is the reference to the widget, not the text itself, which TextComp reads and
// writes through that widget.
inline void Describe(engine::FieldTable<TextComp>& t) {
    t.Add("textWidget", &TextComp::textWidget);
}
inline void Describe(engine::FieldTable<ImageComp>& t) {
    t.Add("image", &ImageComp::image);
}
// Both lists are indexed by UI state, so the order of entries matters: entry 2 belongs to the
// first custom state.
inline void Describe(engine::FieldTable<ImageSpriteSwapperComp>& t) {
    t.Add("sprites", &ImageSpriteSwapperComp::sprites).Add("colors", &ImageSpriteSwapperComp::colors);
}
// Either reference may stay unset, as MiscSystem tests them separately.
inline void Describe(engine::FieldTable<GameObjectActiveToggleComp>& t) {
    t.Add("active", &GameObjectActiveToggleComp::active)
        .Add("inactive", &GameObjectActiveToggleComp::inactive);
}
inline void Describe(engine::FieldTable<SpawnerButtonComp>& t) {
    t.Add("prefab", &SpawnerButtonComp::prefab);
}

// popupIdx is not listed because PopupComp::Assign overwrites it with the counter's value.
inline void Describe(engine::FieldTable<PopupComp>& t) {
    t.Add("canvas", &PopupComp::canvas)
        .Add("graphicRaycaster", &PopupComp::graphicRaycaster)
        .Add("closeButton", &PopupComp::closeButton);
}
// Both names may stay empty: an empty reveal name plays nothing, and an empty hide name makes a
// close click destroy the popup directly.
inline void Describe(engine::FieldTable<PopupAnimationComp>& t) {
    t.Add("animator", &PopupAnimationComp::animator)
        .Add("revealAnimation", &PopupAnimationComp::revealAnimation)
        .Add("hideAnimation", &PopupAnimationComp::hideAnimation);
}
inline void Describe(engine::FieldTable<CurrencyDataComp>& t) {
    t.Add("value", &CurrencyDataComp::value)
        .Add("notReadyToBeDisplayed", &CurrencyDataComp::notReadyToBeDisplayed)
        .Add("liveParticleValues", &CurrencyDataComp::liveParticleValues);
}
// The data entity comes from the edited marker.
inline void Describe(engine::FieldTable<CurrencySpawnerComp>& t) {
    t.Add("container", &CurrencySpawnerComp::container)
        .Add("spawnPos", &CurrencySpawnerComp::spawnPos)
        .Add("targetPos", &CurrencySpawnerComp::targetPos)
        .Add("particle", &CurrencySpawnerComp::particle)
        .Add("movementDuration", &CurrencySpawnerComp::movementDuration)
        .Add("currencyPerCurrencyParticle", &CurrencySpawnerComp::currencyPerCurrencyParticle)
        .Add("priority", &CurrencySpawnerComp::priority)
        .Add("liveParticles", &CurrencySpawnerComp::liveParticles)
        .Add("pause", &CurrencySpawnerComp::pause);
}
inline void Describe(engine::FieldTable<CurrencyReferenceComp>& t) {
    t.Add("value", &CurrencyReferenceComp::value).Add("assigned", &CurrencyReferenceComp::assigned);
}
inline void Describe(engine::FieldTable<BarComp>& t) {
    t.Add("fillSpeed", &BarComp::fillSpeed)
        .Add("currentFillAmount", &BarComp::currentFillAmount)
        .Add("targetFillAmount", &BarComp::targetFillAmount);
}
// The point entities come from the edited markers.
inline void Describe(engine::FieldTable<BarPointsComp>& t) {
    t.Add("nActivePoints", &BarPointsComp::nActivePoints)
        .Add("pointsFillAmounts", &BarPointsComp::pointsFillAmounts)
        .Add("pointParent", &BarPointsComp::pointParent);
}
inline void Describe(engine::FieldTable<InfiniteScrollViewComp>& t) {
    t.Add("scrollViewMono", &InfiniteScrollViewComp::scrollViewMono);
}
// PageButtonSystem reaches the pager through this reference; while it is unset, the buttons tied
// to this entity neither turn pages nor change state.
inline void Describe(engine::FieldTable<PagedScrollViewComp>& t) {
    t.Add("scrollViewMono", &PagedScrollViewComp::scrollViewMono);
}
// pagedScrollViewEntity is not listed because PageButtonSerialized::GetComponent fills it from its
// own reference. Page indices count from 0. SetPage clamps an index past the end, say 7 of 5 pages
// to 4, but the button then never equals the current page and is kept in state 1.
inline void Describe(engine::FieldTable<PageButtonComp>& t) {
    t.Add("pageIdx", &PageButtonComp::pageIdx);
}

}  // namespace kel
