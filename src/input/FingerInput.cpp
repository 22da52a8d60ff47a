/*
 * Gives game code one place to read and override this frame's fingers. The per-frame update fills
 * the shared state from the installed source; the look-ups and overrides then work on those
 * records, choosing between the mouse and the touch list by platform. Without a source the
 * platform counts as not mobile and the update does nothing.
 */
#include "input/FingerInput.h"

#include "input/FingerManagerMono.h"

namespace kel {

namespace {

const IFingerSource* installedSource = nullptr;

}  // namespace

FingerManagerState& FingerInput::State() {
    static FingerManagerState state;
    return state;
}

FingerManagerMono* FingerInput::data() {
    return FingerManagerMono::TryInstance();
}

void FingerInput::SetSource(const IFingerSource* source) {
    installedSource = source;
}

const IFingerSource* FingerInput::Source() {
    return installedSource;
}

bool FingerInput::IsMobilePlatform() {
    return installedSource != nullptr && installedSource->IsMobilePlatform();
}

void FingerInput::Update() {
    if (installedSource != nullptr) State().Update(*installedSource);
}

Finger FingerInput::GetById(int fingerId) {
    FingerManagerState& state = State();
    if (!IsMobilePlatform()) return state.mouse;
    for (int i = 0; i < state.fingerCount; ++i)
        if (state.fingers[static_cast<std::size_t>(i)].id == fingerId)
            return state.fingers[static_cast<std::size_t>(i)];
    // An id with no touch this frame answers a zeroed record, not an error.
    return Finger{};
}

void FingerInput::SetById(const Finger& finger, int fingerId) {
    FingerManagerState& state = State();
    if (!IsMobilePlatform()) {
        // Only the published record changes; mouseOld keeps the real pointer, from which the next
        // update continues.
        state.mouse = finger;
        return;
    }
    for (int i = 0; i < state.fingerCount; ++i) {
        Finger& entry = state.fingers[static_cast<std::size_t>(i)];
        if (entry.id == fingerId) {
            entry = finger;
            return;
        }
    }
}

void FingerInput::ResetAll() {
    FingerManagerState& state = State();
    if (!IsMobilePlatform()) {
        state.mouse = Finger{};
        return;
    }
    // The blanked records all carry id 0, so until the next update a look-up by another id finds
    // no entry.
    for (int i = 0; i < state.fingerCount; ++i) state.fingers[static_cast<std::size_t>(i)] = Finger{};
}

}  // namespace kel
