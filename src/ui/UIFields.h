#pragma once

// Field descriptions of the records that the UI kit's edited classes hold.

#include "engine/FieldTable.h"
#include "ui/UIComps.h"

namespace kel {

inline void Describe(engine::FieldTable<UIStateComp>& t) {
    t.Add("state", &UIStateComp::state);
}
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
inline void Describe(engine::FieldTable<TextComp>& t) {
    t.Add("textWidget", &TextComp::textWidget);
}
inline void Describe(engine::FieldTable<ImageComp>& t) {
    t.Add("image", &ImageComp::image);
}
inline void Describe(engine::FieldTable<ImageSpriteSwapperComp>& t) {
    t.Add("sprites", &ImageSpriteSwapperComp::sprites).Add("colors", &ImageSpriteSwapperComp::colors);
}
inline void Describe(engine::FieldTable<GameObjectActiveToggleComp>& t) {
    t.Add("active", &GameObjectActiveToggleComp::active)
        .Add("inactive", &GameObjectActiveToggleComp::inactive);
}
inline void Describe(engine::FieldTable<SpawnerButtonComp>& t) {
    t.Add("prefab", &SpawnerButtonComp::prefab);
}

}  // namespace kel
