#pragma once

// Progress bars: a fill that moves towards its target at a fixed speed, with points that light up as it
// passes them.

#include <span>
#include <string>
#include <vector>

#include "ecs/Entity.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/SerializedComponent.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// Fill amounts are fractions of the bar, 0 to 1.
struct BarComp {
    float fillSpeed = 2.0f;  // fill units per second
    float currentFillAmount = 0.0f;
    float targetFillAmount = 0.0f;

    void SetImmediate(float fillAmount) { currentFillAmount = targetFillAmount = fillAmount; }
};

// Marker points along a bar, each an entity with UIStateComp: state 0 once the fill has reached its amount,
// 1 before.
struct BarPointsComp {
    std::vector<Entity> points;
    int nActivePoints = 0;
    std::vector<float> pointsFillAmounts;  // ascending
    engine::Ref<engine::RectTransform> pointParent;

    // Places point j at fillAmounts[j] of the bar's width from its left edge (anchored there horizontally)
    // and sets every placed point inactive, marked as changed. Points beyond the amounts are left alone;
    // amounts beyond the points are ignored.
    void Init(std::span<const float> fillAmounts);
};

class BarSerialized : public SerializedComponent<BarComp> {};

class BarPointsSerialized : public SerializedComponent<BarPointsComp> {
public:
    std::vector<engine::Ref<GameObjectEntity>> points;

    BarPointsComp GetComponent() override {
        component.points = KelToEntityArray(points);
        return component;
    }
    // In this order: "pointParent must not be null", "points must have UIStateComp component", "points must
    // not be empty"; empty when valid.
    std::string CH_Validate() const;
};

}  // namespace kel
