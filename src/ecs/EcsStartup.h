#pragma once

namespace kel {

// The start-up reset of the core's process-wide state, run once before the first scene loads: the
// component registry goes back to not initialised (the registered list and the ids it gave stay), tag
// numbers start again at 1, and the shared filter mask is dropped so it is remade at the current length.
void EcsStartupReset();

}  // namespace kel
