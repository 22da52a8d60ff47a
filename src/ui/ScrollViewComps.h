#pragma once

// The ECS side of the scroll views: components that reach the scene components, and page buttons.

#include "ecs/Entity.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/SerializedComponent.h"
#include "engine/Ref.h"
#include "ui/InfiniteScrollViewMono.h"
#include "ui/PagedScrollViewMono.h"

namespace kel {

struct InfiniteScrollViewComp {
    engine::Ref<InfiniteScrollViewMono> scrollViewMono;
};

struct PagedScrollViewComp {
    engine::Ref<PagedScrollViewMono> scrollViewMono;
};

// A button that shows page pageIdx of its pager (an entity with PagedScrollViewComp) when clicked, and is
// in state 0 while that page is the pager's current one, 1 otherwise.
struct PageButtonComp {
    int pageIdx = 0;
    Entity pagedScrollViewEntity;
};

class InfiniteScrollViewSerialized : public SerializedComponent<InfiniteScrollViewComp> {};
class PagedScrollViewSerialized : public SerializedComponent<PagedScrollViewComp> {};

class PageButtonSerialized : public SerializedComponent<PageButtonComp> {
public:
    engine::Ref<GameObjectEntity> pagedScrollView;

    PageButtonComp GetComponent() override {
        component.pagedScrollViewEntity = pagedScrollView ? pagedScrollView->entity : Entity{};
        return component;
    }
};

}  // namespace kel
