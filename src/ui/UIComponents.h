#pragma once

// The UI kit's parts of the component registration list: its core components, then the kit's others.

#include "ecs/ComponentIdManager.h"
#include "ui/BarComps.h"
#include "ui/CurrencyComps.h"
#include "ui/PopupComps.h"
#include "ui/ScrollViewComps.h"
#include "ui/UIComps.h"

namespace kel {

using UIComponents = ComponentList<UIStateComp, UIStateChangedComp, ButtonComp, ClickedComp, ToggleButtonComp,
                                   ToggleChangedComp, SelectionGroupComp, TextComp, ImageComp,
                                   ImageSpriteSwapperComp, GameObjectActiveToggleComp, SpawnerButtonComp>;

// Popups, currency flight, bars and scroll views; registered after the kits that came before them.
using UIKitComponents =
    ComponentList<PopupComp, PopupAnimationComp, CurrencyDataComp, CurrencySpawnerComp, CurrencyReferenceComp,
                  BarComp, BarPointsComp, InfiniteScrollViewComp, PagedScrollViewComp, PageButtonComp>;

}  // namespace kel
