#pragma once

// ExecutionType: where a service handler runs.

#include <cstdint>

#include "engine/FieldTable.h"

namespace kel {

// Where a handler runs: only in development mode, only on devices, or in both.
enum class ExecutionType : int32_t { EditorOnly = 0, RuntimeOnly = 1, Both = 2 };

}  // namespace kel

// A handler with any other value would be switched off in neither mode.
template <>
struct engine::EnumBounds<kel::ExecutionType> {
    static constexpr kel::ExecutionType kFirst = kel::ExecutionType::EditorOnly;
    static constexpr kel::ExecutionType kLast = kel::ExecutionType::Both;
};
