#pragma once

#include <cstdint>

namespace kel {

// Where a handler runs: only in development mode, only on devices, or in both.
enum class ExecutionType : int32_t { EditorOnly = 0, RuntimeOnly = 1, Both = 2 };

}  // namespace kel
