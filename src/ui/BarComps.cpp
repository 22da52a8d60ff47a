/*
 * Lays out a bar's marker points and checks the edited setup. Init brings the points, their states
 * and the active count to one matching start, from which the bar system later works by comparing
 * counts.
 */
#include "ui/BarComps.h"

#include <algorithm>

#include "ecs/World.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"
#include "ui/UIComps.h"
#include "ui/UISerialized.h"

namespace kel {

void BarPointsComp::Init(std::span<const float> fillAmounts) {
    pointsFillAmounts.assign(fillAmounts.begin(), fillAmounts.end());
    const engine::RectTransform* parent = pointParent.Get();
    float width = 0.0f;
    // A rect without a width falls back to sizeDelta; with width 200, an amount of 0.25 lands at x
    // 50.
    if (parent) width = parent->GetRect().width > 0.0f ? parent->GetRect().width : parent->sizeDelta.x;
    const std::size_t n = std::min(fillAmounts.size(), points.size());
    for (std::size_t j = 0; j < n; ++j) {
        const Entity& point = points[j];
        if (!point.IsAlive()) continue;
        if (point.HasComponent<TransformComp>())
            if (auto* rt = dynamic_cast<engine::RectTransform*>(GetTransform(point))) {
                rt->anchorMin.x = 0.0f;
                rt->anchorMax.x = 0.0f;
                rt->anchoredPosition = {fillAmounts[j] * width, rt->anchoredPosition.y};
            }
        if (point.HasComponent<UIStateComp>()) {
            point.GetComponent<UIStateComp>().state = UIStateComp::INACTIVE_STATE;
            point.AddComponent(UIStateChangedComp{false});
        }
    }
    // Must agree with the states just set: BarUISystem leaves the points alone while its count
    // equals this one.
    nActivePoints = 0;
}

std::string BarPointsSerialized::CH_Validate() const {
    if (!component.pointParent) return "pointParent must not be null";
    // An empty list passes this loop and is reported below.
    for (const auto& marker : points)
        if (!marker || marker->GetGameObject().GetComponent<UIStateSerialized>() == nullptr)
            return "points must have UIStateComp component";
    if (points.empty()) return "points must not be empty";
    return {};
}

}  // namespace kel
