/*
 * Tells the engine which UI component types exist, under which names, and which of their members
 * are exposed as named fields. The bridge and toolkit registrations run first, then the edited
 * classes go through RegisterSerialized and the remaining components through
 * engine::RegisterComponent. Each registration returns an object on which Field calls are chained,
 * pairing a field name with a member pointer.
 */
#include "ui/UIStartup.h"

#include "ecs_bridge/BridgeStartup.h"
#include "engine/ComponentRegistry.h"
#include "ui/ButtonMono.h"
#include "ui/ButtonSerialized.h"
#include "ui/CanvasMono.h"
#include "ui/DebugEntityMono.h"
#include "ui/UIFields.h"
#include "ui/UISerialized.h"

namespace kel {

// Type and field names are string literals, so renaming a class or member in C++ does not change
// its registered name. Whoever edits one side has to decide whether the other should follow, since
// data that uses the old name depends on the string.
void RegisterUIComponents() {
    RegisterBridgeComponents();
    engine::RegisterWidgetComponents();

    // An empty subclass of SerializedComponent, so it has no members of its own to list here.
    RegisterSerialized<UIStateSerialized>("UIStateSerialized");
    RegisterSerialized<ButtonSerialized>("ButtonSerialized")
        .Field("additionalEventReceivers", &ButtonSerialized::additionalEventReceivers);
    RegisterSerialized<ToggleButtonSerialized>("ToggleButtonSerialized");
    // The exposed list holds markers, not entities; SelectionGroupSerialized::GetComponent
    // converts it and overwrites component.buttons each time it is asked for the component.
    RegisterSerialized<SelectionGroupSerialized>("SelectionGroupSerialized")
        .Field("buttons", &SelectionGroupSerialized::buttons);
    RegisterSerialized<TextSerialized>("TextSerialized");
    RegisterSerialized<ImageSerialized>("ImageSerialized");
    RegisterSerialized<ImageSpriteSwapperSerialized>("ImageSpriteSwapperSerialized");
    RegisterSerialized<GameObjectActiveToggleSerialized>("GameObjectActiveToggleSerialized");
    RegisterSerialized<SpawnerButtonSerialized>("SpawnerButtonSerialized");

    RegisterSerialized<PopupSerialized>("PopupSerialized");
    RegisterSerialized<PopupAnimationSerialized>("PopupAnimationSerialized");
    RegisterSerialized<CurrencyDataSerialized>("CurrencyDataSerialized");
    RegisterSerialized<CurrencySpawnerSerialized>("CurrencySpawnerSerialized")
        .Field("currencyDataEntity", &CurrencySpawnerSerialized::currencyDataEntity);
    RegisterSerialized<CurrencyReferenceSerialized>("CurrencyReferenceSerialized")
        .Field("intDisplayDataEntity", &CurrencyReferenceSerialized::intDisplayDataEntity);
    RegisterSerialized<BarSerialized>("BarSerialized");
    RegisterSerialized<BarPointsSerialized>("BarPointsSerialized")
        .Field("points", &BarPointsSerialized::points);
    RegisterSerialized<InfiniteScrollViewSerialized>("InfiniteScrollViewSerialized");
    RegisterSerialized<PagedScrollViewSerialized>("PagedScrollViewSerialized");
    RegisterSerialized<PageButtonSerialized>("PageButtonSerialized")
        .Field("pagedScrollView", &PageButtonSerialized::pagedScrollView);

    // From here on the types are registered with the engine directly instead of through
    // RegisterSerialized, and their fields are members named on the component class itself.
    engine::RegisterComponent<InfiniteScrollViewMono>("InfiniteScrollViewMono")
        .Field("scrollRect", &InfiniteScrollViewMono::scrollRect);
    engine::RegisterComponent<PagedScrollViewMono>("PagedScrollViewMono")
        .Field("canvas", &PagedScrollViewMono::canvas)
        .Field("scrollRect", &PagedScrollViewMono::scrollRect)
        .Field("snapSpeedMultiplier", &PagedScrollViewMono::snapSpeedMultiplier)
        .Field("snapSpeedMin", &PagedScrollViewMono::snapSpeedMin)
        .Field("pageChangeThreshold", &PagedScrollViewMono::pageChangeThreshold)
        .Field("currentPageIdx", &PagedScrollViewMono::currentPageIdx)
        .Field("pages", &PagedScrollViewMono::pages);
    engine::RegisterComponent<CanvasMono>("CanvasMono")
        .Field("canvas", &CanvasMono::canvas)
        .Field("sortingOrder", &CanvasMono::sortingOrder)
        .Field("screenSpaceCamera", &CanvasMono::screenSpaceCamera);
    engine::RegisterComponent<CameraCanvasTransform>("CameraCanvasTransform")
        .Field("parentCanvas", &CameraCanvasTransform::parentCanvas)
        .Field("localPos", &CameraCanvasTransform::localPos)
        .Field("localRotation", &CameraCanvasTransform::localRotation);
    // Registered by name alone, with no fields exposed here.
    engine::RegisterComponent<DebugEntityMono>("DebugEntityMono");

    engine::RegisterComponent<ButtonMono>("ButtonMono")
        .Field("buttons", &ButtonMono::buttons)
        .Field("clicked", &ButtonMono::clicked);
}

}  // namespace kel
