/*
 * Runs three passes over the bars in a fixed order: move the fill, switch the points, show the
 * fill on the image. The later passes read what the first has just written, so points and image
 * follow the same frame's fill.
 */
#include "ui/BarUISystem.h"

#include <algorithm>
#include <cmath>

#include "core/GameTime.h"
#include "ecs/World.h"
#include "ui/BarComps.h"
#include "ui/UIComps.h"

namespace kel {

void BarUISystem::Update() {
    const float dt = GameTime::DeltaTime();
    Q().For<BarComp>([dt](BarComp& bar) {
        const float step = bar.fillSpeed * dt;
        const float gap = bar.targetFillAmount - bar.currentFillAmount;
        // The last stretch snaps to the target, where a full step could overshoot and swing around
        // it: with speed 2 and dt 0.1, a gap of 0.15 closes at once.
        if (std::abs(gap) <= step)
            bar.currentFillAmount = bar.targetFillAmount;
        else
            bar.currentFillAmount += gap > 0.0f ? step : -step;
    });

    Q().For<BarComp, BarPointsComp>([](BarComp& bar, BarPointsComp& points) {
        const auto& amounts = points.pointsFillAmounts;
        // Counts the amounts at or below the fill, which needs them ascending: 0.25, 0.5, 0.75 at
        // a fill of 0.5 give 2, so points 0 and 1 are lit.
        const auto k = static_cast<int>(
            std::upper_bound(amounts.begin(), amounts.end(), bar.currentFillAmount) - amounts.begin());
        if (k == points.nActivePoints) return;
        points.nActivePoints = k;
        for (std::size_t i = 0; i < points.points.size(); ++i) {
            const Entity& point = points.points[i];
            if (!point.IsAlive() || !point.HasComponent<UIStateComp>()) continue;
            const int wanted =
                static_cast<int>(i) < k ? UIStateComp::ACTIVE_STATE : UIStateComp::INACTIVE_STATE;
            UIStateComp& ui = point.GetComponent<UIStateComp>();
            if (ui.state == wanted) continue;
            ui.state = wanted;
            point.AddComponent(UIStateChangedComp{false});
        }
    });

    Q().For<BarComp, ImageComp>([](BarComp& bar, ImageComp& image) {
        if (engine::ImageComponent* img = image.image.Get()) img->SetFillAmount(bar.currentFillAmount);
    });
}

}  // namespace kel
