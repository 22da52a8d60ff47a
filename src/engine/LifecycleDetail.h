#pragma once

// What the Lifecycle's source files share: the empty slot mark, the callback of each list.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Lifecycle.h"

namespace engine::lifecycle_detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

inline constexpr Callback kListCallback[kListKinds] = {
    Callback::FixedUpdate,        Callback::Update,
    Callback::LateUpdate,         Callback::OnApplicationFocus,
    Callback::OnApplicationPause, Callback::OnApplicationQuit};

}  // namespace engine::lifecycle_detail
