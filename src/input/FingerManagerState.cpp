/*
 * Turns raw pointer samples into finger records once per frame. Update builds the mouse record
 * first and then one record per touch, and GetFingerState derives each from the previous record
 * and this frame's press, release and widget events. The previous records are kept apart from the
 * published ones, in mouseOld and fingerIdToOld, so overriding a published record does not alter
 * the history. Touches are listed by sample index but remembered by finger id.
 */
#include "input/FingerManagerState.h"

#include <climits>

#include <glm/geometric.hpp>

#include "core/GameTime.h"

namespace kel {

Finger FingerManagerState::GetFingerState(const Finger& oldState, const glm::vec2& screenPos,
                                          const Events& events) {
    // A press counts as held even when the release falls in the same frame. A pointer neither held
    // nor lifted now gets a zeroed record.
    const bool held = (oldState.down && !events.upThisFrame) || events.downThisFrame;
    if (!events.upThisFrame && !held) return Finger{};

    Finger finger;
    finger.down = held;
    finger.pos = screenPos;
    finger.id = -1;
    finger.onUI = events.onUI;
    finger.upThisFrame = events.upThisFrame;
    if (events.downThisFrame) {
        finger.oldPos = screenPos;
        finger.startPos = screenPos;
        finger.downThisFrame = true;
        finger.inputStartedOnUI = events.onUI;
        finger.duration = 0.0f;
        finger.totalDelta = 0.0f;
    } else {
        finger.oldPos = oldState.pos;
        finger.startPos = oldState.startPos;
        finger.downThisFrame = false;
        finger.inputStartedOnUI = oldState.inputStartedOnUI;
        finger.duration = oldState.duration + GameTime::DeltaTime();
        // Adds the straight distance of this frame: from (10, 10) to (13, 14) the path grows by 5
        // pixels.
        finger.totalDelta = oldState.totalDelta + glm::length(screenPos - oldState.pos);
    }
    return finger;
}

bool FingerManagerState::IsTrackableId(int fingerId) {
    // Negative ids cannot index the table, and the upper limit keeps the size doubled in FitId
    // within INT_MAX.
    return fingerId >= 0 && fingerId <= INT_MAX / 2;
}

void FingerManagerState::FitId(int fingerId) {
    // Id 5 in a shorter table gives 10 entries. Id 0 never needs this, since Update makes the
    // table at least two long whenever there is a touch.
    if (static_cast<std::size_t>(fingerId) >= fingerIdToOld.size())
        fingerIdToOld.resize(2 * static_cast<std::size_t>(fingerId));
}

void FingerManagerState::Update(const IFingerSource& source) {
    const bool eventSystem = source.HasEventSystem();

    Events mouseEvents;
    mouseEvents.downThisFrame = source.MouseButtonDownThisFrame();
    mouseEvents.upThisFrame = source.MouseButtonUpThisFrame();
    mouseEvents.onUI = eventSystem && source.IsPointerOverWidget(IFingerSource::MousePointerId);
    mouse = GetFingerState(mouseOld, source.MousePosition(), mouseEvents);
    mouseOld = mouse;

    const int n = source.TouchCount() > 0 ? source.TouchCount() : 0;
    const auto needed = static_cast<std::size_t>(n);
    if (fingerIdToOld.size() <= needed) fingerIdToOld.resize(2 * needed);
    if (fingers.size() <= needed) fingers.resize(2 * needed);
    // The vector may be longer than this; entries past fingerCount are leftovers and must not be
    // read.
    fingerCount = n;

    for (int i = 0; i < n; ++i) {
        const TouchSample touch = source.GetTouch(i);
        Events events;
        events.downThisFrame = touch.phase == TouchPhase::Began;
        events.upThisFrame = touch.phase == TouchPhase::Ended;
        events.onUI = eventSystem && source.IsPointerOverWidget(touch.fingerId);
        // An id that cannot index the table has no history: every frame of it stands alone.
        Finger previous;
        if (IsTrackableId(touch.fingerId)) {
            FitId(touch.fingerId);
            previous = fingerIdToOld[static_cast<std::size_t>(touch.fingerId)];
        }
        Finger& finger = fingers[static_cast<std::size_t>(i)];
        finger = GetFingerState(previous, touch.position, events);
        finger.id = touch.fingerId;
    }

    // History is written only after all samples are built, so two samples with the same id in one
    // frame both start from the previous frame's record.
    for (int i = 0; i < n; ++i) {
        const Finger& finger = fingers[static_cast<std::size_t>(i)];
        if (!IsTrackableId(finger.id)) continue;
        FitId(finger.id);
        fingerIdToOld[static_cast<std::size_t>(finger.id)] = finger;
    }
}

}  // namespace kel
